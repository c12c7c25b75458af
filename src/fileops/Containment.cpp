#include "fileops/Containment.h"

#include "fileops/UniqueFd.h"
#include "platform/FilePath.h"

#include <fcntl.h>

bool Containment::folderIsItemOrInside(int dirFd, dev_t itemDevice, ino_t itemInode)
{
    UniqueFd current(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    // The depth is bounded so that a broken file system cannot keep us walking forever.
    for (int depth = 0; current.isValid() && depth < 4096; ++depth) {
        struct stat here;
        if (::fstat(current.get(), &here) != 0)
            return false;
        if (here.st_dev == itemDevice && here.st_ino == itemInode)
            return true;
        UniqueFd parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above;
        if (!parent.isValid() || ::fstat(parent.get(), &above) != 0)
            return false;
        if (above.st_dev == here.st_dev && above.st_ino == here.st_ino)
            return false; // reached the root
        current = std::move(parent);
    }
    return false;
}

bool Containment::wouldContainItself(const QByteArray &itemPath, const QByteArray &destinationFolder)
{
    struct stat item;
    if (::lstat(itemPath.constData(), &item) != 0 || !S_ISDIR(item.st_mode))
        return false;
    if (FilePath::isSameOrInside(FilePath::absolute(destinationFolder), FilePath::absolute(itemPath)))
        return true;
    UniqueFd folder(::open(destinationFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder.isValid() && folderIsItemOrInside(folder.get(), item.st_dev, item.st_ino);
}
