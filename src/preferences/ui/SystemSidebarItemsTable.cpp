#include "preferences/ui/SystemSidebarItemsTable.h"

#include "preferences/ui/PreferencesTableDrops.h"

#include <QDropEvent>
#include <QHeaderView>

SystemSidebarItemsTable::SystemSidebarItemsTable(QWidget *parent)
    : QTableView(parent),
      m_model(new SystemSidebarItemsModel(this))
{
    setModel(m_model);
    PreferencesTableDrops::setUpReorderableTable(this, 24);
    setColumnWidth(SystemSidebarItemsModel::visibleColumn, 23 + 7);
    // The name takes the rest of the column's width; the table never scrolls sideways.
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table reports no selection; rows are selected only to be dragged.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

const QObject *SystemSidebarItemsTable::dragSource(const QDropEvent *event) const
{
    return event->source();
}

void SystemSidebarItemsTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dragEnterEvent(event);
}

void SystemSidebarItemsTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dragMoveEvent(event);
}

void SystemSidebarItemsTable::dropEvent(QDropEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dropEvent(event);
}
