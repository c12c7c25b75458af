#include "archive/CleanArchiveManager.h"

#include "archive/ArchiveUtilities.h"
#include "archive/ZipOutputReader.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/ToolProcess.h"

#include <QScopeGuard>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    ZipOutputReader reader(memberByteSizes(members, base), callbacks.onMemberAdded);
    if (callbacks.isCancelled && callbacks.isCancelled())
        return {false, QStringLiteral("cancelled"), {}};

    // The archive travels as an argument, which must be text: relative to the working folder
    // when it lies inside it (the usual case: a hidden ASCII name beside the items), else through
    // a descriptor of its folder when that folder's path is not UTF-8.
    const QByteArray archivePath = FilePath::standardized(FilePath::fromUrl(archiveURL));
    const QByteArray archiveFolder = FilePath::parent(archivePath);
    int archiveFolderFd = -1;
    const auto toolArgument = [&](const QByteArray &path) -> std::optional<QByteArray> {
        const QByteArray argument =
            FilePath::isSameOrInside(path, base) ? "./" + relativeMemberPath(base, path) : path;
        if (FilePath::isValidUtf8(argument))
            return argument;
        if (archiveFolderFd < 0)
            archiveFolderFd = ::open(archiveFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (archiveFolderFd < 0)
            return std::nullopt;
        return ToolProcess::descriptorPath(archiveFolderFd, FilePath::lastComponent(path)).toUtf8();
    };
    // zip writes into a scratch file that it takes away when interrupted, but it can crash in
    // its own interrupt handler and leave it: the scratch file goes into a private folder of
    // ours beside the archive, removed whatever the outcome.
    QByteArray scratchFolder = FilePath::join(archiveFolder, ".Vellumarch-scratch-XXXXXX");
    if (!::mkdtemp(scratchFolder.data()))
        return failure(FileError::system(errno, archiveFolder), callbacks);
    const auto removeScratch = qScopeGuard([&] {
        ArchiveUtilities::removeItemIgnoringErrors(FilePath::toUrl(scratchFolder));
        if (archiveFolderFd >= 0)
            ::close(archiveFolderFd);
    });
    const std::optional<QByteArray> archiveArgument = toolArgument(archivePath);
    const std::optional<QByteArray> scratchArgument = toolArgument(scratchFolder);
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
    // Made in the scratch folder, the archive has the private mode of a scratch file: it gets the
    // one any new file of the user's would.
    if (run.succeeded() && ::chmod(archivePath.constData(), ArchiveUtilities::defaultFolderMode() & 0666) != 0)
        return failure(FileError::system(errno, archivePath), callbacks);
    return {run.succeeded(), output, run.succeeded() ? skipped : QList<QByteArray>{}};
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
