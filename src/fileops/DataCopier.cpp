#include "fileops/DataCopier.h"

#include "fileops/Containment.h"
#include "fileops/CopyWorkers.h"
#include "fileops/PartialFiles.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "platform/FilePath.h"
#include "platform/InFlightFiles.h"
#include "platform/TemporaryName.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

QByteArray childPath(const QByteArray &folder, const char *name)
{
    return folder + '/' + name;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether an open source file is still as it was when its copy began. The data is read until
// the end of the file, so a file another program cut, grew or rewrote meanwhile leaves a copy
// that is neither its old content nor its new one; its size, modification or change time tells.
FileError unchangedSince(int fd, const struct stat &before, const QByteArray &sourcePath)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return FileError::system(errno, sourcePath);
    if (now.st_size != before.st_size || !sameTime(now.st_mtim, before.st_mtim) || !sameTime(now.st_ctim, before.st_ctim))
        return FileError::changed(sourcePath);
    return {};
}

// The permission bits a copy keeps. Set-user-ID and set-group-ID survive only where the copy
// has the source's owner or group, which is the case when nobody else's ownership is involved.
mode_t keptMode(const struct stat &info)
{
    mode_t mode = info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
    if ((info.st_mode & S_ISUID) && info.st_uid == ::geteuid())
        mode |= S_ISUID;
    if ((info.st_mode & S_ISGID) && info.st_gid == ::getegid())
        mode |= S_ISGID;
    return mode;
}

bool unsupportedAttributes(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Whether a mode or time change that the destination refused leaves the item as the volume
// gives it, as cp does, rather than failing it. A volume that keeps no Unix permissions answers
// ENOSYS (a FUSE daemon without the handler) or EOPNOTSUPP (gvfs's paths to phones and shares);
// kernel FAT answers EPERM (for the special mode bits, unless mounted quiet). EPERM counts only
// because every item a copy changes is its own new one, made with a restrictive mode: left as
// made, it is never wider than its source.
bool refusedByTheVolume(int error)
{
    return error == ENOSYS || unsupportedAttributes(error) || error == EPERM;
}

// Gives a copy's own new item its mode; 0, or the error that fails the item. A volume that
// refuses set-user-ID, set-group-ID and sticky bits is asked again without them.
int setOwnItemMode(int fd, mode_t mode)
{
    if (::fchmod(fd, mode) == 0)
        return 0;
    if (errno == EPERM && (mode & (S_ISUID | S_ISGID | S_ISVTX)) && ::fchmod(fd, mode & ACCESSPERMS) == 0)
        return 0;
    return refusedByTheVolume(errno) ? 0 : errno;
}

// Gives a copy's own new item its source's times: the open item fd, or the link name in the
// folder fd; 0, or the error that fails the item.
int setOwnItemTimes(int fd, const char *name, const struct stat &info)
{
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if ((name ? ::utimensat(fd, name, times, AT_SYMLINK_NOFOLLOW) : ::futimens(fd, times)) == 0)
        return 0;
    return refusedByTheVolume(errno) ? 0 : errno;
}

// Gives the complete file at temporary its final name, never replacing an item of that name.
bool renameWithoutReplacing(int dirFd, const char *temporary, const char *name)
{
    if (::renameat2(dirFd, temporary, dirFd, name, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && !unsupportedAttributes(errno))
        return false;
    // Some network and user-space file systems cannot rename without replacing; a hard link
    // refuses a taken name just the same.
    if (::linkat(dirFd, temporary, dirFd, name, 0) == 0) {
        ::unlinkat(dirFd, temporary, 0);
        return true;
    }
    if (errno == EEXIST)
        return false;
    // Neither: the last resort checks the name is free just before the plain rename.
    struct stat existing;
    if (::fstatat(dirFd, name, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dirFd, temporary, dirFd, name) == 0;
}

// The names of an open file's extended attributes; none when it has none or its file system
// cannot list them.
QList<QByteArray> attributeNames(int fd)
{
    QByteArray names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return {};
        names.resize(size);
        const ssize_t got = ::flistxattr(fd, names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            if (names.endsWith('\0'))
                names.chop(1);
            return names.split('\0');
        }
        if (errno != ERANGE)
            return {};
    }
    return {};
}

constexpr char accessListAttribute[] = "system.posix_acl_access";
constexpr char defaultListAttribute[] = "system.posix_acl_default";

// Reads one attribute of an open file. False when the file has none of that name, or its file
// system has no such attributes; *error is set for any other failure.
bool readAttribute(int fd, const char *name, QByteArray *value, int *error)
{
    *error = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            break;
        value->resize(size);
        const ssize_t got = size ? ::fgetxattr(fd, name, value->data(), size_t(value->size())) : 0;
        if (got >= 0) {
            value->truncate(got);
            return true;
        }
        if (errno != ERANGE)
            break;
    }
    if (errno != ENODATA && !unsupportedAttributes(errno))
        *error = errno;
    return false;
}

// The permission bits an access ACL actually grants the owning group: its group entry limited
// by its mask. The mode's group bits show only the mask, which also bounds the named users and
// groups, so a copy that cannot carry the ACL must not take the mask as the group's rights.
// The ACL attribute is a 4-byte version and then 8-byte entries (tag, permissions, id), all
// little-endian.
mode_t owningGroupBits(const QByteArray &accessList, mode_t groupBits)
{
    enum : quint16 { groupObject = 0x04, mask = 0x10 };
    int group = -1, maskBits = 07;
    for (qsizetype at = 4; at + 8 <= accessList.size(); at += 8) {
        const quint16 tag = qFromLittleEndian<quint16>(accessList.constData() + at);
        const quint16 permissions = qFromLittleEndian<quint16>(accessList.constData() + at + 2) & 07;
        if (tag == groupObject)
            group = permissions;
        else if (tag == mask)
            maskBits = permissions;
    }
    if (group < 0)
        return 0; // unreadable: grant the group nothing rather than too much
    return mode_t(group & maskBits) << 3 & groupBits;
}

// FICLONE cannot serve files of this file system (or this pair of file systems).
bool cloneUnavailable(int error)
{
    return error == EOPNOTSUPP || error == ENOTTY || error == EXDEV || error == EINVAL || error == ENOSYS;
}

// copy_file_range cannot serve this pair of files: fall back to read and write.
bool rangeCopyUnavailable(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP
        || error == EBADF || error == ETXTBSY;
}

// Files handed to the workers and not yet started, per worker thread. Large enough that the
// walk, which lists far faster than files are copied, waits for room (and is woken) only now
// and then: a wake-up costs about what copying a small file does.
constexpr int backlogPerThread = 64;
// Folders complete but for files still being copied, beyond those the walk is inside: each holds
// two descriptors until its last file is done, so the walk waits for the workers beyond these.
constexpr int waitingFolderLimit = 64;

} // namespace

// A folder the copy made, from its listing until its last entry is complete, when its times,
// attributes and mode are applied.
struct DataCopier::Folder
{
    UniqueFd source;
    UniqueFd target;
    struct stat opened; // the source folder, as opened
    QByteArray targetPath;
    FolderPtr parent;
    std::atomic<int> *openFolders;
    std::atomic<int> pending = 1; // the listing, and each file and subfolder not yet complete
    quint64 finishStep = 0; // applying the attributes, after every entry of the walk inside it

    Folder(std::atomic<int> *counter, FolderPtr parentFolder) : parent(std::move(parentFolder)), openFolders(counter)
    {
        ++*openFolders;
    }
    ~Folder() { --*openFolders; }
};

DataCopier::DataCopier() = default;

DataCopier::DataCopier(Options options) : m_options(std::move(options)) {}

DataCopier::~DataCopier() = default;

FileError DataCopier::copy(const QByteArray &sourcePath, const QByteArray &destinationPath)
{
    m_createdDestination = false;
    m_destinationLacksAttributes = false;
    m_cloneRefusedDevices.clear();
    m_lastCloneRefusedDevice = noDevice;
    m_copied.clear();
    m_refused.clear();
    m_topFolder = {0, 0};
    m_destinationClaim.reset();
    m_step = 0;
    m_walkDepth = 0;
    m_failedStep = noFailure;
    m_failure = {};
    m_emptyPathRefused = false;
    if (cancelled())
        return FileError::cancelled();

    const QByteArray source = FilePath::absolute(sourcePath);
    const QByteArray destination = FilePath::absolute(destinationPath);
    const QByteArray sourceName = FilePath::lastComponent(source);
    const QByteArray destinationName = FilePath::lastComponent(destination);
    if (sourceName.isEmpty() || destinationName.isEmpty())
        return FileError::system(EINVAL, source);

    UniqueFd sourceParent(::open(FilePath::parent(source).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!sourceParent.isValid())
        return errno == ENOENT ? FileError::noSuchFile(source) : FileError::system(errno, source);
    const QByteArray destinationFolder = FilePath::parent(destination);
    UniqueFd destinationParent(::open(destinationFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!destinationParent.isValid())
        return errno == ENOENT ? FileError::noSuchFile(destinationFolder) : FileError::system(errno, destinationFolder);
    // What the copy creates takes ACL entries only from the destination folder's default ACL
    // (a copied folder gets its own only after its entries are in).
    m_createdItemsInherit = ::getxattr(destinationFolder.constData(), defaultListAttribute, nullptr, 0) >= 0
                         || (errno != ENODATA && !unsupportedAttributes(errno));

    struct stat info;
    if (::fstatat(sourceParent.get(), sourceName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileError::noSuchFile(source) : FileError::system(errno, source);
    if (S_ISDIR(info.st_mode)
        && Containment::folderIsItemOrInside(destinationParent.get(), info.st_dev, info.st_ino))
        return FileError::intoItself(source);

    const Place from{sourceParent.get(), sourceName.constData(), source};
    const Place to{destinationParent.get(), destinationName.constData(), destination};
    const int threads = m_options.fileThreads < 0 ? CopyWorkers::automaticThreadCount() : m_options.fileThreads;
    CopyWorkers workers(threads, threads * backlogPerThread);
    m_workers = &workers;
    // The walk stops at its first failure, which comes after every step it handed over.
    if (const FileError walked = copyEntry(from, info, to, true))
        fail(++m_step, walked);
    workers.waitUntilIdle(); // nothing of this copy is written once it returns
    m_workers = nullptr;
    FileError failure;
    {
        const std::lock_guard lock(m_mutex);
        failure = m_failure;
    }
    // A complete folder whose record stayed would be taken for a leftover once this process ends.
    if (!failure && !m_options.holdDestinationRecord && !releaseDestination())
        return FileError::system(errno, destination);
    return failure;
}

bool DataCopier::releaseDestination()
{
    if (m_destinationClaim && !m_destinationClaim->dropRecord())
        return false;
    m_destinationClaim.reset();
    return true;
}

FileError DataCopier::copyEntry(const Place &from, const struct stat &info, const Place &to,
                                bool topLevel, const FolderPtr &parent)
{
    if (cancelled())
        return FileError::cancelled();
    if (S_ISREG(info.st_mode))
        return copyFile(from, info, to, topLevel);
    if (S_ISDIR(info.st_mode))
        return copyFolder(from, info, to, topLevel, parent);
    if (S_ISLNK(info.st_mode))
        return copyLink(from, info, to, topLevel);
    return FileError::specialFile(from.path);
}

FileError DataCopier::copyFile(const Place &from, const struct stat &info, const Place &to,
                               bool topLevel)
{
    // O_NONBLOCK: should the entry have become a FIFO since it was listed, opening it must not
    // wait for a writer; the type check below then refuses it.
    UniqueFd in(::openat(from.dirFd, from.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!in.isValid())
        return errno == ENOENT ? FileError::noSuchFile(from.path)
             : errno == ELOOP  ? FileError::changed(from.path)
                               : FileError::system(errno, from.path);
    struct stat opened;
    if (::fstat(in.get(), &opened) != 0)
        return FileError::system(errno, from.path);
    if (!S_ISREG(opened.st_mode) || !sameFile(opened, info))
        return FileError::changed(from.path);

    // A taken name fails now, as the exclusive create of the final name would, rather than
    // after the whole copy; the no-replace rename at the end still decides. Inside a folder
    // this copy created, a name is taken only by another writer racing it, which that rename
    // refuses just the same.
    struct stat existing;
    if (topLevel && ::fstatat(to.dirFd, to.name, &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return FileError::system(EEXIST, to.path);
    QByteArray temporary; // stays empty while the file has no name
    UniqueFd out(m_options.unnamedFiles ? createUnnamed(to.dirFd) : -1);
    if (!out.isValid()) {
        if (m_options.unnamedFiles && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return FileError::system(errno, to.path);
        temporary = to.name;
        out = UniqueFd(createTemporary(to.dirFd, &temporary));
        if (!out.isValid())
            return FileError::system(errno, to.path);
    }

    FileError error;
    {
        // A file of one chunk is written by one call, with nothing to measure in between; the
        // others are published (for as long as the descriptor is open).
        std::optional<InFlightFiles::Publication> published;
        if (temporary.isEmpty() && opened.st_size > off_t(chunkSize))
            published.emplace(to.path, out.get());
        error = copyContents(in.get(), out.get(), opened, from.path, to.path);
        if (!error && m_options.dataArrived)
            m_options.dataArrived(from.path);
        if (!error)
            error = applyAttributes(out.get(), opened, to.path, in.get());
        // Whichever way the data came over (a clone, copy_file_range, read and write), the
        // copy gets its final name only if the source did not change while it was read.
        if (!error)
            error = unchangedSince(in.get(), opened, from.path);
    }
    if (temporary.isEmpty()) {
        // Linked while still open: an unnamed file lives only as long as its descriptor.
        struct stat written;
        if (!error && ::fstat(out.get(), &written) != 0)
            error = FileError::system(errno, to.path);
        if (!error && !linkUnnamed(out.get(), to.dirFd, to.name))
            error = FileError::system(errno, to.path);
        if (out.close() != 0 && !error) {
            error = FileError::system(errno, to.path);
            // The file is in place but its data may not be: remove it, if it is still ours.
            struct stat named;
            if (::fstatat(to.dirFd, to.name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, written))
                ::unlinkat(to.dirFd, to.name, 0);
        }
        if (error)
            return error; // an unnamed file vanishes with its descriptor
    } else {
        if (out.close() != 0 && !error)
            error = FileError::system(errno, to.path);
        if (!error && !renameWithoutReplacing(to.dirFd, temporary.constData(), to.name))
            error = FileError::system(errno, to.path);
        if (error) {
            ::unlinkat(to.dirFd, temporary.constData(), 0); // our own partial file; nothing else to do
            return error;
        }
    }
    if (topLevel)
        m_createdDestination = true;
    record(opened);
    return {};
}

// Creates the unnamed file a copy writes into; -1 with errno set when that fails (EOPNOTSUPP,
// EISDIR or EINVAL: the file system or kernel cannot make one).
int DataCopier::createUnnamed(int dirFd)
{
    return ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

// Gives the complete unnamed file fd the name name in dirFd; linkat never replaces (EEXIST).
bool DataCopier::linkUnnamed(int fd, int dirFd, const char *name)
{
    // The descriptor itself (AT_EMPTY_PATH) where the kernel lets its opener link it (since
    // Linux 6.10; before, only with a privilege), which spares a walk through /proc for every
    // file; else through /proc, which any user may do. A refusal is remembered for the copy.
    if (!m_emptyPathRefused.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", dirFd, name, AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EPERM && errno != ENOENT && errno != EINVAL)
            return false;
        m_emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, procPath, dirFd, name, AT_SYMLINK_FOLLOW) == 0;
}

// Creates the file a copy writes into, under the temporary name that belongs to the final
// name or, should that be taken (another copy to the same name), under a fresh one. The names
// carry this process's token, recorded before the first of them is made, so that what a killed
// copy leaves is proven its own; the file is locked for as long as it is open.
int DataCopier::createTemporary(int dirFd, QByteArray *name)
{
    PartialFiles::recordTemporaries();
    const QByteArray finalName = *name;
    for (int attempt = 0; attempt < 8; ++attempt) {
        *name = attempt == 0 ? TemporaryName::forFile(finalName) : TemporaryName::unique();
        const int fd = ::openat(dirFd, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            PartialFiles::lockTemporary(fd);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

FileError DataCopier::copyContents(int in, int out, const struct stat &info,
                                   const QByteArray &sourcePath, const QByteArray &targetPath)
{
    if (info.st_size == 0)
        return {};
    // A file system that cannot clone refuses every file alike: ask once per source device.
    // The last device refused is known without the lock, which is all most copies need.
    bool cloneRefused = m_lastCloneRefusedDevice.load(std::memory_order_relaxed) == info.st_dev;
    if (!cloneRefused) {
        const std::lock_guard lock(m_mutex);
        cloneRefused = std::find(m_cloneRefusedDevices.begin(), m_cloneRefusedDevices.end(), info.st_dev)
                    != m_cloneRefusedDevices.end();
    }
    if (!cloneRefused && m_options.cloneData) {
        if (::ioctl(out, FICLONE, in) == 0)
            return {};
        if (cloneUnavailable(errno)) {
            const std::lock_guard lock(m_mutex);
            if (std::find(m_cloneRefusedDevices.begin(), m_cloneRefusedDevices.end(), info.st_dev)
                == m_cloneRefusedDevices.end())
                m_cloneRefusedDevices.push_back(info.st_dev);
            m_lastCloneRefusedDevice.store(info.st_dev, std::memory_order_relaxed);
        }
    }

    const bool sparse = off_t(info.st_blocks) * 512 < info.st_size;
    if (!sparse)
        return copyRange(in, out, 0, -1, sourcePath, targetPath);

    // Copy only the data segments; the holes between them stay holes, and the final size is set
    // explicitly so that a trailing hole keeps its length.
    off_t offset = 0;
    while (offset < info.st_size) {
        const off_t data = ::lseek(in, offset, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole remains
            return copyRange(in, out, offset, -1, sourcePath, targetPath);
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            return FileError::system(errno, sourcePath);
        if (FileError error = copyRange(in, out, data, hole, sourcePath, targetPath))
            return error;
        offset = hole;
    }
    if (::ftruncate(out, info.st_size) != 0)
        return FileError::system(errno, targetPath);
    return {};
}

// Copies [from, to) of in to the same offsets of out; to < 0 means up to the end of the file.
FileError DataCopier::copyRange(int in, int out, off_t from, off_t to, const QByteArray &sourcePath,
                                const QByteArray &targetPath)
{
    off_t offset = from;
    while (to < 0 || offset < to) {
        if (cancelled())
            return FileError::cancelled();
        const size_t wanted = to < 0 ? chunkSize : size_t(std::min<off_t>(chunkSize, to - offset));
        loff_t inOffset = offset, outOffset = offset;
        const ssize_t copied = ::copy_file_range(in, &inOffset, out, &outOffset, wanted, 0);
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            if (rangeCopyUnavailable(errno))
                return copyRangeByReadWrite(in, out, offset, to, sourcePath, targetPath);
            return FileError::system(errno, errno == ENOSPC || errno == EDQUOT ? targetPath : sourcePath);
        }
        if (copied == 0)
            break; // end of the source
        offset += copied;
    }
    return {};
}

FileError DataCopier::copyRangeByReadWrite(int in, int out, off_t offset, off_t to,
                                           const QByteArray &sourcePath, const QByteArray &targetPath)
{
    // A buffer of this copy's own that no other thread uses meanwhile, given back when done.
    std::vector<char> buffer;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_buffers.empty()) {
            buffer = std::move(m_buffers.back());
            m_buffers.pop_back();
        }
    }
    buffer.resize(chunkSize);
    struct Return
    {
        DataCopier *copier;
        std::vector<char> &buffer;
        ~Return()
        {
            const std::lock_guard lock(copier->m_mutex);
            copier->m_buffers.push_back(std::move(buffer));
        }
    } giveBack{this, buffer};
    while (to < 0 || offset < to) {
        if (cancelled())
            return FileError::cancelled();
        const size_t wanted = to < 0 ? chunkSize : size_t(std::min<off_t>(chunkSize, to - offset));
        const ssize_t got = ::pread(in, buffer.data(), wanted, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return FileError::system(errno, sourcePath);
        }
        if (got == 0)
            break;
        ssize_t written = 0;
        while (written < got) {
            const ssize_t n = ::pwrite(out, buffer.data() + written, size_t(got - written), offset + written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) // a write that writes nothing is a full disk, never a success
                return FileError::system(n < 0 ? errno : ENOSPC, targetPath);
            written += n;
        }
        offset += got;
    }
    return {};
}

FileError DataCopier::applyAttributes(int out, const struct stat &info, const QByteArray &targetPath, int in)
{
    if (const int error = setOwnItemTimes(out, nullptr, info))
        return FileError::system(error, targetPath);
    const QList<QByteArray> names = attributeNames(in);
    if (FileError error = copyExtendedAttributes(in, out, names, targetPath))
        return error;
    return applyModeAndAccessLists(out, info, targetPath, in, names);
}

// The mode, then the source's ACLs, as cp -a carries them: an ACL the source lacks is removed
// from the copy (a folder's default ACL hands its entries to everything created inside). A
// destination without ACL support keeps the mode with the group bits narrowed.
FileError DataCopier::applyModeAndAccessLists(int out, const struct stat &info, const QByteArray &targetPath, int in,
                                              const QList<QByteArray> &names)
{
    QByteArray accessList;
    int error = 0;
    const bool hasAccessList = names.contains(accessListAttribute)
                            && readAttribute(in, accessListAttribute, &accessList, &error);
    if (error)
        return FileError::system(error, targetPath);
    mode_t mode = keptMode(info);
    if (hasAccessList)
        mode = (mode & ~mode_t(S_IRWXG)) | owningGroupBits(accessList, mode & S_IRWXG);
    if (const int error = setOwnItemMode(out, mode))
        return FileError::system(error, targetPath);

    const auto carry = [&](const char *name, bool present, const QByteArray &value) -> FileError {
        if (!present && !m_createdItemsInherit)
            return {}; // nothing to remove
        const int result = present ? ::fsetxattr(out, name, value.constData(), size_t(value.size()), 0)
                                   : ::fremovexattr(out, name);
        if (result == 0 || unsupportedAttributes(errno) || (!present && errno == ENODATA))
            return {};
        return FileError::system(errno, targetPath);
    };
    if (FileError failure = carry(accessListAttribute, hasAccessList, accessList))
        return failure;
    if (!S_ISDIR(info.st_mode))
        return {};
    QByteArray defaultList;
    const bool hasDefaultList = names.contains(defaultListAttribute)
                             && readAttribute(in, defaultListAttribute, &defaultList, &error);
    if (error)
        return FileError::system(error, targetPath);
    return carry(defaultListAttribute, hasDefaultList, defaultList);
}

// Copies the user.* attributes (tags live there). Other name spaces belong to the system or
// need privileges and are not the user's data (the ACLs are carried with the mode). A
// destination file system without user attributes cannot keep them; that is not a failure of
// the copy.
FileError DataCopier::copyExtendedAttributes(int in, int out, const QList<QByteArray> &names,
                                             const QByteArray &targetPath)
{
    if (m_destinationLacksAttributes)
        return {};
    QByteArray value;
    for (const QByteArray &name : names) {
        if (!name.startsWith("user."))
            continue;
        ssize_t size = ::fgetxattr(in, name.constData(), nullptr, 0);
        if (size < 0)
            continue; // removed meanwhile
        value.resize(size);
        size = size ? ::fgetxattr(in, name.constData(), value.data(), size_t(value.size())) : 0;
        if (size < 0)
            continue;
        if (::fsetxattr(out, name.constData(), value.constData(), size_t(size), 0) != 0) {
            if (unsupportedAttributes(errno)) {
                m_destinationLacksAttributes = true;
                return {};
            }
            return FileError::system(errno, targetPath);
        }
    }
    return {};
}

FileError DataCopier::copyLink(const Place &from, const struct stat &info, const Place &to,
                               bool topLevel)
{
    QByteArray target(qsizetype(info.st_size > 0 ? info.st_size + 1 : 256), '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(from.dirFd, from.name, target.data(), size_t(target.size()));
        if (length < 0)
            return errno == ENOENT ? FileError::noSuchFile(from.path)
                 : errno == EINVAL ? FileError::changed(from.path)
                                   : FileError::system(errno, from.path);
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        if (target.size() > 1024 * 1024)
            return FileError::system(ENAMETOOLONG, from.path);
        target.resize(target.size() * 2);
    }
    if (::symlinkat(target.constData(), to.dirFd, to.name) != 0)
        return FileError::system(errno, to.path);
    if (topLevel)
        m_createdDestination = true;
    if (const int error = setOwnItemTimes(to.dirFd, to.name, info))
        return FileError::system(error, to.path);
    record(info);
    return {};
}

FileError DataCopier::copyFolder(const Place &from, const struct stat &info, const Place &to,
                                 bool topLevel, const FolderPtr &parent)
{
    // Folders waiting for their last files hold their descriptors: past the limit, the walk
    // lets the workers catch up first.
    while (m_openFolders.load() - m_walkDepth > waitingFolderLimit && m_workers->waitForOne()) {
    }
    auto folder = std::make_shared<Folder>(&m_openFolders, parent);
    folder->source = UniqueFd(::openat(from.dirFd, from.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder->source.isValid())
        return errno == ENOENT ? FileError::noSuchFile(from.path)
             : errno == ELOOP || errno == ENOTDIR ? FileError::changed(from.path)
                                                  : FileError::system(errno, from.path);
    if (::fstat(folder->source.get(), &folder->opened) != 0)
        return FileError::system(errno, from.path);
    if (!sameFile(folder->opened, info))
        return FileError::changed(from.path);

    if (::mkdirat(to.dirFd, to.name, S_IRWXU) != 0)
        return FileError::system(errno, to.path);
    if (topLevel)
        m_createdDestination = true;
    folder->target = UniqueFd(::openat(to.dirFd, to.name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder->target.isValid())
        return FileError::system(errno, to.path);
    if (topLevel) {
        struct stat created;
        if (::fstat(folder->target.get(), &created) != 0)
            return FileError::system(errno, to.path);
        m_topFolder = {created.st_dev, created.st_ino};
        // Recorded with its source before its first entry. A record that cannot be written is
        // reported and the copy goes on, as it did before records were kept.
        WorkingItemRecord contents;
        contents.copiedFrom = from.path;
        // A record held past the copy's end is a move's, whose source goes only after it.
        contents.copyIsMove = m_options.holdDestinationRecord;
        m_destinationClaim = PartialFiles::claim(UniqueFd(::fcntl(folder->target.get(), F_DUPFD_CLOEXEC, 0)), to.path,
                                                 contents);
    }
    folder->targetPath = to.path;

    if (parent)
        ++parent->pending; // complete only once this one is
    ++m_walkDepth;
    const FileError error = copyFolderEntries(folder, from, to);
    --m_walkDepth;
    if (error)
        return error;
    // Only once every entry is in, so that the copied folder keeps the source's modification
    // time and a read-only folder is opened up only after its entries are in.
    folder->finishStep = ++m_step;
    finishStep(folder);
    return {};
}

// The folder's files, links and special files in the order of its listing, then its subfolders
// in that order: so the files of a folder are all handed to the workers before the walk goes
// down, and a large file listed after a few subfolders does not wait for everything in them.
FileError DataCopier::copyFolderEntries(const FolderPtr &folder, const Place &from, const Place &to)
{
    const int sourceFd = folder->source.get();
    const int targetFd = folder->target.get();
    const int listingFd = ::fcntl(sourceFd, F_DUPFD_CLOEXEC, 0);
    if (listingFd < 0)
        return FileError::system(errno, from.path);
    DIR *listing = ::fdopendir(listingFd);
    if (!listing) {
        const int error = errno;
        ::close(listingFd);
        return FileError::system(error, from.path);
    }
    struct DirCloser
    {
        DIR *dir;
        ~DirCloser()
        {
            if (dir)
                ::closedir(dir);
        }
    } closer{listing};

    struct Subfolder
    {
        QByteArray name;
        struct stat info;
    };
    std::vector<Subfolder> subfolders;
    for (;;) {
        errno = 0;
        const struct dirent *entry = ::readdir(listing);
        if (!entry) {
            if (errno != 0)
                return FileError::system(errno, from.path);
            break;
        }
        const char *name = entry->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        if (failedBefore(noFailure))
            return {}; // a file handed over failed: that failure is the copy's, and it ends here
        if (cancelled())
            return FileError::cancelled();
        const quint64 step = ++m_step;
        struct stat info;
        const QByteArray entryPath = childPath(from.path, name);
        if (::fstatat(sourceFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return FileError::changed(entryPath);
            return FileError::system(errno, entryPath);
        }
        // The copy's own top folder showing up inside the source would mean copying into
        // itself; the entry point refuses that, this guards against a folder moved in meanwhile.
        if (FileId{info.st_dev, info.st_ino} == m_topFolder)
            return FileError::intoItself(entryPath);
        if (S_ISDIR(info.st_mode)) {
            subfolders.push_back({name, info});
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            // Its name in this folder the copy made is free but for a racing writer, which the
            // no-replace link refuses: the file can be copied beside the next ones.
            ++folder->pending;
            m_workers->submit([this, folder, file = FolderFile{name, info, entryPath, childPath(to.path, name), step}] {
                copyFolderFile(folder, file);
            });
            continue;
        }
        const Place childFrom{sourceFd, name, entryPath};
        const Place childTo{targetFd, name, childPath(to.path, name)};
        FileError error = copyEntry(childFrom, info, childTo, false, folder);
        if (error.kind() == FileError::Kind::specialFile) {
            m_refused.push_back({entryPath, childTo.path, error});
            record(info, true);
            continue;
        }
        if (error)
            return error;
    }
    ::closedir(std::exchange(closer.dir, nullptr)); // not held open while the walk goes down

    for (const Subfolder &subfolder : subfolders) {
        if (failedBefore(noFailure))
            return {};
        ++m_step;
        const Place childFrom{sourceFd, subfolder.name.constData(), childPath(from.path, subfolder.name.constData())};
        const Place childTo{targetFd, subfolder.name.constData(), childPath(to.path, subfolder.name.constData())};
        if (FileError error = copyEntry(childFrom, subfolder.info, childTo, false, folder))
            return error;
    }
    return {};
}

void DataCopier::copyFolderFile(const FolderPtr &folder, const FolderFile &file)
{
    // Not started after an earlier entry failed, as a copy entry by entry would not have.
    if (!failedBefore(file.step)) {
        const Place from{folder->source.get(), file.name.constData(), file.sourcePath};
        const Place to{folder->target.get(), file.name.constData(), file.targetPath};
        const FileError error = cancelled() ? FileError::cancelled() : copyFile(from, file.info, to, false);
        if (error)
            fail(file.step, error);
    }
    finishStep(folder);
}

// One of the folder's pending steps is complete; after the last, the folder is.
void DataCopier::finishStep(const FolderPtr &folder)
{
    if (folder->pending.fetch_sub(1, std::memory_order_acq_rel) == 1)
        finishFolder(folder);
}

void DataCopier::finishFolder(const FolderPtr &folder)
{
    if (failedBefore(folder->finishStep))
        return; // an entry inside failed (or one before it): the folder stays as it is
    FileError error = applyAttributes(folder->target.get(), folder->opened, folder->targetPath, folder->source.get());
    if (!error && folder->target.close() != 0)
        error = FileError::system(errno, folder->targetPath);
    if (error) {
        fail(folder->finishStep, error);
        return;
    }
    record(folder->opened);
    if (folder->parent)
        finishStep(folder->parent);
}

void DataCopier::fail(quint64 step, const FileError &error)
{
    const std::lock_guard lock(m_mutex);
    if (step >= m_failedStep.load(std::memory_order_relaxed))
        return;
    m_failure = error;
    m_failedStep.store(step, std::memory_order_release);
}

void DataCopier::record(const struct stat &info, bool refused)
{
    if (!m_options.recordCopiedEntries)
        return;
    const std::lock_guard lock(m_mutex);
    m_copied[FileId{info.st_dev, info.st_ino}] = EntryStamp{info.st_mtim, info.st_size, refused};
}
