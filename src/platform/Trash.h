#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

// The user's Trash after the freedesktop.org Trash standard.
//
// An item on the volume of the user's data folder goes to the home trash, $XDG_DATA_HOME/Trash;
// an item on another volume goes to that volume's trash: $topdir/.Trash/$uid when $topdir/.Trash
// is a sticky folder and no link, else $topdir/.Trash-$uid. Each trashed item has files/<name>
// and info/<name>.trashinfo. The .trashinfo is created first (O_EXCL), then the item is renamed
// in without replacing anything; a restore renames it back without replacing anything and only
// then removes the .trashinfo. Nothing is ever copied: a volume whose Trash cannot be used makes
// the call fail, and the caller decides what else to do.
// Paths are bytes, exactly as the file system names them.
class Trash
{
public:
    // What tells the item a move to the Trash put there from whatever has its name there later
    // (the Trash emptied and another item of the same name trashed): the item's device and
    // inode, and its .trashinfo file with the Path and DeletionDate values written into it. FAT, exFAT and FUSE
    // file systems may give an item a new inode number once the kernel forgets it: there the
    // inode is not part of the identity.
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray infoPath;
        QByteArray storedPath; // the Path value as written, percent-encoded
        bool inodeIsStable = true;
        QByteArray deletionDate; // the DeletionDate value as written
        // The item's birth time, which tells it from a later item given the inode number it
        // freed; zero where the file system keeps none or it was not taken.
        quint64 bornSeconds = 0;
        quint32 bornNanoseconds = 0;

        bool operator==(const Identity &) const = default;
    };

    struct Outcome
    {
        std::optional<QByteArray> trashedPath; // where the item now is (inside files/), in bytes
        Identity identity;                     // of the item at trashedPath
        int errorNumber = 0;                // errno when it could not be trashed
        bool noTrashOnVolume = false;       // no trash folder could be found or made for its volume

        // The error as a person reads it.
        QString errorDescription() const;
    };

    // Moves the item at path (a link itself, never its target) into the trash of its volume.
    // originalPath: where the item belongs when it is put back, when that is not where it is
    // now (an item just swapped out under a temporary name); its name names the Trash entry.
    static Outcome moveToTrash(const QByteArray &path, const QByteArray &originalPath = {});

    // restore's answer when the Trash no longer holds the item that was trashed.
    static constexpr int notInTrash = -1;

    // Brings the trashed item identity names back from trashedPath to originalPath and then
    // removes its .trashinfo. Returns 0; notInTrash when what is at trashedPath, or its
    // .trashinfo, is not that item's (nothing is moved); or the errno of the failure, in which
    // case nothing changed (EEXIST: something is at originalPath already; ENOENT: the folder it
    // goes back to is gone).
    static int restore(const QByteArray &trashedPath, const QByteArray &originalPath, const Identity &identity);
    // Whether trashedPath is still the item identity names, with its own .trashinfo.
    static bool holds(const QByteArray &trashedPath, const Identity &identity);
    // Whether a file system of this type (statfs's f_type) keeps an item's inode number for
    // the item's whole life.
    static bool keepsInodeNumbers(long fileSystemType);

    // $XDG_DATA_HOME/Trash.
    static QString homeTrashFolder();
    // The folder the user browses as the Trash: the home trash's files/.
    static QString homeFilesFolder();
    // Makes the home Trash with its files and info folders (mode 0700) where the account has
    // none yet, so that it can be shown, entered and emptied before anything was trashed. False
    // (errno set) when that fails; folders already there are left as they are.
    static bool ensureHomeTrash();

    // Whether folder is a trash folder of this user, told by where it really is and never by
    // its name alone: the home trash (also reached through a link), or a volume trash at the top
    // of its volume, $topdir/.Trash-$uid or $topdir/.Trash/$uid with $topdir/.Trash a sticky
    // folder, each a folder of this user's on that volume. A folder of such a name anywhere else
    // (a copied backup of a drive) is an ordinary folder.
    static bool isTrashFolder(const QByteArray &folder);
    // Where the folder open as folderFd (O_PATH is enough) really is, when that lies at or below
    // the files/ folder of one of those trash folders; empty otherwise. Told by where the
    // descriptor itself is: what is then done relative to it stays there even when a folder on
    // the way is swapped for a link meanwhile.
    static QByteArray realFolderInTrash(int folderFd);
    // The table of mounts (the format of /proc/self/mountinfo) whose mount points count as the
    // top of a volume, besides the folders where the device changes; empty: the system's. A test
    // gives a table of its own that lists a folder of its tree. Any thread.
    static void setMountTable(const QByteArray &path);
    // Where the item at path really is, when that lies inside the files/ folder of one of
    // those trash folders (below it, never files/ itself): the item's folder with every link
    // resolved, then its own name, so that a link lying in the Trash is that link and never
    // what it leads to, and an item reached through a link in the Trash is where the link
    // leads. Empty when the item lies anywhere else or its folder cannot be resolved.
    static QByteArray realPathInTrash(const QByteArray &path);
    // How many of paths realPathInTrash finds in a Trash, each distinct folder resolved once: a
    // selection of thousands in one trash folder is asked about on the main thread.
    static qsizetype countInTrash(const QList<QByteArray> &paths);

    // The .trashinfo that belongs to an item directly inside a trash's files/ folder, when it
    // exists; empty otherwise.
    static QByteArray infoPathFor(const QByteArray &trashedPath);
    // Where that .trashinfo is or would be; empty for a path outside a trash's files/ folder.
    static QByteArray recordPathFor(const QByteArray &trashedPath);

    // Other programs list the Trash by its records: a record follows its item in and out.
    // The whole .trashinfo of an item directly inside a trash's files/ folder; empty when it
    // has none or it cannot be read.
    static QByteArray recordOf(const QByteArray &trashedPath);
    // Removes the .trashinfo of an item that has left trashedPath (moved out of the Trash).
    static void forgetRecord(const QByteArray &trashedPath);
    // Writes record as the .trashinfo of the item that came back to trashedPath, never
    // replacing one. Returns 0 or errno (EEXIST: that name has a record).
    static int writeRecord(const QByteArray &trashedPath, const QByteArray &record);
    // Writes the .trashinfo of the item at trashedPath under newPath's name as well (in the
    // same files/ folder), before the item is renamed; the old one is then forgotten with
    // forgetRecord, or the new one if the rename failed. Returns 0 or errno (EEXIST: newPath
    // has a record already; ENOENT: the item has none; EIO: its record cannot be read).
    static int renameRecord(const QByteArray &trashedPath, const QByteArray &newPath);
    // Removes the home Trash's records whose item is gone (left behind by other programs or
    // older versions), those written before writtenBefore only, and only while the place their
    // Path names holds nothing: a move to the Trash writes its record before the item arrives,
    // and another program's move of a big tree from another disk can take long.
    static void removeOrphanRecords(const QDateTime &writtenBefore);

    // The original path recorded in an item's .trashinfo; empty when it cannot be read.
    static QByteArray originalPathFor(const QByteArray &trashedPath);

    // The percent-encoded form of a path as a .trashinfo stores it, and back; both in bytes,
    // since a stored path need not be UTF-8.
    static QByteArray encodePath(const QByteArray &path);
    static QByteArray decodePath(const QByteArray &encoded);
};
