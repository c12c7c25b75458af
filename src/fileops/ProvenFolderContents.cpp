#include "fileops/ProvenFolderContents.h"

#include "archive/ZipDirectoryReader.h"
#include "archive/ZipEntryStreamer.h"
#include "archive/ZipExtractionCheck.h"
#include "fileops/FolderEntryNames.h"
#include "fileops/PartialFiles.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemRecord.h"
#include "platform/Log.h"
#include "platform/TemporaryName.h"

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// A directory larger than this is not read: its leftover stays whole.
constexpr qint64 maximumDirectorySize = 64 * 1024 * 1024;
// A file's bytes are read for a proof in pieces of this size.
constexpr qint64 readChunk = 256 * 1024;
// What every file the zip tool writes starts with: a local header.
constexpr char zipSignature[] = "PK\x03\x04";

struct Members
{
    UniqueFd archive; // open while the members are compared with it
    std::vector<std::pair<QByteArray, ZipEntry>> files; // path below the folder, its entry
    QSet<QByteArray> folders;
};

void addMemberFolder(QByteArray folder, QSet<QByteArray> &folders)
{
    while (!folder.isEmpty() && !folders.contains(folder)) {
        folders.insert(folder);
        const qsizetype slash = folder.lastIndexOf('/');
        folder = slash < 0 ? QByteArray() : folder.left(slash);
    }
}

QByteArray memberParent(const QByteArray &relative)
{
    const qsizetype slash = relative.lastIndexOf('/');
    return slash < 0 ? QByteArray() : relative.left(slash);
}

QByteArray memberName(const QByteArray &relative)
{
    return relative.mid(relative.lastIndexOf('/') + 1);
}

// The members of the archive, while it is the one described; none when it is gone, changed,
// beyond the classic format or its directory is too large or cannot be read whole.
std::optional<Members> archiveMembers(const WorkingItemRecord::SourceArchive &archive)
{
    // As the extraction opened it (a link is followed): which file it is decides, not its name.
    UniqueFd fd(::open(archive.path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid())
        return std::nullopt;
    const std::optional<WorkingItemRecord::SourceArchive> now = WorkingItemRecord::describeArchive(fd.get(), archive.path);
    if (!now || *now != archive)
        return std::nullopt;
    ArchiveError error;
    const std::optional<ZipEndRecord> end = ZipDirectoryReader::findEndOfCentralDirectory(fd.get(), error);
    if (!end || end->beyondClassicFormat || end->directorySize > maximumDirectorySize)
        return std::nullopt;
    const std::optional<ZipDirectory> directory = ZipDirectoryReader::readCentralDirectory(fd.get(), error);
    if (!directory || !directory->complete)
        return std::nullopt;
    Members members;
    for (const ZipEntry &entry : directory->entries) {
        const std::optional<QByteArray> relative = ZipExtractionCheck::safeRelativePath(entry.fileName);
        if (!relative)
            continue;
        if (entry.isDirectory) {
            addMemberFolder(*relative, members.folders);
        } else {
            members.files.emplace_back(*relative, entry);
            addMemberFolder(memberParent(*relative), members.folders);
        }
    }
    members.archive = std::move(fd);
    return members;
}

// The folder at relative below root, each component opened without following links.
UniqueFd openMemberFolder(int rootFd, const QByteArray &relative)
{
    UniqueFd current(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    if (relative.isEmpty())
        return current;
    for (const QByteArray &component : relative.split('/')) {
        if (!current.isValid())
            break;
        current = UniqueFd(::openat(current.get(), component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return current;
}

bool isSameUnchangedFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_nlink == b.st_nlink
           && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

using StopCheck = ProvenFolderContents::StopCheck;

bool isStopped(const StopCheck &stopped)
{
    return stopped && stopped();
}

// Says from a file's bytes (open as fd, described by info) whether it is ours.
using ContentProof = std::function<bool(int fd, const struct stat &info)>;

// Removes name in the folder while it still is the file opened, unchanged; whether it went.
bool removeIfUnchanged(int folderFd, const QByteArray &name, const struct stat &opened)
{
    struct stat now;
    return ::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && isSameUnchangedFile(opened, now)
           && ::unlinkat(folderFd, name.constData(), 0) == 0;
}

// A file its owner may not read (the unzip tool gives each whole member its archived mode, 0200
// say) is opened for its proof by giving the owner read permission, through a handle on that
// very file, and gets its exact mode back unless it goes. Set-id and sticky bits, which the unzip
// tool never restores, leave it as it is: a change of mode could lose them.
bool removeUnreadableProvenFile(int folderFd, const QByteArray &name, const struct stat &found,
                                const ContentProof &proves)
{
    const mode_t mode = found.st_mode & 07777;
    if ((mode & (S_ISUID | S_ISGID | S_ISVTX | S_IRUSR)) != 0)
        return false;
    const UniqueFd handle(::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat held;
    if (!handle.isValid() || ::fstat(handle.get(), &held) != 0 || !isSameUnchangedFile(found, held)
        || held.st_mode != found.st_mode || held.st_uid != found.st_uid)
        return false;
    char viaHandle[64];
    std::snprintf(viaHandle, sizeof viaHandle, "/proc/self/fd/%d", handle.get());
    if (::chmod(viaHandle, mode | S_IRUSR) != 0)
        return false;
    bool removed = false;
    {
        const UniqueFd fd(::open(viaHandle, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        removed = fd.isValid() && ::fstat(fd.get(), &opened) == 0 && isSameUnchangedFile(found, opened)
                  && proves(fd.get(), opened) && removeIfUnchanged(folderFd, name, opened);
    }
    if (!removed && ::chmod(viaHandle, mode) != 0)
        Log::warning(QString(), QStringLiteral("Mode of an unproven leftover not restored: ")
                                    + QString::fromLocal8Bit(std::strerror(errno)));
    return removed;
}

// Removes name in the folder when it is a plain file of this user with no other link whose
// content proves it ours, and only while it is still that file, unchanged. A file its owner may
// not read is opened up for the proof only at unreadableSize (the size of a whole member, the
// one its archived mode is given to); else it stays. Whether it went.
bool removeProvenFile(int folderFd, const QByteArray &name, const ContentProof &proves,
                      std::optional<qint64> unreadableSize = std::nullopt)
{
    struct stat found;
    if (::fstatat(folderFd, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(found.st_mode)
        || found.st_uid != ::geteuid() || found.st_nlink != 1)
        return false;
    const UniqueFd fd(::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isValid())
        return errno == EACCES && unreadableSize == qint64(found.st_size)
               && removeUnreadableProvenFile(folderFd, name, found, proves);
    struct stat opened;
    return ::fstat(fd.get(), &opened) == 0 && isSameUnchangedFile(found, opened) && proves(fd.get(), opened)
           && removeIfUnchanged(folderFd, name, opened);
}

// The CRC-32 of the first size bytes of the file; none when they cannot all be read, or the
// sweep is stopped first.
std::optional<quint32> crcOf(int fd, qint64 size, const StopCheck &stopped)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (qint64 at = 0; at < size;) {
        if (isStopped(stopped))
            return std::nullopt;
        const std::optional<QByteArray> bytes = ZipDirectoryReader::readAt(fd, at, std::min(readChunk, size - at));
        if (!bytes || bytes->isEmpty())
            return std::nullopt;
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(bytes->constData()), size_t(bytes->size()));
        at += bytes->size();
    }
    return quint32(crc);
}

// Whether the file's size bytes are the member's leading bytes, as the member decodes: compared
// chunk by chunk, stopping at the first difference, at the file's end or as the sweep is stopped.
bool startsAsMember(int archiveFd, const ZipEntry &entry, int fd, qint64 size, const StopCheck &stopped)
{
    if (size == 0)
        return true;
    // Only what the own reader can decode is compared; an encrypted member's bytes are unknown.
    if (entry.isEncrypted || (entry.compressionMethod != 0 && entry.compressionMethod != 8))
        return false;
    const std::optional<qint64> dataOffset = ZipExtractionCheck::dataOffset(archiveFd, entry);
    if (!dataOffset)
        return false;
    qint64 matched = 0;
    const auto compare = [&](const char *data, qint64 length) {
        if (isStopped(stopped))
            return false;
        const qint64 wanted = std::min(length, size - matched);
        const std::optional<QByteArray> bytes = ZipDirectoryReader::readAt(fd, matched, wanted);
        if (!bytes || bytes->size() != wanted || std::memcmp(bytes->constData(), data, size_t(wanted)) != 0)
            return false;
        matched += wanted;
        return matched < size;
    };
    ArchiveError error;
    ZipEntryStreamer::stream(archiveFd, ZipExtractionItem{entry, {}, *dataOffset}, compare, {}, error);
    return matched == size;
}

// A member's file is ours when its bytes are the member's: the whole member by its size and
// CRC-32, or one the kill cut short by being the member's leading bytes.
ContentProof holdsMember(int archiveFd, const ZipEntry &entry, const StopCheck &stopped)
{
    return [archiveFd, &entry, &stopped](int fd, const struct stat &info) {
        const qint64 size = info.st_size;
        if (size == qint64(entry.uncompressedSize))
            return crcOf(fd, size, stopped) == entry.crc32;
        return size < qint64(entry.uncompressedSize) && startsAsMember(archiveFd, entry, fd, size, stopped);
    };
}

// The number of entries removed. Once stopped, nothing more is read or removed.
qint64 removeMembers(int folderFd, const Members &members, const StopCheck &stopped)
{
    qint64 removed = 0;
    for (const auto &[relative, entry] : members.files) {
        if (isStopped(stopped))
            return removed;
        const UniqueFd parent = openMemberFolder(folderFd, memberParent(relative));
        if (parent.isValid())
            removed += removeProvenFile(parent.get(), memberName(relative),
                                        holdsMember(members.archive.get(), entry, stopped), qint64(entry.uncompressedSize));
    }
    std::vector<QByteArray> folders(members.folders.begin(), members.folders.end());
    // The deepest first, so that a folder emptied of its subfolders can go too.
    std::ranges::sort(folders, [](const QByteArray &a, const QByteArray &b) { return a.count('/') > b.count('/'); });
    for (const QByteArray &folder : folders) {
        const UniqueFd parent = openMemberFolder(folderFd, memberParent(folder));
        if (parent.isValid() && ::unlinkat(parent.get(), memberName(folder).constData(), AT_REMOVEDIR) == 0) // only when empty
            ++removed;
    }
    return removed;
}

// The zip tool's scratch file: "zi" and six letters or digits.
bool isZipScratchName(const QByteArray &name)
{
    return name.size() == 8 && name.startsWith("zi")
           && std::all_of(name.begin() + 2, name.end(), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
              });
}

bool startsWithZipSignature(int fd)
{
    const std::optional<QByteArray> head = ZipDirectoryReader::readAt(fd, 0, 4);
    return head && *head == QByteArrayView(zipSignature);
}

// Whether the file starts with a local header that names member; with no member known (a record
// of an older run), whether it starts with any local header.
bool startsWithLocalHeaderOf(int fd, const QByteArray &member)
{
    if (member.isEmpty())
        return startsWithZipSignature(fd);
    const qint64 length = ZipDirectoryReader::localHeaderLength + member.size();
    const std::optional<QByteArray> head = ZipDirectoryReader::readAt(fd, 0, length);
    return head && head->size() == length && head->startsWith(QByteArrayView(zipSignature))
           && ZipDirectoryReader::read16(*head, 26) == member.size()
           && QByteArrayView(*head).sliced(ZipDirectoryReader::localHeaderLength) == member;
}

// What proves a file in a compression's scratch folder the run's: the first member it handed the
// zip tool and, once the tool started it, the tool's very scratch file.
struct ScratchProof
{
    QByteArray firstMember;
    std::optional<WorkingItemRecord::FileIdentity> toolsFile;
    bool toolsFileExpected = false;

    // Whether the file open as fd is the tool's. A record that names none: any file, for a record
    // of an older run; none, for a run that names the file before the tool writes a byte of it.
    bool isToolsFile(int fd) const
    {
        if (!toolsFile)
            return !toolsFileExpected;
        // A file named without a birth time or a generation cannot be told from a later one.
        return toolsFile->tellsReuseApart() && WorkingItemRecord::FileIdentity::of(fd) == toolsFile;
    }
};

// The zip tool makes its scratch file private (0600) and starts it with the local header of the
// first member it was given (it writes the members in the order given); one killed before its
// first write is still empty. It renames that file to the archive's name only once the archive
// is whole, and the archive may since have been given the user's usual mode. A zip archive made
// elsewhere bears the same marks but for its first member's name, and one made of the same members
// in the same order bears that too: where the record names the tool's file, only that file is
// the run's, under either name, empty or not.
ContentProof isZipToolScratchFile(const ScratchProof &proof)
{
    return [proof](int fd, const struct stat &info) {
        if ((info.st_mode & 07777) != 0600)
            return false;
        if (proof.toolsFile)
            return proof.isToolsFile(fd) && (info.st_size == 0 || startsWithLocalHeaderOf(fd, proof.firstMember));
        return info.st_size == 0 || (proof.isToolsFile(fd) && startsWithLocalHeaderOf(fd, proof.firstMember));
    };
}

ContentProof isZipToolArchive(const ScratchProof &proof)
{
    return [proof](int fd, const struct stat &) {
        return proof.isToolsFile(fd) && startsWithLocalHeaderOf(fd, proof.firstMember);
    };
}

// The names in the folder; none when it cannot be read whole.
std::optional<std::vector<QByteArray>> entryNamesIn(int folderFd)
{
    int error = 0;
    std::vector<QByteArray> names = FolderEntryNames::read(folderFd, ".", &error);
    if (error != 0)
        return std::nullopt;
    return names;
}

bool isSameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the files open as a and b hold the same size bytes, compared piece by piece.
bool holdSameBytes(int a, int b, qint64 size, const StopCheck &stopped)
{
    for (qint64 at = 0; at < size;) {
        if (isStopped(stopped))
            return false;
        const qint64 wanted = std::min(readChunk, size - at);
        const std::optional<QByteArray> left = ZipDirectoryReader::readAt(a, at, wanted);
        const std::optional<QByteArray> right = ZipDirectoryReader::readAt(b, at, wanted);
        if (!left || !right || left->size() != wanted || *left != *right)
            return false;
        at += wanted;
    }
    return true;
}

// A file in a copy's folder is the copy's when the entry of its name in the source's folder is a
// plain file, not this very one, with the same bytes: the copy wrote them, or a person saved what
// the source already holds.
ContentProof equalsSourceFile(int sourceFolderFd, const QByteArray &name, const StopCheck &stopped)
{
    return [sourceFolderFd, name, &stopped](int fd, const struct stat &info) {
        const UniqueFd source(
            ::openat(sourceFolderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        return source.isValid() && ::fstat(source.get(), &opened) == 0 && S_ISREG(opened.st_mode)
               && opened.st_size == info.st_size && !isSameEntry(opened, info)
               && holdSameBytes(fd, source.get(), info.st_size, stopped);
    };
}

// The target of the link name in the folder; none when it is no link or cannot be read.
std::optional<QByteArray> copiedLinkTarget(int folderFd, const QByteArray &name)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(folderFd, name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return std::nullopt;
        if (length < target.size())
            return target.left(length);
        if (target.size() > 1024 * 1024)
            return std::nullopt;
        target.resize(target.size() * 2);
    }
}

// A link in a copy's folder is the copy's when its source's entry is a link to the same target.
// Whether it went.
bool removeCopiedLink(int folderFd, int sourceFolderFd, const QByteArray &name, const struct stat &found)
{
    if (found.st_uid != ::geteuid())
        return false;
    const std::optional<QByteArray> target = copiedLinkTarget(folderFd, name);
    const std::optional<QByteArray> source = copiedLinkTarget(sourceFolderFd, name);
    struct stat now;
    return target && source && *target == *source
           && ::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && isSameEntry(now, found)
           && ::unlinkat(folderFd, name.constData(), 0) == 0;
}

qint64 removeCopiedEntries(int folderFd, int sourceFolderFd, const StopCheck &stopped);

// A folder the copy completed has its source's mode, which may deny its owner writing (a
// read-only folder): it is given owner write, through its descriptor, while what the copy wrote
// into it goes. Set-id and sticky bits leave it as it is. Whether its mode was changed.
bool openUpCopiedFolder(int folderFd, const struct stat &opened, const struct stat &source)
{
    const mode_t mode = opened.st_mode & 07777;
    return (mode & (S_ISUID | S_ISGID | S_ISVTX | S_IWUSR)) == 0 && mode == (source.st_mode & 07777)
           && ::fchmod(folderFd, mode | S_IWUSR) == 0;
}

// Gives a folder opened up for the removal its mode back, as it stays.
void restoreCopiedFolderMode(int folderFd, const struct stat &opened)
{
    if (::fchmod(folderFd, opened.st_mode & 07777) != 0)
        Log::warning(QString(), QStringLiteral("Mode of a folder kept from a copy's leftover not restored: ")
                                    + QString::fromLocal8Bit(std::strerror(errno)));
}

// A folder in a copy's folder, when its source's entry is a folder too: what of it is the copy's,
// then the folder itself once that left it empty. The number of entries removed.
qint64 removeCopiedFolder(int parentFd, int sourceParentFd, const QByteArray &name, const StopCheck &stopped)
{
    const UniqueFd folder(::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const UniqueFd source(::openat(sourceParentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened, sourceInfo;
    if (!folder.isValid() || !source.isValid() || ::fstat(folder.get(), &opened) != 0 || opened.st_uid != ::geteuid()
        || ::fstat(source.get(), &sourceInfo) != 0 || isSameEntry(opened, sourceInfo))
        return 0;
    const bool openedUp = openUpCopiedFolder(folder.get(), opened, sourceInfo);
    const qint64 removed = removeCopiedEntries(folder.get(), source.get(), stopped);
    const bool gone = !isStopped(stopped) && ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0; // only when empty
    if (openedUp && !gone)
        restoreCopiedFolderMode(folder.get(), opened);
    return removed + (gone ? 1 : 0);
}

// Each entry of a copy's folder against the entry of the same name in its source's folder. The
// number of entries removed.
qint64 removeCopiedEntries(int folderFd, int sourceFolderFd, const StopCheck &stopped)
{
    qint64 removed = 0;
    for (const QByteArray &name : entryNamesIn(folderFd).value_or(std::vector<QByteArray>())) {
        if (isStopped(stopped))
            break;
        struct stat found;
        if (::fstatat(folderFd, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(found.st_mode))
            removed += removeCopiedFolder(folderFd, sourceFolderFd, name, stopped);
        else if (S_ISLNK(found.st_mode))
            removed += removeCopiedLink(folderFd, sourceFolderFd, name, found);
        else if (S_ISREG(found.st_mode) && TemporaryName::isPartialFile(name))
            removed += PartialFiles::removeIfAbandoned(folderFd, name.constData()); // by the record of its own writer
        else if (S_ISREG(found.st_mode))
            removed += removeProvenFile(folderFd, name, equalsSourceFile(sourceFolderFd, name, stopped));
    }
    return removed;
}

// A copy's source folder, opened as the copy opened it: a link on the way is followed, the folder
// itself is not.
UniqueFd openCopySource(const QByteArray &sourcePath)
{
    return UniqueFd(::open(sourcePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The copy's folder, open as folderFd, against its source. The number of entries removed.
qint64 removeCopiedContents(int folderFd, const QByteArray &sourcePath, const StopCheck &stopped)
{
    const UniqueFd source = openCopySource(sourcePath);
    struct stat opened, sourceInfo;
    if (!source.isValid() || ::fstat(folderFd, &opened) != 0 || ::fstat(source.get(), &sourceInfo) != 0
        || isSameEntry(opened, sourceInfo))
        return 0;
    const bool openedUp = openUpCopiedFolder(folderFd, opened, sourceInfo);
    const qint64 removed = removeCopiedEntries(folderFd, source.get(), stopped);
    // Emptied, it goes with the mode it has now.
    const std::optional<std::vector<QByteArray>> left = entryNamesIn(folderFd);
    if (openedUp && (isStopped(stopped) || !left || !left->empty()))
        restoreCopiedFolderMode(folderFd, opened);
    return removed;
}

} // namespace

bool ProvenFolderContents::removeFrom(int folderFd, const WorkingItemRecord &record, const StopCheck &stopped,
                                      qint64 *removed)
{
    qint64 count = 0;
    if (!record.copiedFrom.isEmpty()) {
        count = removeCopiedContents(folderFd, record.copiedFrom, stopped);
    } else if (record.sourceArchive) {
        if (const std::optional<Members> members = archiveMembers(*record.sourceArchive))
            count = removeMembers(folderFd, *members, stopped);
    } else if (!record.scratchArchiveName.isEmpty()) {
        const ScratchProof proof{record.scratchFirstMember, record.scratchFile, record.scratchFileExpected};
        for (const QByteArray &name : entryNamesIn(folderFd).value_or(std::vector<QByteArray>())) {
            if (isStopped(stopped))
                break;
            if (name == record.scratchArchiveName)
                count += removeProvenFile(folderFd, name, isZipToolArchive(proof));
            else if (isZipScratchName(name))
                count += removeProvenFile(folderFd, name, isZipToolScratchFile(proof));
        }
    }
    if (removed)
        *removed = count;
    const std::optional<std::vector<QByteArray>> left = entryNamesIn(folderFd);
    return left && left->empty();
}

qint64 ProvenFolderContents::entriesBelow(int folderFd)
{
    qint64 count = 0;
    for (const QByteArray &name : entryNamesIn(folderFd).value_or(std::vector<QByteArray>())) {
        ++count;
        struct stat found;
        if (::fstatat(folderFd, name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(found.st_mode))
            continue;
        const UniqueFd folder(::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.isValid())
            count += entriesBelow(folder.get());
    }
    return count;
}

bool ProvenFolderContents::canProveNow(const WorkingItemRecord &record)
{
    return record.copiedFrom.isEmpty() || openCopySource(record.copiedFrom).isValid();
}

std::optional<WorkingItemRecord::FileIdentity> ProvenFolderContents::zipToolScratchFileIn(int folderFd)
{
    const std::optional<std::vector<QByteArray>> names = entryNamesIn(folderFd);
    if (!names || std::ranges::count_if(*names, isZipScratchName) != 1)
        return std::nullopt;
    const QByteArray name = *std::ranges::find_if(*names, isZipScratchName);
    const UniqueFd file(::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 07777) != 0600 || info.st_nlink != 1)
        return std::nullopt;
    return WorkingItemRecord::FileIdentity::of(file.get());
}
