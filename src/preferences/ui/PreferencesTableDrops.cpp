#include "preferences/ui/PreferencesTableDrops.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QTableView>

namespace PreferencesTableDrops {

void setUpReorderableTable(QTableView *table, int rowHeight)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    table->setDragDropOverwriteMode(false);
    table->setDropIndicatorShown(true);
    table->setDefaultDropAction(Qt::MoveAction);
}

bool refuseForeign(const QTableView *table, const QObject *source, QDropEvent *event)
{
    if (source == table)
        return false;
    event->ignore();
    return true;
}

} // namespace PreferencesTableDrops
