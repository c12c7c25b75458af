#pragma once

#include <QString>
#include <optional>

// The freedesktop.org Trash: an item moved to the Trash keeps its data and can be put back.
//
// This is the part every operation that must not lose a replaced item needs: moving one item
// into the Trash of its own volume. The home trash ($XDG_DATA_HOME/Trash) serves the volume of
// the user's data folder; another volume uses $topdir/.Trash/$uid when .Trash is a sticky folder
// that is no link, else $topdir/.Trash-$uid. The .trashinfo record is created first, exclusively;
// then the item is renamed in without replacing anything. Nothing is ever copied: a volume
// whose Trash cannot be used makes the call fail, and the caller decides what else to do.
class Trash
{
public:
    struct Outcome
    {
        std::optional<QString> trashedPath; // where the item now is (inside files/)
        int errorNumber = 0;                // errno when it could not be trashed
    };

    // originalPath: where the item belongs when it is put back, when that is not where it is
    // now (an item just swapped out under a temporary name); its name names the Trash entry.
    static Outcome moveToTrash(const QString &path, const QString &originalPath = {});

    // The Trash folder (holding files/ and info/) that serves the item at path, created when
    // missing; none when the volume has none that can be used.
    static std::optional<QString> trashFolderFor(const QString &path, int *errorNumber);
    // $XDG_DATA_HOME/Trash.
    static QString homeTrashFolder();
};
