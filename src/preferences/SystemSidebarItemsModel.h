#pragma once

#include "model/SystemSidebarItemID.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

class QMimeData;

// The built-in items of one sidebar section as a table: a check box that shows or hides each
// item, and its symbol and title. It owns no settings: update() hands it the rows and the
// actions, and every user action (a tick, a drop) leaves it as a call of one of those actions
// one turn of the main queue later; the owner writes the change and calls update() again.
//
// Rows are dragged as "com.vellumarch.pref.system-sidebar-row" holding the item's stored
// identifier. A drop is accepted only between rows, only for an item of this table, and only
// when it changes the order; the move names the source row and the gap dropped into (0 above the
// first row ... count below the last), both counted before the row is taken out.
class SystemSidebarItemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static inline const QString mimeType = QStringLiteral("com.vellumarch.pref.system-sidebar-row");
    enum Column { visibleColumn, nameColumn };
    static constexpr int columns = 2;

    using VisibleProvider = std::function<bool(SystemSidebarItemID)>;
    using ToggleAction = std::function<void(SystemSidebarItemID, bool visible)>;
    using MoveAction = std::function<void(int sourceRow, int dropRow)>;

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows and actions and re-reads every check box from visibleProvider.
    void update(const QList<SystemSidebarItemID> &ids, VisibleProvider visibleProvider, ToggleAction onToggleVisibility,
                MoveAction onMove);
    const QList<SystemSidebarItemID> &ids() const { return m_ids; }

    // The move a drop of data into gap proposedRow asks for, or nothing when it is refused.
    // The gap is first clamped to 0 ... count.
    std::optional<std::pair<int, int>> moveForDrop(const QMimeData *data, int proposedRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    // A row of -1 with a valid parent is a drop onto that row (refused); with no parent it is a
    // drop on the empty space below the rows, the gap after the last row.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    QList<SystemSidebarItemID> m_ids;
    QList<bool> m_visible;
    VisibleProvider m_visibleProvider;
    ToggleAction m_onToggleVisibility;
    MoveAction m_onMove;
};
