#pragma once

#include "browser/FileItem.h"

#include <QString>

// How the name editing of a column's row reaches its column. The column implements it.
class ColumnCellViewDelegate
{
public:
    virtual ~ColumnCellViewDelegate() = default;

    // The row of item has turned its name into an editor.
    virtual void columnCellViewDidBeginEditing(const FileItemPtr &item) = 0;
    // newName is trimmed, not empty and differs from the name the item had when editing began.
    virtual void columnCellViewDidCommitRename(const FileItemPtr &item, const QString &newName) = 0;
    // Every end of editing, committed or not.
    virtual void columnCellViewDidEndEditing(const FileItemPtr &item) = 0;
};
