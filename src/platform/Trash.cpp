#include "platform/Trash.h"

#include "platform/Log.h"
#include "platform/MountTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxNameBytes = 255 - 10; // room for ".trashinfo"
constexpr int kMaxAttempts = 10000;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

Trash::Outcome failure(int code)
{
    Trash::Outcome outcome;
    outcome.errorNumber = code;
    return outcome;
}

Trash::Outcome noTrashFailure(int code)
{
    Trash::Outcome outcome = failure(code);
    outcome.noTrashOnVolume = true;
    return outcome;
}

// An open folder descriptor, closed on destruction.
class FolderHandle
{
public:
    explicit FolderHandle(const QString &path)
        : m_fd(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
    }
    ~FolderHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A folder of ours: created with mode 0700 when missing; accepted only when it is a real folder
// (no link) owned by us on the expected device (0 = any device).
bool ensureOwnFolder(const QString &path, dev_t device, int *error)
{
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST) {
        *error = errno;
        return false;
    }
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (device != 0 && info.st_dev != device)) {
        *error = ENOTDIR;
        return false;
    }
    return true;
}

// Creates the missing folders of path (mode 0700), like mkdir -p.
bool makePath(const QString &path, int *error)
{
    const QString clean = QDir::cleanPath(path);
    QString current;
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        if (::mkdir(encoded(current).constData(), 0700) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    struct stat info {};
    if (::stat(encoded(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = ENOTDIR;
        return false;
    }
    return true;
}

// Device of path or, when it does not exist yet, of its nearest existing ancestor.
bool deviceOfNearest(QString path, dev_t *device)
{
    struct stat info {};
    while (::stat(encoded(path).constData(), &info) != 0) {
        if (errno != ENOENT || path == QLatin1String("/"))
            return false;
        path = QFileInfo(path).path();
    }
    *device = info.st_dev;
    return true;
}

QString userIdText()
{
    return QString::number(::getuid());
}

struct TrashLocation
{
    QString directory; // holds files/ and info/
    QString topdir;    // empty for the home trash: paths are stored absolute there
};

bool makeFilesAndInfo(const QString &trash, dev_t device, int *error)
{
    return ensureOwnFolder(trash + QStringLiteral("/files"), device, error)
        && ensureOwnFolder(trash + QStringLiteral("/info"), device, error);
}

bool findVolumeTrash(const QString &path, dev_t device, TrashLocation *location, int *error)
{
    const QString topdir = MountTable::mountPointOf(path);
    if (topdir.isEmpty()) {
        *error = ENOENT;
        return false;
    }
    const QString shared = QDir(topdir).filePath(QStringLiteral(".Trash"));
    struct stat info {};
    if (::lstat(encoded(shared).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && (info.st_mode & S_ISVTX) && info.st_dev == device) {
        const QString own = shared + QLatin1Char('/') + userIdText();
        if (ensureOwnFolder(own, device, error) && makeFilesAndInfo(own, device, error)) {
            *location = {own, topdir};
            return true;
        }
    }
    const QString own = QDir(topdir).filePath(QStringLiteral(".Trash-") + userIdText());
    if (ensureOwnFolder(own, device, error) && makeFilesAndInfo(own, device, error)) {
        *location = {own, topdir};
        return true;
    }
    return false;
}

bool findTrash(const QString &path, dev_t device, TrashLocation *location, Trash::Outcome *error)
{
    const QString home = Trash::homeTrashFolder();
    dev_t homeDevice = 0;
    int code = 0;
    if (deviceOfNearest(home, &homeDevice) && homeDevice == device) {
        if (!makePath(home, &code) || !makeFilesAndInfo(home, 0, &code)) {
            *error = failure(code);
            return false;
        }
        *location = {home, {}};
        return true;
    }
    if (!findVolumeTrash(path, device, location, &code)) {
        *error = noTrashFailure(code ? code : EXDEV);
        return false;
    }
    return true;
}

// The name the item gets in the trash on the attempt-th try: "name", "stem.2.ext", ...
QString candidateName(const QString &name, int attempt)
{
    QString stem = name;
    QString suffix;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        stem = name.left(dot);
        suffix = name.mid(dot);
    }
    if (attempt > 1)
        suffix = QLatin1Char('.') + QString::number(attempt) + suffix;
    if (suffix.toUtf8().size() >= kMaxNameBytes)
        suffix.clear();
    while (!stem.isEmpty() && (stem + suffix).toUtf8().size() > kMaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + suffix;
}

// A volume trash records the path relative to its volume's top folder, so the volume can be
// mounted elsewhere; the home trash records it whole.
QByteArray infoContents(const QString &path, const TrashLocation &location)
{
    QString stored = path;
    const QString top = location.topdir == QLatin1String("/") ? QString() : location.topdir;
    if (!location.topdir.isEmpty() && path.startsWith(top + QLatin1Char('/')))
        stored = path.mid(top.size() + 1);
    return QByteArrayLiteral("[Trash Info]\nPath=") + Trash::encodePath(stored)
        + QByteArrayLiteral("\nDeletionDate=")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += written;
    }
    return true;
}

// Creates info/<name>.trashinfo exclusively. Returns 0, EEXIST when the name is taken, or errno.
int createInfo(int infoFd, const QString &name, const QByteArray &contents)
{
    const QByteArray file = encoded(name + QStringLiteral(".trashinfo"));
    const int fd = ::openat(infoFd, file.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    bool ok = writeAll(fd, contents);
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlinkat(infoFd, file.constData(), 0);
        return code ? code : EIO;
    }
    return 0;
}

} // namespace

QString Trash::Outcome::errorDescription() const
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString Trash::homeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash");
}

QString Trash::homeFilesFolder()
{
    return homeTrashFolder() + QStringLiteral("/files");
}

Trash::Outcome Trash::moveToTrash(const QString &path, const QString &originalPath)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString original = originalPath.isEmpty()
        ? clean
        : QDir::cleanPath(QFileInfo(originalPath).absoluteFilePath());
    const QString name = QFileInfo(original).fileName();
    struct stat item {};
    if (name.isEmpty())
        return failure(EINVAL);
    if (::lstat(encoded(clean).constData(), &item) != 0)
        return failure(errno);

    TrashLocation location;
    Outcome error;
    if (!findTrash(clean, item.st_dev, &location, &error))
        return error;

    const FolderHandle info(location.directory + QStringLiteral("/info"));
    const FolderHandle files(location.directory + QStringLiteral("/files"));
    if (info.fd() < 0 || files.fd() < 0)
        return failure(errno);

    const QByteArray contents = infoContents(original, location);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const QString candidate = candidateName(name, attempt);
        const int created = createInfo(info.fd(), candidate, contents);
        if (created == EEXIST)
            continue;
        if (created != 0)
            return failure(created);
        const QByteArray target = encoded(candidate);
        if (::renameat2(AT_FDCWD, encoded(clean).constData(), files.fd(), target.constData(),
                        RENAME_NOREPLACE) == 0) {
            Outcome done;
            done.trashedPath = location.directory + QStringLiteral("/files/") + candidate;
            return done;
        }
        const int code = errno;
        ::unlinkat(info.fd(), encoded(candidate + QStringLiteral(".trashinfo")).constData(), 0);
        if (code != EEXIST)
            return failure(code);
    }
    return failure(EEXIST);
}

int Trash::restore(const QString &trashedPath, const QString &originalPath)
{
    const QString info = infoPathFor(trashedPath);
    if (::renameat2(AT_FDCWD, encoded(trashedPath).constData(), AT_FDCWD,
                    encoded(originalPath).constData(), RENAME_NOREPLACE) != 0)
        return errno;
    if (!info.isEmpty() && ::unlink(encoded(info).constData()) != 0 && errno != ENOENT)
        Log::write(QStringLiteral("Trash"), QStringLiteral("could not remove trash info"),
                   {{QStringLiteral("errno"), errno}});
    return 0;
}

bool Trash::isTrashFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (clean == QDir::cleanPath(homeTrashFolder()))
        return true;
    const QFileInfo info(clean);
    if (info.fileName() == QStringLiteral(".Trash-") + userIdText())
        return true;
    return info.fileName() == userIdText()
        && QFileInfo(info.path()).fileName() == QLatin1String(".Trash");
}

QString Trash::infoPathFor(const QString &trashedPath)
{
    const QFileInfo stored(QDir::cleanPath(trashedPath));
    const QFileInfo filesFolder(stored.path());
    if (filesFolder.fileName() != QLatin1String("files") || !isTrashFolder(filesFolder.path()))
        return {};
    const QString info = filesFolder.path() + QStringLiteral("/info/") + stored.fileName()
        + QStringLiteral(".trashinfo");
    struct stat status {};
    if (::lstat(encoded(info).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return info;
}

QString Trash::originalPathFor(const QString &trashedPath)
{
    const QString infoPath = infoPathFor(trashedPath);
    QFile file(infoPath);
    if (infoPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return {};
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Path="))
            continue;
        const QString path = decodePath(line.mid(5).trimmed());
        if (path.startsWith(QLatin1Char('/')))
            return path;
        // A volume trash stores paths relative to the volume's top folder.
        const QString trash = QFileInfo(QFileInfo(trashedPath).path()).path();
        QString topdir = QFileInfo(trash).path();
        if (QFileInfo(trash).fileName() == userIdText())
            topdir = QFileInfo(topdir).path();
        return QDir::cleanPath(topdir + QLatin1Char('/') + path);
    }
    return {};
}

QByteArray Trash::encodePath(const QString &path)
{
    return encoded(path).toPercentEncoding("/");
}

QString Trash::decodePath(const QByteArray &encodedPath)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(encodedPath));
}
