#include "fileops/PartialFiles.h"

#include "fileops/UniqueFd.h"
#include "platform/TemporaryName.h"

#include <QByteArray>
#include <cerrno>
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

} // namespace

bool PartialFiles::claim(int fd)
{
    // A sweeper that removes the file does so while holding the lock, so once the writer has the
    // lock the file is either still linked or gone for good.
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

bool PartialFiles::removeIfAbandoned(int dirFd, const char *name)
{
    if (!TemporaryName::isPartialFile(QByteArray(name)))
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
    struct stat named;
    if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != opened.st_dev
        || named.st_ino != opened.st_ino)
        return false;
    return ::unlinkat(dirFd, name, 0) == 0;
}
