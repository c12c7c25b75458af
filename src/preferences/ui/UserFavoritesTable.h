#pragma once

#include "preferences/UserFavoritesModel.h"

#include <QTableView>
#include <functional>
#include <optional>

class BoundRowSelection;

// The user's favourite folders: icon and name, reordered by drag, with its selected row bound to
// an index kept elsewhere (see BoundRowSelection). Drops are taken only from this table.
class UserFavoritesTable : public QTableView
{
    Q_OBJECT
public:
    using SelectionAction = std::function<void(std::optional<int>)>;

    explicit UserFavoritesTable(QWidget *parent = nullptr);

    void update(const QList<UserFavorite> &items, std::optional<int> selectedIndex, SelectionAction onSelect,
                UserFavoritesModel::MoveAction onMove);

    UserFavoritesModel *favoritesModel() const { return m_model; }

protected:
    // Where the drag of event started: the drag's source object, none for another program.
    virtual const QObject *dragSource(const QDropEvent *event) const;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    UserFavoritesModel *m_model;
    BoundRowSelection *m_selection;
};
