#include "fileops/WorkingItemRecords.h"

#include "fileops/UniqueFd.h"
#include "platform/DescriptorWriter.h"
#include "platform/FilePath.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>
#include <cerrno>
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char recordSuffix[] = ".record";

bool sameTimes(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Whether the folder's last change lies so close to now that another could follow with the same
// times.
bool changedJustNow(const struct stat &info)
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return info.st_mtim.tv_sec + 2 >= now.tv_sec || info.st_ctim.tv_sec + 2 >= now.tv_sec;
}

// A home on a file system that keeps no Unix permissions (vfat through FUSE) refuses the change
// of mode with one of these: the folder then has what the volume gives it, and being the user's
// own is what still counts.
bool keepsNoUnixPermissions(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

bool ensurePrivateFolder(const QByteArray &path)
{
    if (!QDir().mkpath(QFile::decodeName(path)))
        return false;
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
           && (::chmod(path.constData(), 0700) == 0 || keepsNoUnixPermissions(errno));
}

} // namespace

WorkingItemRecords &WorkingItemRecords::shared()
{
    static WorkingItemRecords records;
    return records;
}

QByteArray WorkingItemRecords::folder()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
           + "/Vellumarch/Working Items";
}

QByteArray WorkingItemRecords::write(const WorkingItemRecord &record)
{
    const QByteArray where = folder();
    if (!ensurePrivateFolder(where)) {
        Log::warning(QStringLiteral("WorkingItems"), QStringLiteral("Cannot make the records folder"));
        return {};
    }
    const QByteArray path = where + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + recordSuffix;
    return putInPlace(record, path, RENAME_NOREPLACE) ? path : QByteArray();
}

bool WorkingItemRecords::rewrite(const QByteArray &path, const WorkingItemRecord &record)
{
    return !path.isEmpty() && path.endsWith(recordSuffix) && putInPlace(record, path, 0);
}

bool WorkingItemRecords::putInPlace(const WorkingItemRecord &record, const QByteArray &path, unsigned int renameFlags)
{
    const QByteArray unfinished = path.chopped(qsizetype(sizeof recordSuffix - 1)) + ".unfinished";
    // Complete or not at all: a reader never meets half a record, since it reads only names
    // ending in the record suffix, and a record written again takes the place of the old one in
    // one step. No sync to disk: a record a crash left torn or lost proves nothing, so its item
    // simply stays.
    const QByteArray text = record.encode();
    const int fd = ::open(unfinished.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0 && DescriptorWriter::writeAll(fd, text);
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (!written || ::renameat2(AT_FDCWD, unfinished.constData(), AT_FDCWD, path.constData(), renameFlags) != 0) {
        Log::warning(QStringLiteral("WorkingItems"), QStringLiteral("Cannot write a record"),
                     {{QStringLiteral("errno"), errno}});
        if (fd >= 0)
            ::unlink(unfinished.constData());
        return false;
    }
    return true;
}

bool WorkingItemRecords::drop(const QByteArray &path)
{
    if (path.isEmpty() || ::unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    const int error = errno;
    Log::warning(QStringLiteral("WorkingItems"), QStringLiteral("Cannot remove a record"),
                 {{QStringLiteral("errno"), error}});
    errno = error;
    return false;
}

bool WorkingItemRecords::sweepsEnded() const
{
    if (m_sweepsEnded)
        return true;
    std::shared_ptr<const std::function<bool()>> hook;
    {
        const std::lock_guard lock(m_sweepMutex);
        hook = m_sweepStopHook;
    }
    return hook && (*hook)();
}

void WorkingItemRecords::setSweepStopHook(std::function<bool()> hook)
{
    const std::lock_guard lock(m_sweepMutex);
    m_sweepStopHook = hook ? std::make_shared<const std::function<bool()>>(std::move(hook)) : nullptr;
}

WorkingItemRecords::Snapshot WorkingItemRecords::current()
{
    const QByteArray where = folder();
    struct stat info {};
    const bool exists = ::stat(where.constData(), &info) == 0;
    const std::lock_guard lock(m_mutex);
    if (m_snapshot && where == m_folder && !m_mayBeStale && exists && sameTimes(info, m_folderInfo))
        return m_snapshot;
    m_folder = where;
    m_folderInfo = info;
    m_mayBeStale = !exists || changedJustNow(info);
    m_snapshot = exists ? readAll(where) : std::make_shared<const std::vector<Entry>>();
    return m_snapshot;
}

WorkingItemRecords::Snapshot WorkingItemRecords::readAll(const QByteArray &where) const
{
    auto entries = std::make_shared<std::vector<Entry>>();
    const int folderFd = ::open(where.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *dir = folderFd >= 0 ? ::fdopendir(folderFd) : nullptr;
    if (!dir) {
        if (folderFd >= 0)
            ::close(folderFd);
        return entries;
    }
    struct stat folderInfo {};
    // A folder that is not this user's own proves nothing.
    if (::fstat(folderFd, &folderInfo) != 0 || folderInfo.st_uid != ::geteuid()) {
        ::closedir(dir);
        return entries;
    }
    int seen = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.endsWith(recordSuffix))
            continue;
        if (++seen > maximumRecords)
            break;
        std::optional<WorkingItemRecord> record = readRecord(folderFd, entry->d_name);
        if (!record)
            continue;
        struct stat written {};
        if (::fstatat(folderFd, entry->d_name, &written, AT_SYMLINK_NOFOLLOW) == 0
            && isObsolete(*record, written.st_mtim)) {
            ::unlinkat(folderFd, entry->d_name, 0);
            continue;
        }
        entries->push_back({name, std::move(*record)});
    }
    ::closedir(dir);
    return entries;
}

std::optional<WorkingItemRecord> WorkingItemRecords::readRecord(int folderFd, const char *name)
{
    UniqueFd fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.isValid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || info.st_size > WorkingItemRecord::maximumSize)
        return std::nullopt;
    // One byte more than a record may have, so that a file that grew meanwhile is refused too.
    QByteArray text(WorkingItemRecord::maximumSize + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + filled, size_t(text.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    text.truncate(filled);
    return WorkingItemRecord::decode(text);
}

bool WorkingItemRecords::isObsolete(const WorkingItemRecord &record, const struct timespec &written)
{
    const ProcessIdentity &writer = record.writer;
    if (!writer.isOnThisMachine())
        return false; // another machine's: only it can tell whether its writer still runs
    if (writer.isOnThisBoot() && writer.stateOnThisBoot() != ProcessIdentity::State::Ended)
        return false;
    if (!record.isItem()) {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return written.tv_sec + temporariesRecordLifetime < now.tv_sec;
    }
    // A record that cannot tell its item from a later one made at the same place proves nothing
    // (a file system that keeps neither birth times nor inode generations): the item stays.
    if (!record.itemIdentity().tellsReuseApart())
        return true;
    // What is at the path now, when it is not the recorded item (another inode, or the same
    // inode made anew), is a later item: the record's own is gone.
    const UniqueFd item(::open(record.path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (item.isValid()) {
        const std::optional<WorkingItemRecord::FileIdentity> now = WorkingItemRecord::FileIdentity::of(item.get());
        return now && *now != record.itemIdentity();
    }
    return (errno == ENOENT || errno == ENOTDIR) && isVolumeThere(record.path, record.device);
}

bool WorkingItemRecords::isVolumeThere(const QByteArray &path, dev_t device)
{
    // The nearest folder above the item that is there: on the item's volume, the item is gone
    // from it; on another (the mount point of a volume not mounted now, or a folder above it),
    // the volume is away and its items may be back with it.
    for (QByteArray folder = FilePath::parent(path);; folder = FilePath::parent(folder)) {
        struct stat info {};
        if (::stat(folder.constData(), &info) == 0)
            return info.st_dev == device;
        if ((errno != ENOENT && errno != ENOTDIR) || folder == "/" || folder == ".")
            return false;
    }
}
