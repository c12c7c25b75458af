#include "platform/BookmarkData.h"

#include <QDataStream>
#include <QIODevice>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint8 recordVersion = 1;

struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<Identity> identityOf(const QByteArray &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return std::nullopt;
    return Identity{quint64(info.st_dev), quint64(info.st_ino)};
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// The entry of folder whose device and inode are the remembered ones.
std::optional<QByteArray> findInFolder(const QByteArray &folder, const Identity &wanted)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    std::unique_ptr<DIR, int (*)(DIR *)> closer(dir, ::closedir);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_ino != wanted.inode)
            continue;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (quint64(info.st_dev) == wanted.device && quint64(info.st_ino) == wanted.inode)
            return folder == "/" ? QByteArray("/" + name) : QByteArray(folder + '/' + name);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> BookmarkData::create(const QByteArray &path)
{
    if (path.isEmpty() || !path.startsWith('/'))
        return std::nullopt;
    const auto identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << recordVersion << path << identity->device << identity->inode;
    return data;
}

std::optional<BookmarkData::Record> BookmarkData::read(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    quint8 version = 0;
    Record record;
    in >> version >> record.path >> record.device >> record.inode;
    if (in.status() != QDataStream::Ok || version != recordVersion || !in.atEnd() || !record.path.startsWith('/'))
        return std::nullopt;
    return record;
}

std::optional<QByteArray> BookmarkData::resolve(const QByteArray &data)
{
    const std::optional<Record> record = read(data);
    if (!record)
        return std::nullopt;
    const Identity remembered{record->device, record->inode};
    const auto now = identityOf(record->path);
    if (now && now->device == remembered.device && now->inode == remembered.inode)
        return record->path;
    return findInFolder(parentOf(record->path), remembered);
}
