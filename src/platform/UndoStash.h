#pragma once

#include <QByteArray>
#include <QString>

// The undo stash: where items go that are deleted on volumes without a usable Trash (network
// volumes and volumes where no trash folder can be made), so that the deletion can be undone.
// $XDG_DATA_HOME/Vellumarch/Undo Stash/<UUID>/<name>: one folder per item, so equal names never
// collide. Nothing here removes the stash or its folders.
class UndoStash
{
public:
    // $XDG_DATA_HOME/Vellumarch/Undo Stash.
    static QString directory();

    // Creates the stash folder and a new folder named by an upper-case UUID inside it, and
    // returns the path an item called name takes there (bytes, as name is). Empty, with
    // *errorNumber set, on failure.
    static QByteArray makeItemPath(const QByteArray &name, int *errorNumber);

    // Creates the folder that holds the absolute itemPath (and the folders above it) when
    // missing. Returns 0, or the errno of the failure.
    static int makeParentFolder(const QByteArray &itemPath);
};
