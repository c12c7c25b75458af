#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statPath(const QString &path, struct stat *info, bool follow = true)
{
    const QByteArray native = QFile::encodeName(path);
    return (follow ? ::stat(native.constData(), info) : ::lstat(native.constData(), info)) == 0;
}

// Creates folder (mode 0700) when missing; true when it then is a folder that is no link.
bool ensurePrivateFolder(const QString &folder)
{
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    return statPath(folder, &info, false) && S_ISDIR(info.st_mode);
}

// The mount point of the volume that holds path: the highest ancestor on the same device.
QString topDirectoryOf(const QString &path, dev_t device)
{
    QString current = QFileInfo(path).absolutePath();
    for (;;) {
        const QString parent = QFileInfo(current).absolutePath();
        struct stat info;
        if (parent == current || !statPath(parent, &info) || info.st_dev != device)
            return current;
        current = parent;
    }
}

bool usable(const QString &trash)
{
    return ensurePrivateFolder(trash) && ensurePrivateFolder(trash + QStringLiteral("/files"))
        && ensurePrivateFolder(trash + QStringLiteral("/info"));
}

QString trashInfoText(const QString &originalPath, const QDateTime &when)
{
    const QByteArray encoded = QUrl::toPercentEncoding(originalPath, "/");
    return QStringLiteral("[Trash Info]\nPath=%1\nDeletionDate=%2\n")
        .arg(QString::fromLatin1(encoded), when.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
}

// Writes the record with O_EXCL: the record's name reserves the name in files/ as well.
int writeInfoExclusively(const QString &infoPath, const QByteArray &text)
{
    const int fd = ::open(QFile::encodeName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    qsizetype written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(QFile::encodeName(infoPath).constData());
            return error;
        }
        written += n;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(QFile::encodeName(infoPath).constData());
        return error;
    }
    return 0;
}

QString candidateName(const QString &name, int attempt)
{
    return attempt == 0 ? name : name + QLatin1Char('.') + QString::number(attempt + 1);
}

} // namespace

QString Trash::homeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

std::optional<QString> Trash::trashFolderFor(const QString &path, int *errorNumber)
{
    struct stat item;
    if (!statPath(path, &item, false)) {
        *errorNumber = errno;
        return std::nullopt;
    }
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(dataHome);
    struct stat home;
    if (statPath(dataHome, &home) && home.st_dev == item.st_dev) {
        if (usable(homeTrashFolder()))
            return homeTrashFolder();
        *errorNumber = errno ? errno : EACCES;
        return std::nullopt;
    }
    const QString top = topDirectoryOf(path, item.st_dev);
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat sharedInfo;
    if (statPath(shared, &sharedInfo, false) && S_ISDIR(sharedInfo.st_mode) && (sharedInfo.st_mode & S_ISVTX)
        && usable(shared + QLatin1Char('/') + uid))
        return shared + QLatin1Char('/') + uid;
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    struct stat ownInfo;
    if (usable(own) && statPath(own, &ownInfo, false) && ownInfo.st_uid == ::getuid() && ownInfo.st_dev == item.st_dev)
        return own;
    *errorNumber = errno ? errno : EACCES;
    return std::nullopt;
}

Trash::Outcome Trash::moveToTrash(const QString &path, const QString &originalPath)
{
    int error = 0;
    const std::optional<QString> trash = trashFolderFor(path, &error);
    if (!trash)
        return {std::nullopt, error};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool isHome = *trash == homeTrashFolder();
    // A top-directory trash records the path relative to its volume, so the volume can move.
    const QString original = originalPath.isEmpty() ? absolute : QFileInfo(originalPath).absoluteFilePath();
    QString recorded = original;
    struct stat item;
    if (!isHome && statPath(absolute, &item, false))
        recorded = QDir(topDirectoryOf(absolute, item.st_dev)).relativeFilePath(original);
    const QByteArray info = trashInfoText(recorded, QDateTime::currentDateTime()).toUtf8();
    const QString name = QFileInfo(original).fileName();
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const QString entry = candidateName(name, attempt);
        const QString infoPath = *trash + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo");
        const int written = writeInfoExclusively(infoPath, info);
        if (written == EEXIST)
            continue;
        if (written != 0)
            return {std::nullopt, written};
        const QString target = *trash + QStringLiteral("/files/") + entry;
        if (::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            return {target, 0};
        const int renameError = errno;
        ::unlink(QFile::encodeName(infoPath).constData());
        if (renameError != EEXIST)
            return {std::nullopt, renameError};
    }
    return {std::nullopt, EEXIST};
}
