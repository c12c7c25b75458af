#pragma once

#include "fileops/FileError.h"

#include <QString>

// Takes an item out of the way without destroying it: into the Trash of its volume, or, where
// that volume has no usable Trash, into the undo stash
// ($XDG_DATA_HOME/Vellumarch/Undo Stash/<UUID>/<name>). Used for items that an operation
// replaces and for copies removed by an undo, which must stay recoverable.
class RecoverableRemoval
{
public:
    // The item's new path on success.
    // originalPath: see Trash::moveToTrash.
    static FileError putAway(const QString &path, QString *newPath = nullptr, const QString &originalPath = {});
    static QString undoStashFolder();
};
