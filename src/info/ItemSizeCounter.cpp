#include "info/ItemSizeCounter.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};

} // namespace

ItemSizeCounter::Totals ItemSizeCounter::count(const QList<QByteArray> &paths, const CancelToken &cancel)
{
    Totals totals;
    // Folders still to visit; an explicit stack copes with any depth.
    std::vector<QByteArray> pending;
    for (const QByteArray &path : paths) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            pending.push_back(path);
        else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
            totals.bytes += qint64(info.st_size);
    }
    while (!pending.empty()) {
        if (cancel.isCancelled()) {
            totals.complete = false;
            return totals;
        }
        const QByteArray folder = std::move(pending.back());
        pending.pop_back();
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const dirent *entry = ::readdir(dir.get())) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            ++totals.entries;
            if (S_ISDIR(info.st_mode))
                pending.push_back(folder + '/' + name);
            else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))
                totals.bytes += qint64(info.st_size);
        }
    }
    return totals;
}
