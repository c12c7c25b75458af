#include "fileops/PartialFiles.h"

#include "fileops/ItemRemover.h"
#include "fileops/UniqueFd.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/TemporaryName.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lockWithoutWaiting(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Whether fd, opened from name in dirFd, is still what the name holds.
bool isStillNamed(int dirFd, const char *name, const struct stat &opened)
{
    struct stat named;
    return ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
           && named.st_ino == opened.st_ino;
}

} // namespace

bool PartialFiles::claim(int fd)
{
    // A sweeper that removes the item does so while holding the lock, so once the writer has the
    // lock the item is either still linked or gone for good.
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0)
            break;
        if (errno != EINTR)
            return true; // no locks here: the sweeper cannot lock it either, so it never removes it
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return false;
    return info.st_nlink > 0;
}

int PartialFiles::claimFolder(const QByteArray &path)
{
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isValid())
        return -1;
    if (!claim(fd.get())) {
        errno = ENOENT;
        return -1;
    }
    return fd.release();
}

bool PartialFiles::removeIfAbandoned(int dirFd, const char *name)
{
    const QByteArray entry(name);
    if (ArchiveWorkingName::isWorkingFolder(entry))
        return removeFolderIfAbandoned(dirFd, name);
    if (!TemporaryName::isPartialFile(entry) && !ArchiveWorkingName::isPartialArchive(entry))
        return false;
    // Never blocks: a name that became a FIFO is opened without waiting and then refused.
    UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid())
        return false;
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()
        || opened.st_nlink != 1)
        return false;
    if (!lockWithoutWaiting(fd.get()))
        return false; // a running copy's, or a file system without locks
    // The name must still be the file we hold.
    if (!isStillNamed(dirFd, name, opened))
        return false;
    return ::unlinkat(dirFd, name, 0) == 0;
}

bool PartialFiles::removeFolderIfAbandoned(int dirFd, const char *name)
{
    UniqueFd fd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isValid())
        return false;
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0 || !S_ISDIR(opened.st_mode) || opened.st_uid != ::geteuid())
        return false;
    if (!lockWithoutWaiting(fd.get()))
        return false; // a running extraction's or compression's, or a file system without locks
    if (!isStillNamed(dirFd, name, opened))
        return false;
    // Removed while the lock is held: a writer that locks it afterwards finds it unlinked.
    return !ItemRemover::removeTreeAt(dirFd, name);
}

void PartialFiles::removeAbandonedIn(const QByteArray &folder)
{
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr;
    if (!dir) {
        if (dirFd >= 0)
            ::close(dirFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir))
        removeIfAbandoned(dirFd, entry->d_name);
    ::closedir(dir);
}
