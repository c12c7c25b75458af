#include "progress/DestinationSizeMeter.h"

#include "fileops/InFlightFiles.h"
#include "fileops/TemporaryName.h"

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The names listed in a folder's ".hidden" file, one a line. A missing or unreadable file
// hides nothing; only the first 64 KiB are read.
QSet<QByteArray> hiddenNames(int folderFd)
{
    QSet<QByteArray> names;
    const int fd = openat(folderFd, ".hidden", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return names;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) { // a pipe here must not stall progress
        close(fd);
        return names;
    }
    QByteArray contents(64 * 1024, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < contents.size()) {
        const ssize_t n = read(fd, contents.data() + filled, size_t(contents.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += n;
    }
    close(fd);
    contents.truncate(filled);
    for (const QByteArray &line : contents.split('\n')) {
        if (!line.isEmpty())
            names.insert(line);
    }
    return names;
}

} // namespace

qint64 DestinationSizeMeter::measure(const QByteArray &path, bool isDirectory)
{
    return isDirectory ? folderSize(path) : fileSize(path);
}

double DestinationSizeMeter::fraction(qint64 size, qint64 expectedSize)
{
    if (expectedSize < 1)
        return 0.0;
    return std::min(1.0, double(size) / double(expectedSize));
}

qint64 DestinationSizeMeter::fileSize(const QByteArray &native)
{
    struct stat info;
    if (lstat(native.constData(), &info) == 0)
        return qint64(info.st_size);
    if (errno != ENOENT)
        return 0;
    if (const std::optional<qint64> unnamed = InFlightFiles::sizeOf(native))
        return *unnamed;
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray temporary = native.left(slash + 1) + TemporaryName::forFile(native.mid(slash + 1));
    if (lstat(temporary.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    return qint64(info.st_size);
}

qint64 DestinationSizeMeter::folderSize(const QByteArray &path)
{
    // Files a copy is still writing without a name are not in the listing.
    qint64 total = InFlightFiles::sizeInside(path);
    // Folders still to visit; a walk with an explicit stack copes with any depth.
    std::vector<std::string> pending{path.toStdString()};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        DirHandle dir(fdopendir(fd));
        if (!dir) {
            close(fd);
            continue;
        }
        const QSet<QByteArray> hidden = hiddenNames(fd);
        while (const dirent *entry = readdir(dir.get())) {
            const QByteArray name(entry->d_name);
            const bool beingWritten = TemporaryName::isTemporary(name);
            if (!beingWritten && (name.startsWith('.') || hidden.contains(name)))
                continue;
            struct stat info;
            if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (beingWritten && !S_ISREG(info.st_mode))
                continue;
            if (S_ISREG(info.st_mode))
                total += qint64(info.st_size);
            else if (S_ISDIR(info.st_mode))
                pending.push_back(folder + '/' + entry->d_name);
        }
    }
    return total;
}
