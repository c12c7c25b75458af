#include "column/ColumnItemModel.h"

FileItemPtr ColumnItemModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

void ColumnItemModel::resetItems(const FileItemList &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

void ColumnItemModel::replaceInPlace(const FileItemList &items)
{
    m_items = items;
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1));
}

int ColumnItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ColumnItemModel::data(const QModelIndex &index, int role) const
{
    const FileItemPtr item = itemAt(index);
    if (!item)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item->name();
    return {};
}

Qt::ItemFlags ColumnItemModel::flags(const QModelIndex &index) const
{
    // Editable only for the view's own rename: the table opens no editor by itself.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}
