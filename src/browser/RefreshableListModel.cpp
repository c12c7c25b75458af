#include "browser/RefreshableListModel.h"

void RefreshableListModel::applyRefresh(FileItemList &rows, const FileItemList &items, const RefreshedRows &change)
{
    if (change.isReordered()) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        const QList<int> &newRows = change.newRowOfOldRow();
        for (const QModelIndex &index : from)
            to.append(index.row() < newRows.size() ? createIndex(newRows[index.row()], index.column()) : QModelIndex());
        rows = items;
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else {
        rows = items;
    }
    for (const auto &[first, last] : change.changedRuns())
        emit dataChanged(index(first), index(last));
}
