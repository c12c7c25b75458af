#include "platform/Trash.h"

#include "platform/DescriptorWriter.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MountTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr int kMaxNameBytes = 255 - 10; // room for ".trashinfo"
constexpr int kMaxAttempts = 10000;

// Paths are bytes throughout: a name that is not UTF-8 reaches the file system unchanged.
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
    explicit FolderHandle(const QByteArray &path)
        : m_fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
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
bool ensureOwnFolder(const QByteArray &path, dev_t device, int *error)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *error = errno;
        return false;
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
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
bool makePath(const QByteArray &path, int *error)
{
    const QByteArray clean = FilePath::absolute(path);
    QByteArray current;
    for (const QByteArray &part : clean.split('/')) {
        if (part.isEmpty())
            continue;
        current += '/' + part;
        if (::mkdir(current.constData(), 0700) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    struct stat info {};
    if (::stat(clean.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *error = ENOTDIR;
        return false;
    }
    return true;
}

// Device of path or, when it does not exist yet, of its nearest existing ancestor.
bool deviceOfNearest(QByteArray path, dev_t *device)
{
    path = FilePath::absolute(path);
    struct stat info {};
    while (::stat(path.constData(), &info) != 0) {
        if (errno != ENOENT || path == "/")
            return false;
        path = FilePath::parent(path);
    }
    *device = info.st_dev;
    return true;
}

QByteArray userIdText()
{
    return QByteArray::number(::getuid());
}

struct TrashLocation
{
    QByteArray directory; // holds files/ and info/
    QByteArray topdir;    // empty for the home trash: paths are stored absolute there
};

bool makeFilesAndInfo(const QByteArray &trash, dev_t device, int *error)
{
    return ensureOwnFolder(trash + "/files", device, error) && ensureOwnFolder(trash + "/info", device, error);
}

QByteArray childOf(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool findVolumeTrash(const QByteArray &path, dev_t device, TrashLocation *location, int *error)
{
    const QByteArray topdir = MountTable::mountPointOf(path);
    if (topdir.isEmpty()) {
        *error = ENOENT;
        return false;
    }
    const QByteArray shared = childOf(topdir, ".Trash");
    struct stat info {};
    if (::lstat(shared.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && (info.st_mode & S_ISVTX) && info.st_dev == device) {
        const QByteArray own = shared + '/' + userIdText();
        if (ensureOwnFolder(own, device, error) && makeFilesAndInfo(own, device, error)) {
            *location = {own, topdir};
            return true;
        }
    }
    const QByteArray own = childOf(topdir, ".Trash-" + userIdText());
    if (ensureOwnFolder(own, device, error) && makeFilesAndInfo(own, device, error)) {
        *location = {own, topdir};
        return true;
    }
    return false;
}

bool findTrash(const QByteArray &path, dev_t device, TrashLocation *location, Trash::Outcome *error)
{
    const QByteArray home = encoded(Trash::homeTrashFolder());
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

// The length of the longest prefix of stem, at most limit bytes, that does not end inside a
// UTF-8 sequence (bytes that are not UTF-8 count one by one).
qsizetype cutPoint(const QByteArray &stem, qsizetype limit)
{
    const qsizetype cut = std::min(limit, stem.size());
    qsizetype lead = cut;
    while (lead > 0 && cut - lead < 3 && (uchar(stem[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return cut;
    const uchar byte = uchar(stem[lead - 1]);
    const qsizetype length = byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 && byte < 0xF0 ? 3 : byte >= 0xC0 && byte < 0xE0 ? 2 : 1;
    return (lead - 1) + length > cut ? lead - 1 : cut;
}

// The name the item gets in the trash on the attempt-th try: "name", "stem.2.ext", ...
QByteArray candidateName(const QByteArray &name, int attempt)
{
    QByteArray stem = name;
    QByteArray suffix;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0) {
        stem = name.left(dot);
        suffix = name.mid(dot);
    }
    if (attempt > 1)
        suffix = '.' + QByteArray::number(attempt) + suffix;
    if (suffix.size() >= kMaxNameBytes)
        suffix.clear();
    if (stem.size() + suffix.size() > kMaxNameBytes)
        stem.truncate(cutPoint(stem, kMaxNameBytes - suffix.size()));
    return stem + suffix;
}

// The Path value of an item's .trashinfo. A volume trash records the path relative to its
// volume's top folder, so the volume can be mounted elsewhere; the home trash records it whole.
QByteArray storedPathFor(const QByteArray &path, const TrashLocation &location)
{
    QByteArray stored = path;
    const QByteArray top = location.topdir == "/" ? QByteArray() : location.topdir;
    if (!location.topdir.isEmpty() && path.startsWith(top + '/'))
        stored = path.mid(top.size() + 1);
    return Trash::encodePath(stored);
}

QByteArray infoContents(const QByteArray &storedPath, const QByteArray &deletionDate)
{
    return QByteArrayLiteral("[Trash Info]\nPath=") + storedPath + QByteArrayLiteral("\nDeletionDate=") + deletionDate
        + '\n';
}

// The Path value of a .trashinfo file, as stored (percent-encoded); empty when it cannot be read.
// A .trashinfo is a few lines; anything much larger is not one of them.
constexpr qint64 kMaxInfoSize = 64 * 1024;

// The whole of a .trashinfo; empty when it cannot be read or is no trash record.
QByteArray readInfo(const QByteArray &infoPath)
{
    QFile file;
    // Without waiting, and only a regular file: a pipe in its place must not stall the reader.
    const int fd = infoPath.isEmpty() ? -1 : ::open(infoPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxInfoSize
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    const QByteArray contents = file.read(kMaxInfoSize);
    if (!contents.startsWith("[Trash Info]"))
        return {};
    return contents;
}

// The value of key ("Path", "DeletionDate") in a .trashinfo, as stored; empty when it cannot be
// read.
QByteArray recordValueIn(const QByteArray &infoPath, const QByteArray &key)
{
    const QList<QByteArray> lines = readInfo(infoPath).split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "[Trash Info]")
        return {};
    const QByteArray prefix = key + '=';
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

QByteArray storedPathIn(const QByteArray &infoPath)
{
    return recordValueIn(infoPath, "Path");
}

// Whether the home Trash record at infoPath names a place where nothing is: its Path is readable,
// absolute, and nothing is there.
bool namesNothing(const QByteArray &infoPath)
{
    const QByteArray stored = storedPathIn(infoPath);
    const QByteArray path = Trash::decodePath(stored);
    if (stored.isEmpty() || !path.startsWith('/') || path.contains('\0'))
        return false;
    struct stat place;
    return ::lstat(path.constData(), &place) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// Creates info/<name>.trashinfo exclusively. Returns 0, EEXIST when the name is taken, or errno.
int createInfo(int infoFd, const QByteArray &name, const QByteArray &contents)
{
    const QByteArray file = name + ".trashinfo";
    const int fd = ::openat(infoFd, file.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    bool ok = DescriptorWriter::writeAll(fd, contents);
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

bool keepsInodeNumbersAt(int folderFd)
{
    struct statfs fileSystem {};
    // Unknown counts as stable: the stricter identity then refuses rather than takes a stranger.
    return ::fstatfs(folderFd, &fileSystem) != 0 || Trash::keepsInodeNumbers(long(fileSystem.f_type));
}

std::mutex mountTableMutex;

QByteArray &givenMountTable()
{
    static QByteArray path;
    return path;
}

QByteArray mountTablePath()
{
    std::lock_guard lock(mountTableMutex);
    return givenMountTable().isEmpty() ? QByteArrayLiteral("/proc/self/mountinfo") : givenMountTable();
}

bool isListedMountPoint(const QByteArray &folder)
{
    QFile table(QFile::decodeName(mountTablePath()));
    return table.open(QIODevice::ReadOnly) && MountTable::mountPointsIn(table.readAll()).contains(folder);
}

// Whether a resolved folder is the top of the volume device: the root, a folder whose parent
// lies on another device (a mount point, or a btrfs subvolume, where moveToTrash puts its trash
// as well), or a mount point the table lists (a bind mount).
bool isVolumeTop(const QByteArray &folder, dev_t device)
{
    struct stat own {};
    if (::lstat(folder.constData(), &own) != 0 || !S_ISDIR(own.st_mode) || own.st_dev != device)
        return false;
    if (folder == "/")
        return true;
    struct stat above {};
    if (::lstat(FilePath::parent(folder).constData(), &above) != 0)
        return false;
    return above.st_dev != device || isListedMountPoint(folder);
}

// Whether a resolved folder is a volume trash of this user: $topdir/.Trash-$uid, or
// $topdir/.Trash/$uid where $topdir/.Trash is a sticky folder, a folder of this user's on the
// volume whose top $topdir is.
bool isVolumeTrash(const QByteArray &folder)
{
    const QByteArray name = FilePath::lastComponent(folder);
    const QByteArray above = FilePath::parent(folder);
    const bool ownTrash = name == ".Trash-" + userIdText();
    const bool inSharedTrash = name == userIdText() && FilePath::lastComponent(above) == ".Trash";
    if (!ownTrash && !inSharedTrash)
        return false;
    struct stat trash {};
    if (::lstat(folder.constData(), &trash) != 0 || !S_ISDIR(trash.st_mode) || trash.st_uid != ::getuid())
        return false;
    if (ownTrash)
        return isVolumeTop(above, trash.st_dev);
    struct stat shared {};
    return ::lstat(above.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)
           && shared.st_dev == trash.st_dev && isVolumeTop(FilePath::parent(above), trash.st_dev);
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

bool Trash::ensureHomeTrash()
{
    const QByteArray home = encoded(homeTrashFolder());
    int code = 0;
    if (makePath(home, &code) && makeFilesAndInfo(home, 0, &code))
        return true;
    errno = code;
    return false;
}

Trash::Outcome Trash::moveToTrash(const QByteArray &path, const QByteArray &originalPath)
{
    const QByteArray clean = FilePath::absolute(path);
    const QByteArray original = originalPath.isEmpty() ? clean : FilePath::absolute(originalPath);
    const QByteArray name = FilePath::lastComponent(original);
    struct stat item {};
    if (name.isEmpty())
        return failure(EINVAL);
    if (::lstat(clean.constData(), &item) != 0)
        return failure(errno);

    TrashLocation location;
    Outcome error;
    if (!findTrash(clean, item.st_dev, &location, &error))
        return error;

    const FolderHandle info(location.directory + "/info");
    const FolderHandle files(location.directory + "/files");
    if (info.fd() < 0 || files.fd() < 0)
        return failure(errno);

    const QByteArray storedPath = storedPathFor(original, location);
    const QByteArray deletionDate =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1();
    const QByteArray contents = infoContents(storedPath, deletionDate);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const QByteArray candidate = candidateName(name, attempt);
        const int created = createInfo(info.fd(), candidate, contents);
        if (created == EEXIST)
            continue;
        if (created != 0)
            return failure(created);
        if (::renameat2(AT_FDCWD, clean.constData(), files.fd(), candidate.constData(), RENAME_NOREPLACE) == 0) {
            // A rename keeps the item's inode: it is the one looked at above.
            Outcome done;
            done.trashedPath = location.directory + "/files/" + candidate;
            done.identity = {item.st_dev, item.st_ino,
                             FilePath::absolute(location.directory + "/info/" + candidate + ".trashinfo"), storedPath,
                             keepsInodeNumbersAt(files.fd()), deletionDate, 0, 0};
            return done;
        }
        const int code = errno;
        ::unlinkat(info.fd(), (candidate + ".trashinfo").constData(), 0);
        if (code != EEXIST)
            return failure(code);
    }
    return failure(EEXIST);
}

bool Trash::holds(const QByteArray &trashedPath, const Identity &identity)
{
    struct stat item {};
    if (identity.inode == 0 || ::lstat(trashedPath.constData(), &item) != 0 || item.st_dev != identity.device)
        return false;
    if (identity.inodeIsStable && item.st_ino != identity.inode)
        return false;
    // An inode number is used again once its file is gone, and where inode numbers change the
    // device is all that is left of the item itself: the record must be the item's too, with
    // the place it came from and the moment it was trashed (an item from the same place trashed
    // under the same name after the Trash was emptied has a later one).
    const QByteArray info = infoPathFor(trashedPath);
    return !info.isEmpty() && info == identity.infoPath && storedPathIn(info) == identity.storedPath
           && recordValueIn(info, "DeletionDate") == identity.deletionDate;
}

bool Trash::keepsInodeNumbers(long fileSystemType)
{
    // These number an item by where its entry lies or by the kernel's passing cache.
    constexpr long msdos = 0x4d44;
    constexpr long exfat = 0x2011BAB0;
    constexpr long fuse = 0x65735546;
    return fileSystemType != msdos && fileSystemType != exfat && fileSystemType != fuse;
}

int Trash::restore(const QByteArray &trashedPath, const QByteArray &originalPath, const Identity &identity)
{
    // The Trash may have been emptied and another item of the same name put there since: only
    // the very item that was trashed goes back.
    if (!holds(trashedPath, identity))
        return notInTrash;
    const QByteArray info = identity.infoPath;
    if (::renameat2(AT_FDCWD, trashedPath.constData(), AT_FDCWD, originalPath.constData(), RENAME_NOREPLACE) != 0)
        return errno;
    if (::unlink(info.constData()) != 0 && errno != ENOENT)
        Log::warning(QStringLiteral("Trash"), QStringLiteral("could not remove trash info"),
                   {{QStringLiteral("errno"), errno}});
    return 0;
}

void Trash::setMountTable(const QByteArray &path)
{
    std::lock_guard lock(mountTableMutex);
    givenMountTable() = path;
}

bool Trash::isTrashFolder(const QByteArray &folder)
{
    const QByteArray real = FilePath::resolved(folder);
    if (real.isEmpty())
        return false;
    return real == FilePath::resolved(encoded(homeTrashFolder())) || isVolumeTrash(real);
}

namespace {

// Whether a resolved folder lies at or below the files/ folder of one of this user's trash
// folders (homeTrash: the home trash, resolved).
bool liesInTrashFiles(const QByteArray &folder, const QByteArray &homeTrash)
{
    for (QByteArray above = folder;; above = FilePath::parent(above)) {
        const QByteArray trash = FilePath::parent(above);
        if (FilePath::lastComponent(above) == "files" && (trash == homeTrash || Trash::isTrashFolder(trash)))
            return true;
        if (above == trash)
            return false;
    }
}

} // namespace

QByteArray Trash::realPathInTrash(const QByteArray &path)
{
    const QByteArray clean = FilePath::absolute(path);
    const QByteArray name = FilePath::lastComponent(clean);
    if (name.isEmpty())
        return {};
    const QByteArray folder = FilePath::resolved(FilePath::parent(clean));
    // The home trash may itself be reached through a link (a home folder on another disk).
    if (folder.isEmpty() || !liesInTrashFiles(folder, FilePath::resolved(encoded(homeTrashFolder()))))
        return {};
    return FilePath::join(folder, name);
}

QByteArray Trash::realFolderInTrash(int folderFd)
{
    // The kernel names where the descriptor's folder is now; that place must still be the very
    // folder, or it moved (or went) since and nothing is known of where it lies.
    char target[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(folderFd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    if (length <= 0 || target[0] != '/')
        return {};
    const QByteArray folder(target, length);
    struct stat opened {};
    struct stat named {};
    if (::fstat(folderFd, &opened) != 0 || ::lstat(folder.constData(), &named) != 0 || !S_ISDIR(named.st_mode)
        || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return {};
    return liesInTrashFiles(folder, FilePath::resolved(encoded(homeTrashFolder()))) ? folder : QByteArray();
}

qsizetype Trash::countInTrash(const QList<QByteArray> &paths)
{
    const QByteArray homeTrash = FilePath::resolved(encoded(homeTrashFolder()));
    QHash<QByteArray, bool> folderInTrash;
    qsizetype count = 0;
    for (const QByteArray &path : paths) {
        const QByteArray clean = FilePath::absolute(path);
        if (FilePath::lastComponent(clean).isEmpty())
            continue;
        const QByteArray parent = FilePath::parent(clean);
        auto known = folderInTrash.constFind(parent);
        if (known == folderInTrash.cend()) {
            const QByteArray folder = FilePath::resolved(parent);
            known = folderInTrash.insert(parent, !folder.isEmpty() && liesInTrashFiles(folder, homeTrash));
        }
        count += *known ? 1 : 0;
    }
    return count;
}

QByteArray Trash::recordPathFor(const QByteArray &trashedPath)
{
    const QByteArray stored = FilePath::absolute(trashedPath);
    const QByteArray filesFolder = FilePath::parent(stored);
    if (FilePath::lastComponent(filesFolder) != "files" || !isTrashFolder(FilePath::parent(filesFolder)))
        return {};
    return FilePath::parent(filesFolder) + "/info/" + FilePath::lastComponent(stored) + ".trashinfo";
}

QByteArray Trash::infoPathFor(const QByteArray &trashedPath)
{
    const QByteArray info = recordPathFor(trashedPath);
    struct stat status {};
    if (info.isEmpty() || ::lstat(info.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return info;
}

QByteArray Trash::recordOf(const QByteArray &trashedPath)
{
    return readInfo(infoPathFor(trashedPath));
}

void Trash::forgetRecord(const QByteArray &trashedPath)
{
    const QByteArray info = infoPathFor(trashedPath);
    if (!info.isEmpty() && ::unlink(info.constData()) != 0 && errno != ENOENT)
        Log::warning(QStringLiteral("Trash"), QStringLiteral("could not remove trash info"),
                     {{QStringLiteral("errno"), errno}});
}

int Trash::writeRecord(const QByteArray &trashedPath, const QByteArray &record)
{
    const QByteArray info = recordPathFor(trashedPath);
    if (info.isEmpty())
        return ENOTDIR;
    const FolderHandle folder(FilePath::parent(info));
    if (folder.fd() < 0)
        return errno;
    const QByteArray name = FilePath::lastComponent(info);
    return createInfo(folder.fd(), name.left(name.size() - qsizetype(strlen(".trashinfo"))), record);
}

int Trash::renameRecord(const QByteArray &trashedPath, const QByteArray &newPath)
{
    if (recordPathFor(newPath).isEmpty())
        return ENOENT;
    // A copy under the new name first, so that the record is never missing and never replaces
    // another; a copy, not a second link, since the Trash of a FAT drive has no links.
    const QByteArray record = recordOf(trashedPath);
    if (record.isEmpty())
        return infoPathFor(trashedPath).isEmpty() ? ENOENT : EIO;
    return writeRecord(newPath, record);
}

void Trash::removeOrphanRecords(const QDateTime &writtenBefore)
{
    const QByteArray trash = QFile::encodeName(homeTrashFolder());
    const FolderHandle info(trash + "/info");
    const FolderHandle files(trash + "/files");
    if (info.fd() < 0 || files.fd() < 0)
        return;
    const int listFd = ::dup(info.fd());
    DIR *directory = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!directory) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    const qint64 limit = writtenBefore.toSecsSinceEpoch();
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray file(entry->d_name);
        if (!file.endsWith(".trashinfo") || file.size() == qsizetype(strlen(".trashinfo")))
            continue;
        const QByteArray name = file.left(file.size() - qsizetype(strlen(".trashinfo")));
        struct stat record {};
        struct stat item {};
        // A record written just now may belong to an item on its way in: it is written first.
        if (::fstatat(info.fd(), file.constData(), &record, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(record.st_mode)
            || record.st_mtime >= limit)
            continue;
        // Other programs write the record first and then move the item in, which for a big tree
        // from another disk takes a while: while the place the record names still holds
        // something, or cannot be told, the record stays. That place is looked at before files/:
        // an item that leaves it for files/ in between is then found there, where in the other
        // order it would be missed in both.
        if (!namesNothing(trash + "/info/" + file))
            continue;
        if (::fstatat(files.fd(), name.constData(), &item, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
            continue;
        if (::unlinkat(info.fd(), file.constData(), 0) != 0 && errno != ENOENT)
            Log::warning(QStringLiteral("Trash"), QStringLiteral("could not remove trash info"),
                         {{QStringLiteral("errno"), errno}});
    }
    ::closedir(directory);
}

QByteArray Trash::originalPathFor(const QByteArray &trashedPath)
{
    const QByteArray stored = storedPathIn(infoPathFor(trashedPath));
    if (stored.isEmpty())
        return {};
    const QByteArray path = decodePath(stored);
    if (path.startsWith('/'))
        return path;
    // A volume trash stores paths relative to the volume's top folder.
    const QByteArray trash = FilePath::parent(FilePath::parent(FilePath::absolute(trashedPath)));
    QByteArray topdir = FilePath::parent(trash);
    if (FilePath::lastComponent(trash) == userIdText())
        topdir = FilePath::parent(topdir);
    return FilePath::absolute(topdir + '/' + path);
}

QByteArray Trash::encodePath(const QByteArray &path)
{
    return path.toPercentEncoding("/");
}

QByteArray Trash::decodePath(const QByteArray &encodedPath)
{
    return QByteArray::fromPercentEncoding(encodedPath);
}
