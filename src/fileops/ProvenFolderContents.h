#pragma once

#include "fileops/WorkingItemRecord.h"

#include <functional>
#include <optional>

// Empties a killed writer's working folder only as far as its record proves the contents ours,
// for the sweep of leftovers (PartialFiles): a person may have put their own files into a
// leftover folder, and those stay, with the folders that hold them.
// A file goes only when it is a plain file of this user with no other link and its bytes prove
// it ours; name, size, owner and mode alone prove nothing, since a person may save anything
// under any name.
// - An extraction folder: the members of the archive the record names, as long as that archive
//   is still there unchanged (device, inode, size and modification time) and its directory can
//   be read within bounds. A member's file goes when it holds the member whole (its size and
//   CRC-32) or, cut short by the kill, the member's leading bytes (compared as the member
//   decodes, up to the first difference). A file of the member's size that its owner may not
//   read (the member's archived mode) is given read permission for the proof and its exact mode
//   back when it stays. The folders the archive names, and those that lead
//   to its members, go once empty.
// - A compression's scratch folder: the archive under the name the record gives, when it starts
//   with the local header of the first member the record names, and the zip tool's scratch files
//   ("zi" and six letters or digits), when private (0600) and empty or starting so, as the tool
//   makes them. Where the record names the tool's scratch file (device, inode and birth time), a
//   file that is not empty goes under either name only when it is that very file, since a
//   person's zip of the same members in the same order starts with the same bytes. A record of
//   an older run names no file, or no member either: then the bytes decide, or any local header.
// - A copy's folder: walked beside the source folder the record names, entry by entry at the same
//   place below each. A file goes when its bytes equal those of its source's file (a plain file
//   of the same size, read through to the end), or when it is a temporary a killed copy left
//   (PartialFiles, by its own record); a link when its source is a link to the same target; a
//   folder, when its source is a folder too, once that leaves it empty (a read-only folder of its
//   source's mode is given owner write for that, and its mode back if it stays). A file whose
//   source is gone or changed stays, and so does everything the person put there, with the
//   folders that hold it.
// - Anything else (an older record that names no contents): nothing inside is removed.
// Workers only: reads the archive's directory, or every file of a copy with its source.
class ProvenFolderContents
{
public:
    using StopCheck = std::function<bool()>;

    // folderFd: the working folder, opened without following links. Returns whether the
    // folder is empty now, so that it may go too. stopped is asked as the folder is walked
    // (between entries, and between the pieces of a file read): true leaves the rest as it is.
    // removed: set to the number of entries removed.
    static bool removeFrom(int folderFd, const WorkingItemRecord &record, const StopCheck &stopped = {},
                           qint64 *removed = nullptr);
    // The number of entries below the folder, all the way down (for the log of what a sweep left).
    static qint64 entriesBelow(int folderFd);
    // Whether what the record's proof rests on can be read now, so that a folder that stays after
    // removeFrom() holds nothing provable: false only for a copy's folder whose source folder
    // cannot be opened (a volume not mounted, say), which may be provable later.
    static bool canProveNow(const WorkingItemRecord &record);
    // In a compression's scratch folder (folderFd) while the zip tool writes: the identity of the
    // tool's scratch file, when the folder holds exactly one file of its name and that file is as
    // the tool makes it (a plain file of this user, 0600, with one link); else none.
    static std::optional<WorkingItemRecord::FileIdentity> zipToolScratchFileIn(int folderFd);
};
