#pragma once

#include "platform/Trash.h"

#include <QList>
#include <QUrl>

// Which place holds an item that a move to the Trash took away.
enum class TrashStorageKind {
    systemTrash, // the Trash of the item's volume
    undoStash,   // the undo stash, for volumes that are not local or have no usable Trash
};

// One item that a move to the Trash took away: where it was and where it is now, and in the
// system Trash which item it is, so that only that item is ever brought back.
struct TrashedItem
{
    QUrl original;
    QUrl stored;
    TrashStorageKind storage = TrashStorageKind::systemTrash;
    Trash::Identity identity;

    bool operator==(const TrashedItem &) const = default;
};
