#include "fileops/PartialFiles.h"

#include "fileops/BackgroundRunner.h"
#include "fileops/FinishedCopy.h"
#include "fileops/ProvenFolderContents.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "fileops/WorkingItemRecords.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/TemporaryName.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

enum class LeftoverLock { Taken, Held, Unavailable };

LeftoverLock lockLeftover(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LeftoverLock::Taken;
        if (errno == EWOULDBLOCK)
            return LeftoverLock::Held;
        if (errno != EINTR)
            return LeftoverLock::Unavailable;
    }
}

void lockForWriting(int fd)
{
    // Where the file system has no locks the item is simply not locked; its record still tells.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Whether fd, opened from name in dirFd, is still what the name holds.
bool isStillNamed(int dirFd, const char *name, const struct stat &opened)
{
    struct stat named;
    return ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
           && named.st_ino == opened.st_ino;
}

// Whether the file system of fd keeps its files on a disk of this machine, which no other machine
// writes, so that a lock on it is seen by every writer. Known local types only: a network or
// user-space file system, or one not known, is not.
bool isOnLocalDisk(int fd)
{
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case 0x2011BAB0UL: // exfat
    case 0x5346544EUL: // ntfs
    case 0x7366746EUL: // ntfs3
    case 0x2FC12FC1UL: // zfs
    case 0xCA451A4EUL: // bcachefs
    case OVERLAYFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case 0x3153464AUL: // jfs
    case 0x482BUL: // hfsplus
    case NILFS_SUPER_MAGIC:
    case UDF_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Whether the writer a record names is known to be gone; the item is locked here when it can be.
bool writerIsGone(const ProcessIdentity &writer, int fd)
{
    // Another machine's processes cannot be seen from here, and its locks may not be either.
    if (!writer.isOnThisMachine())
        return false;
    const LeftoverLock lock = lockLeftover(fd);
    if (lock == LeftoverLock::Held)
        return false;
    if (writer.isOnThisBoot())
        return writer.stateOnThisBoot() == ProcessIdentity::State::Ended;
    // An earlier boot: every process of it has ended, but a clone of this machine sharing the
    // folder would carry the same identity. Only an unlocked item on a disk of this machine is
    // certainly nobody's.
    return lock == LeftoverLock::Taken && isOnLocalDisk(fd);
}

// The record in records that proves the item opened from name (as fd) to be ours.
const WorkingItemRecords::Entry *proofFor(const std::vector<WorkingItemRecords::Entry> &records, const QByteArray &name,
                                          bool isTemporary, int fd, const struct stat &opened)
{
    if (isTemporary) {
        const QByteArray token = TemporaryName::tokenOf(name);
        for (const WorkingItemRecords::Entry &entry : records)
            if (!entry.record.isItem() && entry.record.temporariesToken == token)
                return &entry;
        return nullptr;
    }
    for (const WorkingItemRecords::Entry &entry : records) {
        const WorkingItemRecord &record = entry.record;
        if (!record.isItem() || record.device != opened.st_dev || record.inode != opened.st_ino
            || FilePath::lastComponent(record.path) != name || !record.matchesItem(fd))
            continue;
        // Where it was made, not an item of that name moved elsewhere.
        struct stat recorded;
        if (::lstat(record.path.constData(), &recorded) == 0 && recorded.st_dev == opened.st_dev
            && recorded.st_ino == opened.st_ino)
            return &entry;
    }
    return nullptr;
}

WorkingItemRecord recordOfThisProcess()
{
    WorkingItemRecord record;
    record.writer = ProcessIdentity::current();
    return record;
}

} // namespace

namespace {

std::shared_ptr<WorkingItemClaim> claimWithContents(UniqueFd fd, const QByteArray &path, const WorkingItemRecord &contents)
{
    lockForWriting(fd.get());
    WorkingItemRecord record = recordOfThisProcess();
    record.sourceArchive = contents.sourceArchive;
    record.scratchArchiveName = contents.scratchArchiveName;
    record.scratchFirstMember = contents.scratchFirstMember;
    record.scratchFileExpected = contents.scratchFileExpected;
    record.copiedFrom = contents.copiedFrom;
    record.copyIsMove = contents.copyIsMove;
    if (!record.describeItem(fd.get()))
        return nullptr;
    record.path = FilePath::absolute(path);
    QByteArray recordPath = WorkingItemRecords::write(record);
    return std::make_shared<WorkingItemClaim>(std::move(fd), std::move(recordPath), record);
}

} // namespace

std::shared_ptr<WorkingItemClaim> PartialFiles::claim(UniqueFd fd, const QByteArray &path,
                                                       const WorkingItemRecord &contents)
{
    return claimWithContents(std::move(fd), path, contents);
}

std::shared_ptr<WorkingItemClaim> PartialFiles::claimFolder(const QByteArray &path, const WorkingItemRecord &contents)
{
    UniqueFd fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.isValid())
        return nullptr;
    return claimWithContents(std::move(fd), path, contents);
}

void PartialFiles::recordTemporaries()
{
    static const WorkingItemClaim temporaries = [] {
        WorkingItemRecord record = recordOfThisProcess();
        record.temporariesToken = TemporaryName::processToken();
        return WorkingItemClaim(UniqueFd(), WorkingItemRecords::write(record), record);
    }();
}

void PartialFiles::lockTemporary(int fd)
{
    lockForWriting(fd);
}

namespace {

enum class WorkingItemKind { folder, file, temporary };

// One line for each folder a sweep looked at: counts only, never a name (they are the person's).
void logSweep(const QString &what, qint64 removed, qint64 kept)
{
    Log::warning(QStringLiteral("WorkingItems"), what,
                 {{QStringLiteral("removed"), removed}, {QStringLiteral("kept"), kept}});
}

// A killed copy's folder that holds every entry of its source is a finished copy, whoever
// finished it: it stays as it is, opened up as the copy would have at its end, and its record
// goes. Kept too while that cannot be told yet (the sweep stopped, the source not there), with
// its record. Whether the folder is kept. A move's copy is not kept for being complete: its
// source is whole, the move did not happen.
bool keepsFinishedCopy(int folderFd, const WorkingItemRecord &record, const QByteArray &recordPath,
                       const PartialFiles::StopCheck &stopped)
{
    if (record.copiedFrom.isEmpty() || record.copyIsMove)
        return false;
    qint64 entries = 0;
    switch (FinishedCopy::check(folderFd, record.copiedFrom, stopped, &entries)) {
    case FinishedCopy::Verdict::incomplete:
        return false;
    case FinishedCopy::Verdict::undecided:
        return !ProvenFolderContents::canProveNow(record) || (stopped && stopped());
    case FinishedCopy::Verdict::complete:
        break;
    }
    if (!FinishedCopy::openUp(folderFd, record.copiedFrom))
        Log::warning(QStringLiteral("WorkingItems"), QStringLiteral("Cannot give a finished copy its source's mode"),
                     {{QStringLiteral("errno"), errno}});
    logSweep(QStringLiteral("A killed copy's folder is complete"), 0, entries + 1);
    WorkingItemRecords::drop(recordPath);
    return true;
}

// Removes name in dirFd, an item of the kind given, when a record proves it a working item of
// ours whose writer is gone (see PartialFiles::removeIfAbandoned); whether it went.
bool removeRecordedItem(int dirFd, const char *name, WorkingItemKind kind, const PartialFiles::StopCheck &stopped)
{
    const QByteArray entry(name);
    const bool isFolder = kind == WorkingItemKind::folder;
    const bool isTemporary = kind == WorkingItemKind::temporary;
    if (isTemporary && TemporaryName::tokenOf(entry) == TemporaryName::processToken())
        return false; // a copy of this process is writing it
    // Never blocks: a name that became a FIFO is opened without waiting and then refused.
    UniqueFd fd(::openat(dirFd, name,
                         O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (isFolder ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY)));
    if (!fd.isValid())
        return false;
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0 || opened.st_uid != ::geteuid())
        return false;
    if (isFolder ? !S_ISDIR(opened.st_mode) : (!S_ISREG(opened.st_mode) || opened.st_nlink != 1))
        return false;
    const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
    const WorkingItemRecords::Entry *proof = proofFor(*records, entry, isTemporary, fd.get(), opened);
    if (!proof || !writerIsGone(proof->record.writer, fd.get()) || !isStillNamed(dirFd, name, opened))
        return false;
    const QByteArray recordPath = WorkingItemRecords::folder() + '/' + proof->fileName;
    if (isFolder) {
        // Another sweep proving the same folder holds its lock (writerIsGone): one at a time.
        if (keepsFinishedCopy(fd.get(), proof->record, recordPath, stopped))
            return false;
        // Only what the record proves ours goes, then the folder once empty; what stays is the
        // person's, and so is the folder that holds it: its record goes either way, unless the
        // sweep was stopped before it had looked at everything or what proves the contents (a
        // copy's source) cannot be read now.
        qint64 entriesRemoved = 0;
        const bool removed = ProvenFolderContents::removeFrom(fd.get(), proof->record, stopped, &entriesRemoved)
                             && isStillNamed(dirFd, name, opened) && ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0;
        const bool wasStopped = stopped && stopped();
        if (wasStopped) // the rest is left for the next start, as it is: nothing more is walked now
            Log::warning(QStringLiteral("WorkingItems"), QStringLiteral("A killed writer's folder swept in part"),
                         {{QStringLiteral("removed"), entriesRemoved}});
        else
            logSweep(QStringLiteral("A killed writer's folder swept"), entriesRemoved + (removed ? 1 : 0),
                     removed ? 0 : ProvenFolderContents::entriesBelow(fd.get()) + 1);
        if (removed || (!wasStopped && ProvenFolderContents::canProveNow(proof->record)))
            WorkingItemRecords::drop(recordPath);
        return removed;
    }
    const bool removed = ::unlinkat(dirFd, name, 0) == 0;
    if (removed && proof->record.isItem())
        WorkingItemRecords::drop(recordPath);
    return removed;
}

// The name in dirFd (opened as described by folder) of the item a record names, when it is there.
std::optional<QByteArray> recordedNameIn(int dirFd, const struct stat &folder, const WorkingItemRecord &record)
{
    if (!record.isItem() || record.device != folder.st_dev)
        return std::nullopt;
    const QByteArray name = FilePath::lastComponent(record.path);
    struct stat named;
    if (name.isEmpty() || ::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || named.st_dev != record.device || named.st_ino != record.inode)
        return std::nullopt;
    return name;
}

// The same for the folder a copy record names.
std::optional<QByteArray> copyFolderNameIn(int dirFd, const struct stat &folder, const WorkingItemRecord &record)
{
    if (record.copiedFrom.isEmpty())
        return std::nullopt;
    return recordedNameIn(dirFd, folder, record);
}

// The same for the working folder of an archive command (an extraction's, a compression's
// scratch folder) a record names.
std::optional<QByteArray> workingFolderNameIn(int dirFd, const struct stat &folder, const WorkingItemRecord &record)
{
    if (!record.copiedFrom.isEmpty() || !ArchiveWorkingName::isWorkingFolder(FilePath::lastComponent(record.path)))
        return std::nullopt;
    return recordedNameIn(dirFd, folder, record);
}

// The same for either: a record names one or the other.
std::optional<QByteArray> recordedFolderNameIn(int dirFd, const struct stat &folder, const WorkingItemRecord &record)
{
    if (std::optional<QByteArray> name = copyFolderNameIn(dirFd, folder, record))
        return name;
    return workingFolderNameIn(dirFd, folder, record);
}

// Asked by every proof of a folder, which reads its files whole: the process ends without
// waiting for it.
bool sweepsHaveEnded()
{
    return WorkingItemRecords::shared().sweepsEnded();
}

} // namespace

bool PartialFiles::removeIfAbandoned(int dirFd, const char *name)
{
    const QByteArray entry(name);
    if (ArchiveWorkingName::isWorkingFolder(entry))
        return removeRecordedItem(dirFd, name, WorkingItemKind::folder, sweepsHaveEnded);
    if (TemporaryName::isPartialFile(entry))
        return removeRecordedItem(dirFd, name, WorkingItemKind::temporary, {});
    if (ArchiveWorkingName::isPartialArchive(entry))
        return removeRecordedItem(dirFd, name, WorkingItemKind::file, {});
    return false;
}

namespace {

using RecordedFolderName = std::optional<QByteArray> (*)(int, const struct stat &, const WorkingItemRecord &);

bool holdsRecordedFolder(int dirFd)
{
    struct stat folder;
    if (::fstat(dirFd, &folder) != 0)
        return false;
    const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
    return std::ranges::any_of(*records, [&](const WorkingItemRecords::Entry &entry) {
        return recordedFolderNameIn(dirFd, folder, entry.record).has_value();
    });
}

// Each folder in dirFd that nameIn finds a record for, as far as its record proves it a killed
// writer's.
void removeRecordedFoldersIn(int dirFd, RecordedFolderName nameIn)
{
    struct stat folder;
    if (::fstat(dirFd, &folder) != 0)
        return;
    const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
    for (const WorkingItemRecords::Entry &entry : *records)
        if (const std::optional<QByteArray> name = nameIn(dirFd, folder, entry.record))
            removeRecordedItem(dirFd, name->constData(), WorkingItemKind::folder, sweepsHaveEnded);
}

} // namespace

void PartialFiles::removeAbandonedCopiesIn(int dirFd)
{
    removeRecordedFoldersIn(dirFd, copyFolderNameIn);
}

void PartialFiles::removeAbandonedFoldersLater(int dirFd)
{
    if (!holdsRecordedFolder(dirFd))
        return;
    // The folder itself, whatever its path is by then.
    const auto folder = std::make_shared<UniqueFd>(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    if (!folder->isValid())
        return;
    BackgroundRunner::pool().run([folder] { removeRecordedFoldersIn(folder->get(), recordedFolderNameIn); }, [] {});
}

void PartialFiles::removeAbandonedCopies(const StopCheck &stop)
{
    const StopCheck stopped = [&stop] { return WorkingItemRecords::shared().sweepsEnded() || (stop && stop()); };
    const WorkingItemRecords::Snapshot records = WorkingItemRecords::shared().current();
    for (const WorkingItemRecords::Entry &entry : *records) {
        if (stopped())
            return;
        if (!entry.record.isItem() || entry.record.copiedFrom.isEmpty())
            continue;
        const UniqueFd parent(::open(FilePath::parent(entry.record.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat folder;
        if (!parent.isValid() || ::fstat(parent.get(), &folder) != 0)
            continue; // not there now (a volume not mounted): the listing of its folder sees to it later
        if (const std::optional<QByteArray> name = copyFolderNameIn(parent.get(), folder, entry.record))
            removeRecordedItem(parent.get(), name->constData(), WorkingItemKind::folder, stopped);
    }
}

void PartialFiles::removeAbandonedIn(const QByteArray &folder)
{
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr;
    if (!dir) {
        if (dirFd >= 0)
            ::close(dirFd);
        return;
    }
    removeAbandonedCopiesIn(dirFd);
    while (const dirent *entry = ::readdir(dir))
        removeIfAbandoned(dirFd, entry->d_name);
    ::closedir(dir);
}
