#include "platform/StoredFileWriter.h"

#include "platform/DescriptorWriter.h"
#include "platform/FilePath.h"
#include "platform/TemporaryName.h"

#include <cerrno>
#include <atomic>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Set once as the program starts, read by every save on whichever thread it runs.
std::atomic<StoredFileWriter::BeforeNamedTemporary> beforeNamedTemporary = nullptr;

constexpr mode_t permissionBits = S_ISUID | S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;

constexpr int maximumLinkHops = 40; // as the kernel's own bound on a path's links

// Where a write lands: a folder with every link in it resolved, and a name in it.
struct StoredFilePlace
{
    QByteArray folder;
    QByteArray name;
};

// Splits path at its last '/' as bytes, with the folder part resolved by the kernel (realpath),
// so that a ".." after a linked folder goes where the kernel takes it, never where the path's
// text points. Empty, with errno set, when the folder cannot be resolved.
StoredFilePlace placeOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray resolved = FilePath::resolved(folder);
    if (resolved.isEmpty())
        return {};
    return {resolved, path.mid(slash + 1)};
}

// The place a write to path lands in, as the kernel resolves it: the name a chain of symbolic
// links ends at, which need not exist yet (a link may be made before its file, as dotfile
// managers make them), else path itself. A link's text is taken against the real folder of the
// link. Empty with errno set when a folder or a link cannot be read or the chain does not end.
StoredFilePlace placeBehindLinks(const QByteArray &path)
{
    QByteArray current = path;
    for (int hop = 0; hop <= maximumLinkHops; ++hop) {
        const StoredFilePlace place = placeOf(current);
        if (place.folder.isEmpty())
            return {};
        if (place.name.isEmpty() || place.name == "." || place.name == "..") {
            errno = EISDIR;
            return {};
        }
        current = FilePath::join(place.folder, place.name);
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return place; // no file yet, a file or anything the write then fails on
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), target, sizeof target);
        if (length < 0)
            return {};
        if (size_t(length) == sizeof target) {
            errno = ENAMETOOLONG;
            return {};
        }
        const QByteArray text(target, length);
        current = text.startsWith('/') ? text : FilePath::join(place.folder, text);
    }
    errno = ELOOP;
    return {};
}

// The file systems that keep no Unix permissions (vfat, exFAT and NTFS through FUSE, some network
// shares) refuse a permission change with one of these: the file then has what they give it.
bool hasNoUnixPermissions(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// Sets a temporary's permission bits to those of the file it replaces, when there is one.
bool takeOldPermissions(int fd, int folderFd, const QByteArray &name)
{
    struct stat old {};
    if (::fstatat(folderFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return ::fchmod(fd, old.st_mode & permissionBits) == 0 || hasNoUnixPermissions(errno);
}

// An unnamed file in the folder; -1 with errno set when the file system cannot make one.
int createUnnamedBeside(int folderFd)
{
    return ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool cannotMakeUnnamed(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file fd the name name in the folder (never replacing anything there):
// through the descriptor itself where the kernel lets its opener, else through /proc.
bool nameUnnamedFile(int fd, int folderFd, const QByteArray &name)
{
    if (::linkat(fd, "", folderFd, name.constData(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno != EPERM && errno != ENOENT && errno != EINVAL)
        return false;
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, procPath, folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

// The work of one replacement, step by step, each false with errno set when it failed. Whatever
// name the temporary got is removed unless the rename took it.
class StoredFileReplacement
{
public:
    StoredFileReplacement(const StoredFilePlace &place, const QByteArray &bytes)
        : m_folder(place.folder), m_name(place.name), m_bytes(bytes)
    {
    }
    ~StoredFileReplacement()
    {
        const int error = errno;
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_temporaryName.isEmpty())
            ::unlinkat(m_folderFd, m_temporaryName.constData(), 0);
        if (m_folderFd >= 0)
            ::close(m_folderFd);
        errno = error;
    }
    StoredFileReplacement(const StoredFileReplacement &) = delete;
    StoredFileReplacement &operator=(const StoredFileReplacement &) = delete;

    bool run()
    {
        return openFolder() && create() && takeOldPermissions(m_fd, m_folderFd, m_name)
               && DescriptorWriter::writeAll(m_fd, m_bytes) && ::fsync(m_fd) == 0 && nameTemporary() && closeTemporary()
               && renameIntoPlace();
    }

private:
    bool openFolder()
    {
        m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return m_folderFd >= 0;
    }

    bool create()
    {
        m_fd = createUnnamedBeside(m_folderFd);
        if (m_fd >= 0 || !cannotMakeUnnamed(errno))
            return m_fd >= 0;
        return createNamed();
    }

    // Where the file system makes no unnamed files the temporary has a name for the whole save:
    // a copy's temporary name, recorded as this process's before it exists (by the hook the
    // program installs) and locked while the save runs, so that what a save cut off by a kill
    // leaves is removed as a killed copy's temporaries are.
    bool createNamed()
    {
        if (const StoredFileWriter::BeforeNamedTemporary hook = beforeNamedTemporary.load())
            hook();
        const bool made = takeFreshName(TemporaryName::unique, [this](const QByteArray &name) {
            m_fd = ::openat(m_folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            return m_fd >= 0;
        });
        if (made)
            lockWhileSaving(m_fd);
        return made;
    }

    // The lock a sweep asks before it takes a temporary for a leftover. Where the file system has
    // no locks the temporary is simply not locked; its record still tells.
    static void lockWhileSaving(int fd)
    {
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    // An unnamed temporary takes a name of its own only now that it is complete, for the instant
    // before the rename.
    bool nameTemporary()
    {
        return !m_temporaryName.isEmpty()
               || takeFreshName(TemporaryName::forStagedItem,
                                [this](const QByteArray &name) { return nameUnnamedFile(m_fd, m_folderFd, name); });
    }

    // Gives the temporary the first free name of those freshName gives that make succeeds with.
    bool takeFreshName(QByteArray (*freshName)(), const std::function<bool(const QByteArray &name)> &make)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QByteArray name = freshName();
            if (make(name)) {
                m_temporaryName = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool closeTemporary() { return ::close(std::exchange(m_fd, -1)) == 0; }

    bool renameIntoPlace()
    {
        if (::renameat(m_folderFd, m_temporaryName.constData(), m_folderFd, m_name.constData()) != 0)
            return false;
        m_temporaryName.clear();
        return true;
    }

    const QByteArray m_folder;
    const QByteArray m_name;
    const QByteArray &m_bytes;
    int m_folderFd = -1;
    int m_fd = -1;
    QByteArray m_temporaryName;
};

} // namespace

void StoredFileWriter::setBeforeNamedTemporary(BeforeNamedTemporary hook)
{
    beforeNamedTemporary.store(hook);
}

bool StoredFileWriter::replace(const QByteArray &path, const QByteArray &bytes)
{
    const StoredFilePlace place = placeBehindLinks(path);
    if (place.folder.isEmpty())
        return false;
    StoredFileReplacement replacement(place, bytes);
    return replacement.run();
}
