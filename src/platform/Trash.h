#pragma once

#include <QString>
#include <optional>

// The user's Trash after the freedesktop.org Trash standard.
//
// An item on the volume of the user's data folder goes to the home trash, $XDG_DATA_HOME/Trash;
// an item on another volume goes to that volume's trash: $topdir/.Trash/$uid when $topdir/.Trash
// is a sticky folder and no link, else $topdir/.Trash-$uid. Each trashed item has files/<name>
// and info/<name>.trashinfo. The .trashinfo is created first (O_EXCL), then the item is renamed
// in without replacing anything; a restore renames it back without replacing anything and only
// then removes the .trashinfo. Nothing is ever copied: a volume whose Trash cannot be used makes
// the call fail, and the caller decides what else to do.
class Trash
{
public:
    struct Outcome
    {
        std::optional<QString> trashedPath; // where the item now is (inside files/)
        int errorNumber = 0;                // errno when it could not be trashed
        bool noTrashOnVolume = false;       // no trash folder could be found or made for its volume

        // The error as a person reads it.
        QString errorDescription() const;
    };

    // Moves the item at path (a link itself, never its target) into the trash of its volume.
    // originalPath: where the item belongs when it is put back, when that is not where it is
    // now (an item just swapped out under a temporary name); its name names the Trash entry.
    static Outcome moveToTrash(const QString &path, const QString &originalPath = {});

    // Brings a trashed item back to originalPath and then removes its .trashinfo. Returns 0, or
    // the errno of the failure, in which case nothing changed (EEXIST: something is at
    // originalPath already; ENOENT: the item or the folder it goes back to is gone).
    static int restore(const QString &trashedPath, const QString &originalPath);

    // $XDG_DATA_HOME/Trash.
    static QString homeTrashFolder();
    // The folder the user browses as the Trash: the home trash's files/.
    static QString homeFilesFolder();

    // Whether folder is a trash folder of this user (the home trash or a volume trash).
    static bool isTrashFolder(const QString &folder);

    // The .trashinfo that belongs to an item directly inside a trash's files/ folder, when it
    // exists; empty otherwise.
    static QString infoPathFor(const QString &trashedPath);

    // The original path recorded in an item's .trashinfo; empty when it cannot be read.
    static QString originalPathFor(const QString &trashedPath);

    // The percent-encoded form of a path as a .trashinfo stores it, and back.
    static QByteArray encodePath(const QString &path);
    static QString decodePath(const QByteArray &encoded);
};
