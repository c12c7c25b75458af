#include "archive/ArchiveUtilities.h"

#include "archive/ArchiveProcessRegistry.h"
#include "browser/FileItem.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/ToolProcess.h"
#include "platform/RegularFile.h"
#include "platform/TreeSize.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    ::remove(path);
    return 0;
}

// Visits each entry below the folder open as fd, a folder before its contents; links and other
// non-folders are never entered. The visitor answers whether to enter a folder (true) and may
// stop the walk by setting stop.
using EntryVisitor = std::function<bool(const QByteArray &path, const QByteArray &name, bool isFolder, bool &stop)>;

void walkEntries(int fd, const QByteArray &folder, const EntryVisitor &visit, bool &stop)
{
    DIR *directory = ::fdopendir(fd);
    if (!directory) {
        ::close(fd);
        return;
    }
    while (!stop) {
        const dirent *entry = ::readdir(directory);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info;
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray path = FilePath::join(folder, name);
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!visit(path, name, isFolder, stop) || !isFolder || stop)
            continue;
        const int child = ::openat(::dirfd(directory), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            walkEntries(child, path, visit, stop);
    }
    ::closedir(directory);
}

void walkBelow(const QByteArray &root, const EntryVisitor &visit)
{
    const int fd = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    bool stop = false;
    walkEntries(fd, root, visit, stop);
}

} // namespace

namespace ArchiveUtilities {

bool isPasswordProtectedArchive(const QUrl &archiveURL, const QString &unzipProgram,
                                ArchiveProcessRegistry *registry, const QUuid &operationID,
                                const std::function<bool()> &isCancelled)
{
    const auto cancelled = [&isCancelled] { return isCancelled && isCancelled(); };
    if (cancelled())
        return false;
    // The tool reads an archive name as a pattern ("b[1].zip" would test "b1.zip"), so it gets
    // the archive as an open descriptor.
    const int archiveFd = RegularFile::openForReading(FilePath::fromUrl(archiveURL));
    if (archiveFd < 0)
        return false;
    ToolProcess::Request request;
    request.program = unzipProgram;
    request.arguments = {QStringLiteral("-tqq"), ToolProcess::fileDescriptorPath(archiveFd)};
    request.inheritedFileFd = archiveFd;
    QByteArray output;
    const auto tool = std::make_shared<ToolProcess>();
    const ToolProcess::Result result = tool->run(
        request, [&output](const QByteArray &chunk) { output += chunk; },
        [&] {
            if (!registry)
                return;
            registry->registerArchiveProcess(operationID, tool);
            // A cancel that came before the entry found no tool to stop: it is stopped now.
            if (cancelled())
                registry->cancelArchiveOperation(operationID);
        });
    if (registry)
        registry->removeArchiveProcess(operationID);
    ::close(archiveFd);
    if (!result.started || result.succeeded() || cancelled())
        return false;
    return outputIndicatesEncryptedArchive(QString::fromUtf8(output));
}

bool outputIndicatesEncryptedArchive(const QString &output)
{
    const QString lower = output.toLower();
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("encrypted"));
}

qint64 itemByteCount(const QUrl &url)
{
    const QByteArray path = FilePath::standardized(FilePath::fromUrl(url));
    struct stat info;
    if (::lstat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
        return S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
    // A folder (a package given directly too) is walked; packages below it are not.
    TreeSize::Rules rules;
    rules.entersFolder = [](const QByteArray &name) { return !FileItem::hasPackageExtension(name); };
    return TreeSize::below(path, rules).bytes;
}

qint64 totalByteCount(const QList<QUrl> &urls)
{
    qint64 sum = 0;
    for (const QUrl &url : urls)
        sum += itemByteCount(url);
    return std::max<qint64>(sum, 1);
}

QString trimmedNameOrLocalizedDefault(const std::optional<QString> &text, const QString &key)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? L10n::text(key) : trimmed;
}

QByteArray nameWithoutExtension(const QByteArray &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || dot == name.size() - 1)
        return name;
    return name.left(dot);
}

void removeItemIgnoringErrors(const QUrl &url)
{
    const QByteArray path = FilePath::fromUrl(url);
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    ::nftw(path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void removeMacOSXFolders(const QUrl &root)
{
    const QByteArray rootPath = FilePath::standardized(FilePath::fromUrl(root));
    QList<QByteArray> paths;
    if (FilePath::lastComponent(rootPath) == "__MACOSX")
        paths << rootPath;
    walkBelow(rootPath, [&paths](const QByteArray &path, const QByteArray &name, bool isFolder, bool &) {
        if (name == "__MACOSX") {
            paths << path;
            return false;
        }
        return !(isFolder && FileItem::hasPackageExtension(name));
    });
    std::sort(paths.begin(), paths.end(), [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
    for (const QByteArray &path : std::as_const(paths))
        removeItemIgnoringErrors(FilePath::toUrl(path));
}

bool containsNonUTF8Names(const QByteArray &root)
{
    bool found = false;
    walkBelow(root, [&found](const QByteArray &, const QByteArray &name, bool, bool &stop) {
        found = !FilePath::isValidUtf8(name);
        stop = found;
        return true;
    });
    return found;
}

mode_t defaultFolderMode()
{
    // umask() can only be read by setting it, which would race with other threads' creations.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(0777 & ~mask);
            }
        }
    }
    return 0755;
}

} // namespace ArchiveUtilities
