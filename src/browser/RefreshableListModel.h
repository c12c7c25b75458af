#pragma once

#include "browser/FileItem.h"
#include "browser/RefreshedRows.h"

#include <QAbstractListModel>

// A flat model of file items that a refresh of the same entries updates in place: the changed
// rows are announced as changed, and a new order as one layout change that carries the
// selection, the current row and an open editor along with their items. Views keep their rows,
// scroll position and editors; nothing is reset.
class RefreshableListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Stores items in rows, which held the same entries as change describes, and tells the views.
    void applyRefresh(FileItemList &rows, const FileItemList &items, const RefreshedRows &change);
};
