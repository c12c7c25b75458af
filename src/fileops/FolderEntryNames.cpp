#include "fileops/FolderEntryNames.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

std::vector<QByteArray> FolderEntryNames::read(int dirFd, const char *path, int *error)
{
    std::vector<QByteArray> names;
    *error = 0;
    const int listingFd = ::openat(dirFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (!listing) {
        *error = errno;
        if (listingFd >= 0)
            ::close(listingFd);
        return names;
    }
    for (;;) {
        errno = 0;
        const struct dirent *entry = ::readdir(listing);
        if (!entry) {
            *error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return names;
}
