#include "platform/FileTreeWalker.h"

#include <QList>
#include <QSet>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Type = FileTreeWalker::Type;

struct Listed
{
    QByteArray name;
    Type type;
};

Type typeFromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return Type::Directory;
    if (S_ISREG(mode))
        return Type::File;
    if (S_ISLNK(mode))
        return Type::SymbolicLink;
    return Type::Other;
}

Type typeOf(int dirFd, const dirent *entry)
{
    switch (entry->d_type) {
    case DT_DIR: return Type::Directory;
    case DT_REG: return Type::File;
    case DT_LNK: return Type::SymbolicLink;
    case DT_UNKNOWN: break;
    default: return Type::Other;
    }
    struct stat st;
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Type::Other;
    return typeFromMode(st.st_mode);
}

// The names listed in a folder's ".hidden" file, one a line.
QSet<QByteArray> namesHiddenBy(int dirFd)
{
    QSet<QByteArray> names;
    const int fd = ::openat(dirFd, ".hidden", O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return names;
    struct stat st;
    // A small regular file only: a FIFO or a huge file here must not stall the walk.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 64 * 1024) {
        QByteArray contents(st.st_size, Qt::Uninitialized);
        const ssize_t got = ::read(fd, contents.data(), size_t(contents.size()));
        if (got > 0) {
            contents.truncate(got);
            for (const QByteArray &line : contents.split('\n'))
                if (!line.isEmpty())
                    names.insert(line);
        }
    }
    ::close(fd);
    return names;
}

// Lists one folder completely and closes it again, so a deep tree never holds more than one
// descriptor open. Only the root of a walk may be reached through a final symbolic link.
bool listFolder(const QByteArray &path, bool isRoot, std::vector<Listed> &out)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool hasHiddenFile = false;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.') {
            hasHiddenFile = hasHiddenFile || qstrcmp(name, ".hidden") == 0;
            continue;
        }
        out.push_back({QByteArray(name), typeOf(fd, entry)});
    }
    if (hasHiddenFile) {
        const QSet<QByteArray> hidden = namesHiddenBy(fd);
        if (!hidden.isEmpty())
            std::erase_if(out, [&](const Listed &listed) { return hidden.contains(listed.name); });
    }
    ::closedir(dir);
    return true;
}

bool walkFolder(const QByteArray &folder, bool isRoot, const CancelToken &cancel,
                const FileTreeWalker::Visitor &visitor, bool &stopped)
{
    std::vector<Listed> listed;
    if (!listFolder(folder, isRoot, listed))
        return false;
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    for (Listed &item : listed) {
        if (stopped || cancel.isCancelled()) {
            stopped = true;
            return true;
        }
        FileTreeWalker::Entry entry{prefix + item.name, std::move(item.name), item.type};
        if (!visitor(entry)) {
            stopped = true;
            return true;
        }
        if (entry.type == Type::Directory)
            walkFolder(entry.path, false, cancel, visitor, stopped);
    }
    return true;
}

} // namespace

bool FileTreeWalker::walk(const QByteArray &root, const CancelToken &cancel, const Visitor &visitor)
{
    bool stopped = false;
    return walkFolder(root, true, cancel, visitor, stopped);
}
