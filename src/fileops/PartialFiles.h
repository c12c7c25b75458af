#pragma once

#include <QByteArray>
#include <functional>
#include <memory>

#include "fileops/WorkingItemRecord.h"

class UniqueFd;
class WorkingItemClaim;

// The items an operation writes under a working name before the result takes its final name:
// the files a copy writes under a temporary name (TemporaryName::isPartialFile) on file systems
// that cannot make unnamed files, and the folders and files of the archive commands
// (ArchiveWorkingName); and the folders a copy makes under their final names, recorded with the
// source they copy until they are complete. What a killed program left of them is removed, and
// nothing else: an item
// counts as a leftover only when a record written when it was made proves it ours
// (WorkingItemRecords) and its writer is known to be gone. A name alone proves nothing, since
// anybody can give an item any name.
// The writer is gone when the record was made on this machine and boot and its process no longer
// runs, or on an earlier boot of this machine and the item, on a local file system, is not
// locked. Another machine's processes cannot be seen from here, and locks on network and
// user-space file systems say nothing about them: such an item stays.
// The writer also holds an exclusive lock on its item while it uses it, so that a sweep never
// takes an item in use even where the record alone would allow it.
class PartialFiles
{
public:
    // Asked now and then by a sweep that may run long: true ends it where it is.
    using StopCheck = std::function<bool()>;

    // Locks the item fd is open on and records it as this process's, found at path (where it is,
    // or the name it is about to take): the claim, which the writer keeps while it uses the item.
    // Null with errno set only when fd cannot be examined; a record that cannot be written is
    // reported, and the item is then merely never taken for a leftover. contents: as for
    // claimFolder (a copy's folder: WorkingItemRecord::copiedFrom).
    static std::shared_ptr<WorkingItemClaim> claim(UniqueFd fd, const QByteArray &path,
                                                   const WorkingItemRecord &contents = {});
    // Opens the folder just made at path and claims it; null with errno set when it cannot.
    // contents: what of the folder's contents the record proves ours (see WorkingItemRecord:
    // sourceArchive, scratchArchiveName); a folder recorded without any keeps all it holds.
    static std::shared_ptr<WorkingItemClaim> claimFolder(const QByteArray &path, const WorkingItemRecord &contents = {});

    // Records, once for the process, that the copy temporaries carrying this process's token
    // (TemporaryName::processToken) are its own: done before the first such file is made. The
    // record stays until the process ends normally.
    static void recordTemporaries();
    // Locks a copy's temporary file for as long as fd stays open.
    static void lockTemporary(int fd);

    // Removes name in the folder dirFd when it is a working item of ours whose writer is gone:
    // a working name, owned by this user, a regular file with no other link or (for the archive
    // commands' working folders) a folder, proven by a record as above, and no lock held on it.
    // Of a folder only the contents its record proves ours go (ProvenFolderContents), and the
    // folder itself once that leaves it empty; a copy's folder that holds every entry of its
    // source is a finished copy and stays whole (FinishedCopy), but for a move's. Anything else
    // stays. Each folder looked at is logged with counts only; the proof of a folder ends where
    // it is once WorkingItemRecords::sweepsEnded(). Returns whether it removed the item.
    static bool removeIfAbandoned(int dirFd, const char *name);
    // The same for every entry of the folder at path, the folders of killed copies in it too
    // (removeAbandonedCopiesIn). Reads the folder: workers only.
    static void removeAbandonedIn(const QByteArray &folder);
    // The same for the folders of killed copies (recorded with their source) that are entries of
    // the folder dirFd, whatever their names; a folder another sweep is proving (which holds its
    // lock) is left to it. Ends where it is once WorkingItemRecords::sweepsEnded(). Workers only.
    static void removeAbandonedCopiesIn(int dirFd);
    // For the listing of the folder dirFd: the same, and the same as removeIfAbandoned for the
    // archive commands' working folders in it that a record names, on the background pool
    // (BackgroundRunner), so that the listing never waits for a proof, which reads both copies
    // whole, or an extraction's files with its archive's members; the listing shows the folder
    // meanwhile, and its rows follow the removal through the folder's watcher. Only looks at the
    // records here.
    static void removeAbandonedFoldersLater(int dirFd);
    // The pass at start: the same for every recorded folder of a killed copy, wherever it is.
    // stopped, or WorkingItemRecords::sweepsEnded(), ends the pass early (at a quit); a folder it
    // left part of the way keeps its record for the next pass. Reads the folders: workers only.
    static void removeAbandonedCopies(const StopCheck &stopped = {});
};
