#include "archive/ArchiveUtilities.h"

#include "browser/FileItem.h"
#include "browser/FilePath.h"
#include "platform/L10n.h"
#include "platform/ToolProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 folderByteCount(int parentFd, const char *name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR *directory = ::fdopendir(fd);
    if (!directory) {
        ::close(fd);
        return 0;
    }
    qint64 sum = 0;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray child(entry->d_name);
        if (child == "." || child == "..")
            continue;
        struct stat info;
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            sum += info.st_size;
        else if (S_ISDIR(info.st_mode) && !FileItem::hasPackageExtension(child))
            sum += folderByteCount(fd, entry->d_name);
    }
    ::closedir(directory);
    return sum;
}

int removeEntry(const char *path, const struct stat *, int, FTW *)
{
    ::remove(path);
    return 0;
}

} // namespace

namespace ArchiveUtilities {

bool isPasswordProtectedArchive(const QUrl &archiveURL, const QString &unzipProgram)
{
    const QByteArray path = FilePath::fromUrl(archiveURL);
    ToolProcess::Request request;
    request.program = unzipProgram;
    // The folder is entered in the child, so a path that is not UTF-8 needs no text argument.
    request.workingDirectory = FilePath::parent(FilePath::absolute(path));
    const QByteArray name = FilePath::lastComponent(FilePath::absolute(path));
    request.arguments = {QStringLiteral("-tqq"), QStringLiteral("./") + QString::fromUtf8(name)};
    if (!FilePath::isValidUtf8(name))
        return false;
    QByteArray output;
    ToolProcess tool;
    const ToolProcess::Result result = tool.run(request, [&output](const QByteArray &chunk) { output += chunk; });
    if (!result.started || result.succeeded())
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
    return folderByteCount(AT_FDCWD, path.constData());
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

} // namespace ArchiveUtilities
