#pragma once

#include <QByteArray>

// The items an operation writes under a working name before the result takes its final name:
// the files a copy writes under a temporary name (TemporaryName::isPartialFile) on file systems
// that cannot make unnamed files, and the folders and files of the archive commands
// (ArchiveWorkingName). The writer holds an exclusive lock on its item for as long as it uses
// it; the kernel drops the lock when the writer ends, however it ends. An item of ours under
// such a name that nobody holds is a leftover of a program that was killed, and is removed.
class PartialFiles
{
public:
    // Called by the writer on the file or folder it has just created. False when the item was
    // taken for a leftover and removed between its creation and the lock (the writer then makes
    // another or fails); true also where the file system has no locks (the item is then never
    // taken for a leftover).
    static bool claim(int fd);
    // Opens the folder just made at path and claims it: the descriptor holding the lock, or -1
    // with errno set (ENOENT when it was taken for a leftover).
    static int claimFolder(const QByteArray &path);

    // Removes name in the folder dirFd when it is a working item of ours whose writer is gone:
    // a working name, owned by this user, a regular file with no other link or (for the archive
    // commands' working folders) a folder with everything in it, and no lock held on it.
    // Anything else stays. Returns whether it removed the item.
    static bool removeIfAbandoned(int dirFd, const char *name);
    // The same for every entry of the folder at path. Reads the folder: workers only.
    static void removeAbandonedIn(const QByteArray &folder);

private:
    static bool removeFolderIfAbandoned(int dirFd, const char *name);
};
