#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"
#include "platform/Trash.h"

#include <QString>
#include <functional>
#include <optional>

// Takes an item out of the way without destroying it: into the Trash of its volume, or into
// the undo stash ($XDG_DATA_HOME/Vellumarch/Undo Stash/<UUID>/<name>, private folders) where
// the volume is a network volume (a Trash folder there would be shared with every other client
// of the volume) or has no usable Trash. Used by moves to the Trash, for items that an
// operation replaces and for copies removed by an undo, which must stay recoverable. The one
// writer of the undo stash.
class RecoverableRemoval
{
public:
    enum class Place { trash, undoStash };
    // Whether the volume holding a path (bytes) is local; none when that cannot be told.
    using Locality = std::function<std::optional<bool>(const QByteArray &path)>;

    // Paths are bytes, exactly as the file system names them.
    // The item's new path on success, and where it went. originalPath: see Trash::moveToTrash.
    // A failure to trash on a local volume that has a Trash is returned as it is.
    // locality: MountTable::isLocal when empty. isCancelled stops a move into the undo stash
    // that copies across volumes; the item then stays where it was and nothing partial is left.
    // identity: which item it is in the Trash, when it went there. dataArrived: see
    // DataCopier::Options, for a copy into the undo stash.
    static FileError putAway(const QByteArray &path, QByteArray *newPath = nullptr, const QByteArray &originalPath = {},
                             Place *place = nullptr, const Locality &locality = {},
                             const std::function<bool()> &isCancelled = {}, Trash::Identity *identity = nullptr,
                             const DataCopier::DataArrived &dataArrived = {});

    // Moves the item at path into the undo stash: to stashPath when given (where an earlier
    // step kept it), else into a new folder of its own under name (path's name when empty).
    static FileError moveToUndoStash(const QByteArray &path, const std::optional<QByteArray> &stashPath,
                                     QByteArray *stored, const QByteArray &name = {},
                                     const std::function<bool()> &isCancelled = {},
                                     const DataCopier::DataArrived &dataArrived = {});

    static QString undoStashFolder();
};
