#pragma once

#include "browser/FileItem.h"

#include <QList>
#include <QRect>
#include <QUrl>
#include <memory>

class ColumnTableView;
class QKeyEvent;
class QMenu;

// How a column reaches the column view's controller. The controller implements it; a column
// holds it weakly and skips every call once the controller is gone. Main thread only.
class ColumnTableViewDelegate
{
public:
    virtual ~ColumnTableViewDelegate() = default;

    // The column's selection changed (items in row order; possibly none).
    virtual void columnTableViewSelectionDidChange(ColumnTableView *column, const FileItemList &items,
                                                   int columnIndex) = 0;
    virtual void columnTableViewDidDoubleClickItem(const FileItemPtr &item) = 0;
    // A click below the rows has emptied the column's selection.
    virtual void columnTableViewDidClickEmptyArea(int columnIndex) = 0;
    // Asked first of every key the column gets: true when the key waits (the rows it needs are
    // still being read, or earlier keys wait), to be delivered again, in order, once they show.
    virtual bool columnTableViewHoldsKey(ColumnTableView *column, const QKeyEvent *event) = 0;
    // Asked before the table's own key handling; true consumes the key.
    virtual bool columnTableViewHandleKeyDown(ColumnTableView *column, QKeyEvent *event) = 0;
    virtual bool columnTableViewShouldBeginRenameOnClick(ColumnTableView *column) = 0;
    // Whether a committed name has anyone to go to (a view without a pane renames nothing).
    virtual bool columnTableViewCanRename() const = 0;
    virtual void columnTableViewDidEndInlineRename() = 0;
    virtual void columnTableViewCommitRename(const FileItemPtr &item, const QString &newName) = 0;
    // The pane's context menu for items (empty: a click below the rows), anchored in window
    // coordinates; none gives an empty menu.
    virtual std::unique_ptr<QMenu> columnTableViewMenuForItems(const FileItemList &items, const QRect &anchor) = 0;
    virtual void columnTableViewNeedsReload() = 0;
    virtual void columnTableViewDidImportDroppedItems(const QList<QUrl> &urls) = 0;
};
