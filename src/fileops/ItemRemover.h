#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"

#include <QByteArray>
#include <QString>

// Removes items for good, never following symbolic links.
class ItemRemover
{
public:
    // Removes the item at path (bytes) and, for a folder, everything in it. Used only for what an
    // operation created itself (a partial copy, a temporary item).
    static FileError removeTree(const QByteArray &path);
    // The same for name in the folder open as dirFd; errors name displayPath (name when empty).
    static FileError removeTreeAt(int dirFd, const char *name, const QString &displayPath = {});

    // The source half of a move across volumes: removes only the entries that the data copy
    // copied and that have not changed since (same inode, size and modification time); a folder
    // only once it is empty. Anything added or changed meanwhile stays, and the result is then an
    // error: the item exists at both places, the copy being complete. The special files the copy
    // refused stay too, with their folders, and are no error here: their refusals are.
    static FileError removeCopiedSource(const QByteArray &path, const DataCopier::CopiedEntries &copied);

private:
    struct Walk;
    static FileError removeEntry(Walk &walk, int dirFd, const char *name, const QString &path);
};
