#pragma once

#include <QList>
#include <QUrl>

// Which place holds an item that a move to the Trash took away.
enum class TrashStorageKind {
    systemTrash, // the Trash of the item's volume
    undoStash,   // the undo stash, for volumes that are not local or have no usable Trash
};

// One item that a move to the Trash took away: where it was and where it is now.
struct TrashedItem
{
    QUrl original;
    QUrl stored;
    TrashStorageKind storage = TrashStorageKind::systemTrash;

    bool operator==(const TrashedItem &) const = default;
};
