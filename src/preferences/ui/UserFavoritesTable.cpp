#include "preferences/ui/UserFavoritesTable.h"

#include "preferences/ui/BoundRowSelection.h"
#include "preferences/ui/PreferencesTableDrops.h"

#include <QDropEvent>
#include <QHeaderView>

UserFavoritesTable::UserFavoritesTable(QWidget *parent)
    : QTableView(parent),
      m_model(new UserFavoritesModel(this))
{
    setModel(m_model);
    PreferencesTableDrops::setUpReorderableTable(this, 24);
    setIconSize(QSize(16, 16));
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_selection = new BoundRowSelection(this);
}

void UserFavoritesTable::update(const QList<UserFavorite> &items, std::optional<int> selectedIndex,
                                SelectionAction onSelect, UserFavoritesModel::MoveAction onMove)
{
    m_model->update(items, std::move(onMove));
    m_selection->update(selectedIndex, std::move(onSelect));
}

const QObject *UserFavoritesTable::dragSource(const QDropEvent *event) const
{
    return event->source();
}

void UserFavoritesTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dragEnterEvent(event);
}

void UserFavoritesTable::dragMoveEvent(QDragMoveEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dragMoveEvent(event);
}

void UserFavoritesTable::dropEvent(QDropEvent *event)
{
    if (PreferencesTableDrops::refuseForeign(this, dragSource(event), event))
        return;
    QTableView::dropEvent(event);
}
