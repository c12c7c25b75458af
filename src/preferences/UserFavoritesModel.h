#pragma once

#include "preferences/UserFavoritesSource.h"

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <utility>

class QMimeData;

// The user's favourite folders as a one-column table of icon and name, reordered by drag. Rows
// are dragged as "com.vellumarch.pref.user-favorites-row" holding the row number in decimal. A
// drop is accepted only between rows, for a row number of this list, and only when it changes the
// order; the move reaches the owner's action one turn of the main queue later, naming the source
// row and the gap dropped into, both counted before the row is taken out.
class UserFavoritesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static inline const QString mimeType = QStringLiteral("com.vellumarch.pref.user-favorites-row");
    using MoveAction = std::function<void(int sourceRow, int dropRow)>;

    using QAbstractListModel::QAbstractListModel;

    void update(const QList<UserFavorite> &items, MoveAction onMove);
    const QList<UserFavorite> &items() const { return m_items; }

    // The row a payload names: an optional sign and one or more decimal digits within the range
    // of a 64-bit integer, nothing else; none for any other text.
    static std::optional<qint64> parseRow(const QByteArray &payload);
    // The move a drop of data into gap proposedRow asks for, or nothing when it is refused. The
    // gap is first clamped to 0 ... count.
    std::optional<std::pair<int, int>> moveForDrop(const QMimeData *data, int proposedRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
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
    QList<UserFavorite> m_items;
    MoveAction m_onMove;
};
