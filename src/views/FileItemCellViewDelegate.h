#pragma once

#include "browser/FileItem.h"

#include <QString>

// Receives the renames that a file view's cells commit (the view controller, which passes them
// to its pane).
class FileItemCellViewDelegate
{
public:
    virtual ~FileItemCellViewDelegate() = default;
    // newName is trimmed, not empty and differs from the item's name.
    virtual void didCommitRename(const FileItemPtr &item, const QString &newName) = 0;
};
