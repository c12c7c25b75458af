#include "archive/CleanArchiveManager.h"

#include "archive/ArchiveUtilities.h"
#include "archive/ZipOutputReader.h"
#include "fileops/PartialFiles.h"
#include "fileops/ProvenFolderContents.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemClaim.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/ToolProcess.h"

#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool isKeptType(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode);
}

QByteArray withFolderSlash(QByteArray path)
{
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

bool hasLineBreak(const QByteArray &path)
{
    return path.contains('\n') || path.contains('\r');
}

CleanArchiveManager::CompressResult failure(const FileError &error,
                                            const CleanArchiveManager::CompressCallbacks &callbacks)
{
    if (callbacks.onProcessChange)
        callbacks.onProcessChange(nullptr);
    Log::warning(QString(), QStringLiteral("Clean compress failed: ") + error.description());
    return {false, error.localizedDescription(), {}};
}

} // namespace

CleanArchiveManager &CleanArchiveManager::shared()
{
    static CleanArchiveManager instance;
    return instance;
}

CleanArchiveManager::CleanArchiveManager()
    : m_excludedMacJunkDirectoryNames{"__MACOSX", ".Spotlight-V100", ".Trashes", ".fseventsd", ".TemporaryItems"}
{
}

CleanArchiveManager::CompressResult CleanArchiveManager::compress(const QList<QUrl> &items, const QUrl &archiveURL,
                                                                  const std::optional<QString> &password, bool clean,
                                                                  const CompressCallbacks &callbacks) const
{
    if (items.isEmpty())
        return {false, L10n::text(QStringLiteral("archive.error.noInput")), {}};
    QList<QByteArray> paths;
    for (const QUrl &item : items)
        paths << FilePath::standardized(FilePath::fromUrl(item));
    const QByteArray base = baseFolder(paths);

    FileError walkError;
    const QList<QByteArray> walked = collectMemberPaths(items, clean, walkError);
    if (walkError)
        return failure(walkError, callbacks);
    QList<QByteArray> members;
    QList<QByteArray> skipped;
    for (const QByteArray &member : walked)
        (hasLineBreak(member) ? skipped : members) << member;
    if (members.isEmpty())
        return {false, L10n::text(QStringLiteral("archive.error.noFiles")), {}};

    if (callbacks.isCancelled && callbacks.isCancelled())
        return {false, QStringLiteral("cancelled"), {}};

    // The zip tool writes its scratch file and then the archive into a private folder of ours
    // beside the archive, claimed while this run uses it: the tool can crash in its own interrupt
    // handler and leave its scratch file, and a program killed meanwhile leaves the folder, which
    // its record then lets a later listing of the folder remove. The folder goes whatever the
    // outcome; the finished archive leaves it, still claimed, under the name the caller chose.
    const QByteArray archivePath = FilePath::standardized(FilePath::fromUrl(archiveURL));
    const QByteArray archiveFolder = FilePath::parent(archivePath);
    const QByteArray scratchFolder = makeScratchFolder(archiveFolder);
    if (scratchFolder.isEmpty())
        return failure(FileError::system(errno, archiveFolder), callbacks);
    WorkingItemRecord scratchContents;
    scratchContents.scratchArchiveName = FilePath::lastComponent(archivePath);
    // The tool writes the members in the order of its list: what it leaves starts with this one.
    scratchContents.scratchFirstMember = members.first();
    // The tool's scratch file is named from the start of its first member on, before the tool
    // writes a byte of it: a record that still names none proves no file with content the run's.
    scratchContents.scratchFileExpected = true;
    const std::shared_ptr<WorkingItemClaim> scratchClaim = PartialFiles::claimFolder(scratchFolder, scratchContents);
    int archiveFolderFd = -1;
    const auto removeScratch = qScopeGuard([&] {
        ArchiveUtilities::removeItemIgnoringErrors(FilePath::toUrl(scratchFolder));
        if (archiveFolderFd >= 0)
            ::close(archiveFolderFd);
    });
    if (!scratchClaim)
        return failure(FileError::system(errno, scratchFolder), callbacks);
    const QByteArray scratchArchive = FilePath::join(scratchFolder, FilePath::lastComponent(archivePath));
    // The tool has made its scratch file, still empty, by the time it starts its first member
    // ("  adding: NAME", the line's end comes only once the member is written): from then on the
    // record names that very file, which a person's zip of the same members cannot be. Should it
    // not be there yet, each later member's start looks again.
    bool scratchFileRecorded = false;
    bool scratchFileMissed = false;
    ZipOutputReader reader(
        memberByteSizes(members, base),
        [&](const QByteArray &member, qint64 byteCount) {
            if (callbacks.onMemberAdded)
                callbacks.onMemberAdded(member, byteCount);
        },
        [&] {
            if (!scratchFileRecorded)
                scratchFileRecorded = recordToolScratchFile(*scratchClaim, !std::exchange(scratchFileMissed, true));
        });

    // The paths travel as arguments, which must be text: relative to the working folder when
    // they lie inside it (the usual case: hidden ASCII names beside the items), else through a
    // descriptor of the archive's folder when that folder's path is not UTF-8.
    const auto toolArgument = [&](const QByteArray &nameInArchiveFolder) -> std::optional<QByteArray> {
        const QByteArray path = FilePath::join(archiveFolder, nameInArchiveFolder);
        const QByteArray argument =
            FilePath::isSameOrInside(path, base) ? "./" + relativeMemberPath(base, path) : path;
        if (FilePath::isValidUtf8(argument))
            return argument;
        if (archiveFolderFd < 0)
            archiveFolderFd = ::open(archiveFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (archiveFolderFd < 0)
            return std::nullopt;
        return ToolProcess::descriptorPath(archiveFolderFd, nameInArchiveFolder).toUtf8();
    };
    const QByteArray scratchName = FilePath::lastComponent(scratchFolder);
    const std::optional<QByteArray> archiveArgument =
        toolArgument(scratchName + '/' + FilePath::lastComponent(archivePath));
    const std::optional<QByteArray> scratchArgument = toolArgument(scratchName);
    if (!archiveArgument || !scratchArgument)
        return failure(FileError::system(errno, archiveFolder), callbacks);

    ToolProcess::Request request;
    request.program = m_zipProgram;
    request.arguments = {QStringLiteral("-y"), QStringLiteral("-MM")};
    const bool encrypted = password && !password->isEmpty();
    if (encrypted) {
        request.arguments << QStringLiteral("-e");
        const QByteArray secret = password->toUtf8();
        request.terminalAnswers = {{"Enter password: ", secret}, {"Verify password: ", secret}};
    }
    request.arguments << QStringLiteral("-b") << QString::fromUtf8(*scratchArgument)
                      << QString::fromUtf8(*archiveArgument) << QStringLiteral("-@");
    request.workingDirectory = base;
    request.inheritedDirectoryFd = archiveFolderFd;
    QByteArray list;
    for (const QByteArray &member : members)
        list += member + '\n';
    request.input = list;

    const auto tool = std::make_shared<ToolProcess>();
    const ToolProcess::Result run = tool->run(
        request, [&reader](const QByteArray &chunk) { reader.feed(chunk); },
        [&] {
            if (callbacks.onProcessChange)
                callbacks.onProcessChange(tool);
        });
    if (!run.started) {
        if (callbacks.onProcessChange)
            callbacks.onProcessChange(nullptr);
        Log::warning(QString(), QStringLiteral("Clean compress failed: ") + run.startError);
        return {false, run.startError, {}};
    }
    if (callbacks.onProcessChange)
        callbacks.onProcessChange(nullptr);
    const QString output = reader.collectedText();
    if (callbacks.isCancelled && callbacks.isCancelled())
        return {false, output, {}};
    if (!run.succeeded())
        return {false, output, {}};
    return finishArchive(scratchArchive, archivePath, output, skipped);
}

bool CleanArchiveManager::recordToolScratchFile(WorkingItemClaim &scratchClaim, bool reportMiss)
{
    // Without it the record proves only the tool's empty scratch file the run's: whatever has
    // content there stays.
    const std::optional<WorkingItemRecord::FileIdentity> file = ProvenFolderContents::zipToolScratchFileIn(scratchClaim.fd());
    if (!file) {
        if (reportMiss)
            Log::write(QStringLiteral("Compress"), QStringLiteral("No single scratch file of the zip tool as it starts a member"));
        return false;
    }
    // Not recorded, the record stays as it was, and another try would fail alike.
    if (!scratchClaim.recordScratchFile(*file))
        Log::warning(QStringLiteral("Compress"), QStringLiteral("The zip tool's scratch file could not be recorded"));
    return true;
}

QByteArray CleanArchiveManager::makeScratchFolder(const QByteArray &folder)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QByteArray path = FilePath::join(folder, ArchiveWorkingName::forScratchFolder());
        if (::mkdir(path.constData(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

CleanArchiveManager::CompressResult CleanArchiveManager::finishArchive(const QByteArray &scratchArchive,
                                                                       const QByteArray &archivePath,
                                                                       const QString &output,
                                                                       const QList<QByteArray> &skipped)
{
    // The tool has ended and its end was reported: the failures here report nothing more.
    const CompressCallbacks callbacks{};
    // Claimed (locked, and recorded under its working name) before it takes that name beside
    // the archive, so that no listing ever finds it there unheld or unproven.
    UniqueFd archiveFd(::open(scratchArchive.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!archiveFd.isValid())
        return failure(FileError::system(errno, scratchArchive), callbacks);
    const std::shared_ptr<const WorkingItemClaim> archiveLock = PartialFiles::claim(std::move(archiveFd), archivePath);
    if (!archiveLock)
        return failure(FileError::system(errno, scratchArchive), callbacks);
    // Made in the scratch folder, the archive has the private mode of a scratch file: it gets the
    // one any new file of the user's would.
    if (::fchmod(archiveLock->fd(), ArchiveUtilities::defaultFolderMode() & 0666) != 0)
        return failure(FileError::system(errno, scratchArchive), callbacks);
    if (::renameat2(AT_FDCWD, scratchArchive.constData(), AT_FDCWD, archivePath.constData(), RENAME_NOREPLACE) != 0)
        return failure(FileError::system(errno, archivePath), callbacks);
    return {true, output, skipped, archiveLock};
}

QList<QByteArray> CleanArchiveManager::collectMemberPaths(const QList<QUrl> &items, bool clean, FileError &error) const
{
    QList<QByteArray> paths;
    for (const QUrl &item : items)
        paths << FilePath::standardized(FilePath::fromUrl(item));
    const QByteArray base = baseFolder(paths);
    std::set<QByteArray> members;
    for (const QByteArray &path : paths) {
        error = addMemberPaths(path, base, clean, members);
        if (error)
            return {};
    }
    return QList<QByteArray>(members.begin(), members.end());
}

FileError CleanArchiveManager::addMemberPaths(const QByteArray &item, const QByteArray &base, bool clean,
                                              std::set<QByteArray> &members) const
{
    struct stat info;
    if (::lstat(item.constData(), &info) != 0)
        return FileError::system(errno, item);
    const bool isFolder = S_ISDIR(info.st_mode);
    if (isKeptType(info.st_mode) && !(clean && isExcludedMember(item, base))) {
        const QByteArray member = relativeMemberPath(base, item);
        members.insert(isFolder ? withFolderSlash(member) : member);
    }
    // A selected folder is walked even when it is itself left out: each item below is judged
    // by itself.
    return isFolder ? walkFolder(item, base, clean, members) : FileError();
}

FileError CleanArchiveManager::walkFolder(const QByteArray &folder, const QByteArray &base, bool clean,
                                          std::set<QByteArray> &members) const
{
    // A folder that cannot be read is an error, not an archive that silently lacks its contents.
    DIR *directory = ::opendir(folder.constData());
    if (!directory)
        return FileError::system(errno, folder);
    FileError error;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(directory);
        if (!entry) {
            if (errno != 0)
                error = FileError::system(errno, folder);
            break;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray child = FilePath::join(folder, name);
        struct stat info;
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            error = FileError::system(errno, child);
            break;
        }
        if (!isKeptType(info.st_mode) || (clean && isExcludedMember(child, base)))
            continue; // an excluded folder is not walked either
        const QByteArray member = relativeMemberPath(base, child);
        if (!S_ISDIR(info.st_mode)) {
            members.insert(member);
            continue;
        }
        members.insert(withFolderSlash(member));
        error = walkFolder(child, base, clean, members);
        if (error)
            break;
    }
    ::closedir(directory);
    return error;
}

bool CleanArchiveManager::isExcludedMember(const QByteArray &path, const QByteArray &base) const
{
    const QList<QByteArray> components = relativeMemberPath(base, path).split('/');
    QList<QByteArray> names;
    for (const QByteArray &component : components)
        if (!component.isEmpty())
            names << component;
    if (names.isEmpty())
        return false;
    if (names.last() == ".DS_Store" || names.last().startsWith("._"))
        return true;
    for (const QByteArray &name : names)
        if (m_excludedMacJunkDirectoryNames.contains(name))
            return true;
    return false;
}

QByteArray CleanArchiveManager::relativeMemberPath(const QByteArray &base, const QByteArray &path)
{
    const QByteArray folder = withFolderSlash(FilePath::standardized(base));
    const QByteArray standardized = FilePath::standardized(path);
    if (standardized.startsWith(folder))
        return standardized.mid(folder.size());
    return FilePath::lastComponent(standardized);
}

QByteArray CleanArchiveManager::baseFolder(const QList<QByteArray> &itemPaths)
{
    if (itemPaths.isEmpty())
        return {};
    QByteArray common = FilePath::parent(FilePath::standardized(itemPaths.first()));
    for (const QByteArray &path : itemPaths) {
        const QByteArray folder = FilePath::parent(FilePath::standardized(path));
        while (!FilePath::isSameOrInside(folder, common))
            common = FilePath::parent(common);
    }
    return common;
}

QHash<QByteArray, qint64> CleanArchiveManager::memberByteSizes(const QList<QByteArray> &members, const QByteArray &base)
{
    QHash<QByteArray, qint64> sizes;
    sizes.reserve(members.size());
    for (const QByteArray &member : members) {
        struct stat info;
        const QByteArray path = FilePath::join(base, member);
        const bool regular = ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
        sizes.insert(member, regular ? qint64(info.st_size) : 0);
    }
    return sizes;
}
