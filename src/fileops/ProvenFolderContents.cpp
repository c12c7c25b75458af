#include "fileops/ProvenFolderContents.h"

#include "archive/ZipDirectoryReader.h"
#include "archive/ZipExtractionCheck.h"
#include "fileops/FolderEntryNames.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemRecord.h"

#include <QSet>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A directory larger than this is not read: its leftover stays whole.
constexpr qint64 maximumDirectorySize = 64 * 1024 * 1024;

struct Members
{
    std::vector<std::pair<QByteArray, qint64>> files; // path below the folder, largest size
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
    const UniqueFd fd(::open(archive.path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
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
            members.files.emplace_back(*relative, qint64(entry.uncompressedSize));
            addMemberFolder(memberParent(*relative), members.folders);
        }
    }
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

// Removes name in the folder when it is a plain file of this user with no other link, no larger
// than largest (none: any size).
void removeOwnPlainFile(int folderFd, const QByteArray &name, std::optional<qint64> largest)
{
    struct stat info;
    if (::fstatat(folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::geteuid() || info.st_nlink != 1 || (largest && info.st_size > *largest))
        return;
    ::unlinkat(folderFd, name.constData(), 0);
}

void removeMembers(int folderFd, const Members &members)
{
    for (const auto &[relative, size] : members.files) {
        const UniqueFd parent = openMemberFolder(folderFd, memberParent(relative));
        if (parent.isValid())
            removeOwnPlainFile(parent.get(), memberName(relative), size);
    }
    std::vector<QByteArray> folders(members.folders.begin(), members.folders.end());
    // The deepest first, so that a folder emptied of its subfolders can go too.
    std::ranges::sort(folders, [](const QByteArray &a, const QByteArray &b) { return a.count('/') > b.count('/'); });
    for (const QByteArray &folder : folders) {
        const UniqueFd parent = openMemberFolder(folderFd, memberParent(folder));
        if (parent.isValid())
            ::unlinkat(parent.get(), memberName(folder).constData(), AT_REMOVEDIR); // only when empty
    }
}

// The zip tool's scratch file: "zi" and six letters or digits.
bool isZipScratchName(const QByteArray &name)
{
    return name.size() == 8 && name.startsWith("zi")
           && std::all_of(name.begin() + 2, name.end(), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
              });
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

} // namespace

bool ProvenFolderContents::removeFrom(int folderFd, const WorkingItemRecord &record)
{
    if (record.sourceArchive) {
        if (const std::optional<Members> members = archiveMembers(*record.sourceArchive))
            removeMembers(folderFd, *members);
    } else if (!record.scratchArchiveName.isEmpty()) {
        for (const QByteArray &name : entryNamesIn(folderFd).value_or(std::vector<QByteArray>()))
            if (name == record.scratchArchiveName || isZipScratchName(name))
                removeOwnPlainFile(folderFd, name, std::nullopt);
    }
    const std::optional<std::vector<QByteArray>> left = entryNamesIn(folderFd);
    return left && left->empty();
}
