#pragma once

// The files a copy writes under a temporary name (TemporaryName::isPartialFile) on file systems
// that cannot make unnamed files. The writer holds an exclusive lock on its file for as long as
// it writes; the kernel drops the lock when the writer ends, however it ends. A partial file of
// ours that nobody holds is a leftover of a copy that was killed, and is removed.
class PartialFiles
{
public:
    // Called by the writer on the file it has just created. False when the file was taken for
    // a leftover and removed between its creation and the lock (the writer then makes another);
    // true also where the file system has no locks (the file is then never taken for a leftover).
    static bool claim(int fd);

    // Removes name in the folder dirFd when it is a partial file of ours whose writer is gone:
    // a partial-file name, a regular file owned by this user with no other link, and no lock
    // held on it. Anything else stays. Returns whether it removed the file.
    static bool removeIfAbandoned(int dirFd, const char *name);
};
