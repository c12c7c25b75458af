#include "fileops/NameConflicts.h"

#include "platform/FilePath.h"

#include <QScopeGuard>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The extension is the text after the last dot, unless that dot is the first character
// (".profile" has none) or the last one. Names are bytes: a dot is the same byte in any of them.
void splitName(const QByteArray &name, QByteArray *base, QByteArray *extension)
{
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || dot == name.size() - 1) {
        *base = name;
        extension->clear();
        return;
    }
    *base = name.left(dot);
    *extension = name.mid(dot + 1);
}

} // namespace

FileError NameConflicts::createAtFreeName(const QUrl &wanted, const std::function<int(const QByteArray &)> &create,
                                         QUrl *made)
{
    for (int attempt = 0; attempt < kFreeNameAttempts; ++attempt) {
        *made = uniqueDestinationURL(wanted);
        const QByteArray path = FilePath::standardized(FilePath::fromUrl(*made));
        const int error = create(path);
        if (error == 0)
            return {};
        // The folder itself is gone (renamed or removed meanwhile): say so by its name.
        if (error == ENOENT && !occupied(FilePath::parent(path)))
            return FileError::noSuchFile(FilePath::parent(path));
        if (error != EEXIST)
            return FileError::system(error, path);
    }
    return FileError::system(EEXIST, FilePath::standardized(FilePath::fromUrl(*made)));
}

bool NameConflicts::occupied(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

QByteArray NameConflicts::numberedName(const QByteArray &name, int n)
{
    QByteArray base, extension;
    splitName(name, &base, &extension);
    QByteArray candidate = base + ' ' + QByteArray::number(n);
    if (!extension.isEmpty())
        candidate += '.' + extension;
    return candidate;
}

QString NameConflicts::numberedName(const QString &name, int n)
{
    return QString::fromUtf8(numberedName(name.toUtf8(), n));
}

QUrl NameConflicts::uniqueDestinationURL(const QUrl &url)
{
    const QByteArray path = FilePath::fromUrl(url);
    if (!occupied(path))
        return url;
    const QByteArray folder = FilePath::parent(path);
    const QByteArray name = FilePath::lastComponent(path);
    for (int n = 1;; ++n) {
        const QByteArray candidate = FilePath::join(folder, numberedName(name, n));
        if (!occupied(candidate))
            return FilePath::toUrl(candidate);
    }
}

QList<ConflictInfo> NameConflicts::findConflicts(const QList<QUrl> &urls, const QUrl &destinationFolder)
{
    QList<ConflictInfo> conflicts;
    const QByteArray folder = FilePath::fromUrl(destinationFolder);
    // Names are looked up in the folder opened once: a paste of thousands asks for each name on the
    // main thread, and resolving the whole path again for each costs most of that.
    const int folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto closeFolder = qScopeGuard([folderFd] {
        if (folderFd >= 0)
            ::close(folderFd);
    });
    for (const QUrl &url : urls) {
        const QByteArray source = FilePath::standardized(FilePath::fromUrl(url));
        const QByteArray name = FilePath::lastComponent(source);
        const QByteArray candidate = FilePath::join(folder, name);
        struct stat existing;
        const bool taken = folderFd >= 0 && !name.isEmpty()
                               ? ::fstatat(folderFd, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0
                               : occupied(candidate);
        if (!taken)
            continue;
        struct stat info;
        const bool isDirectory = ::lstat(source.constData(), &info) == 0 && S_ISDIR(info.st_mode);
        conflicts.append({url, FilePath::toUrl(candidate), isDirectory});
    }
    return conflicts;
}
