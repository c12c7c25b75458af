#include "platform/StoredFileWriter.h"

#include "platform/DescriptorWriter.h"
#include "platform/FilePath.h"
#include "platform/TemporaryName.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr mode_t permissionBits = S_ISUID | S_ISGID | S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO;

// The file a write to path lands in: the target of a symbolic link, else path itself.
QByteArray fileBehindLinks(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        const QByteArray target = FilePath::resolved(path);
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// Sets a temporary's permission bits to those of the file it replaces, when there is one.
bool takeOldPermissions(int fd, int folderFd, const QByteArray &name)
{
    struct stat old {};
    if (::fstatat(folderFd, name.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return ::fchmod(fd, old.st_mode & permissionBits) == 0;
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
    StoredFileReplacement(const QByteArray &path, const QByteArray &bytes)
        : m_folder(FilePath::parent(path)), m_name(FilePath::lastComponent(path)), m_bytes(bytes)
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
        return takeFreshName([this](const QByteArray &name) {
            m_fd = ::openat(m_folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            return m_fd >= 0;
        });
    }

    // An unnamed temporary takes a name of its own only now that it is complete.
    bool nameTemporary()
    {
        return !m_temporaryName.isEmpty()
               || takeFreshName([this](const QByteArray &name) { return nameUnnamedFile(m_fd, m_folderFd, name); });
    }

    // Gives the temporary the first free name that make succeeds with.
    bool takeFreshName(const std::function<bool(const QByteArray &name)> &make)
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QByteArray name = TemporaryName::forStagedItem();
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

bool StoredFileWriter::replace(const QByteArray &path, const QByteArray &bytes)
{
    StoredFileReplacement replacement(fileBehindLinks(FilePath::absolute(path)), bytes);
    return replacement.run();
}
