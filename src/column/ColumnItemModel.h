#pragma once

#include "browser/FileItem.h"
#include "browser/RefreshableListModel.h"

// The rows a column's table shows: one item per row. The column replaces them only in its reload
// pass (or in place when the same locations come again), so the table's rows and selection stay
// those of the last pass until the next one.
class ColumnItemModel : public RefreshableListModel
{
    Q_OBJECT
public:
    using RefreshableListModel::RefreshableListModel;

    const FileItemList &items() const { return m_items; }
    FileItemPtr itemAt(int row) const;
    FileItemPtr itemAt(const QModelIndex &index) const { return index.isValid() ? itemAt(index.row()) : nullptr; }

    // A reset: every row anew, no selection.
    void resetItems(const FileItemList &items);
    // The same locations in the same order with fresh attributes: rows and selection stay.
    void replaceInPlace(const FileItemList &items);
    // The same entries with some read anew, as change describes: only those rows change, and a
    // new order moves the selection and an open editor along with their items.
    void refreshItems(const FileItemList &items, const RefreshedRows &change) { applyRefresh(m_items, items, change); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    FileItemList m_items;
};
