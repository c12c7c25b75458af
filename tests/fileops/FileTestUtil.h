#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

// Small helpers over the raw system calls, so tests see exactly what is on disk.
namespace FileTestUtil {

inline struct stat lstatOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

inline bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

inline mode_t modeOf(const QString &path)
{
    return lstatOf(path).st_mode & 07777;
}

inline void setMode(const QString &path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

inline void setModified(const QString &path, qint64 seconds, long nanoseconds)
{
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

inline bool setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return ::lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

inline QByteArray attribute(const QString &path, const char *name)
{
    char buffer[4096];
    const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
    return n < 0 ? QByteArray("<none>") : QByteArray(buffer, int(n));
}

inline QByteArray readLink(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, int(n));
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of size bytes whose pages tell their offsets apart.
inline void writePattern(const QString &path, qint64 size)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block(64 * 1024, '\0');
    for (qint64 written = 0; written < size;) {
        for (int i = 0; i < block.size(); i += 4096)
            *reinterpret_cast<qint64 *>(block.data() + i) = written + i;
        const qint64 n = qMin<qint64>(block.size(), size - written);
        f.write(block.constData(), n);
        written += n;
    }
}

} // namespace FileTestUtil
