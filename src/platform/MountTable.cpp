#include "platform/MountTable.h"

#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Mount points in the table escape space, tab, newline and backslash as three octal digits.
QByteArray unescapeMountField(const QByteArray &in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size()) {
            bool ok = false;
            const int value = in.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return out;
}

QString unescapeMountField(const QString &field)
{
    return QString::fromUtf8(unescapeMountField(field.toUtf8()));
}

bool containsPath(const QString &folder, const QString &path)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool deviceOf(const QByteArray &path, dev_t *device)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return false;
    *device = info.st_dev;
    return true;
}

} // namespace

QByteArray MountTable::mountPointOf(const QByteArray &path)
{
    const QByteArray clean = FilePath::absolute(path);
    dev_t device = 0;
    if (!deviceOf(clean, &device))
        return {};
    QByteArray top = clean;
    QByteArray current = FilePath::parent(clean);
    while (true) {
        dev_t parentDevice = 0;
        if (!deviceOf(current, &parentDevice) || parentDevice != device)
            break;
        top = current;
        if (current == "/")
            break;
        current = FilePath::parent(current);
    }
    return top;
}

QString MountTable::fileSystemTypeFor(const QString &path, const QString &mountinfoText)
{
    QString bestPoint;
    QString bestType;
    const QStringList lines = mountinfoText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Fields: id parent major:minor root mountpoint options [optional...] - fstype source ...
        const QStringList fields = line.split(QLatin1Char(' '));
        const qsizetype separator = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size())
            continue;
        const QString point = unescapeMountField(fields[4]);
        if (!containsPath(point, path) || point.size() < bestPoint.size())
            continue;
        bestPoint = point;
        bestType = fields[separator + 1];
    }
    return bestType;
}

QList<QByteArray> MountTable::mountPointsIn(const QByteArray &mountinfoText)
{
    QList<QByteArray> points;
    for (const QByteArray &line : mountinfoText.split('\n')) {
        // Fields: id parent major:minor root mountpoint ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 5)
            points.append(unescapeMountField(fields[4]));
    }
    return points;
}

std::optional<bool> MountTable::isLocal(const QByteArray &path)
{
    const QByteArray clean = FilePath::absolute(path);
    // The folder that holds the item decides; a link itself lives where its folder is.
    char *folder = ::realpath(FilePath::parent(clean).constData(), nullptr);
    if (!folder)
        return std::nullopt;
    QByteArray resolvedBytes(folder);
    ::free(folder);
    if (clean != "/")
        resolvedBytes += (resolvedBytes.endsWith('/') ? "" : "/") + FilePath::lastComponent(clean);
    // Mount points are matched as text; one whose own name is not UTF-8 is not told apart here.
    const QString resolved = QString::fromUtf8(resolvedBytes);
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString type = fileSystemTypeFor(resolved, QString::fromUtf8(table.readAll()));
    if (type.isEmpty())
        return std::nullopt;
    return !isNetworkFileSystemType(type);
}

bool MountTable::isNetworkFileSystemType(const QString &type)
{
    // The one answer to "is this a network file system" (the volume list asks it too).
    static const QSet<QString> network = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),   QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),  QStringLiteral("ncpfs"),
        QStringLiteral("9p"),        QStringLiteral("afs"),    QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("davfs"),
        QStringLiteral("davfs2"),    QStringLiteral("sshfs"),  QStringLiteral("coda"),
        QStringLiteral("afpfs"),
    };
    static const QSet<QString> networkFuse = {
        QStringLiteral("sshfs"),     QStringLiteral("gvfsd-fuse"), QStringLiteral("rclone"),
        QStringLiteral("s3fs"),      QStringLiteral("davfs2"),     QStringLiteral("curlftpfs"),
        QStringLiteral("glusterfs"), QStringLiteral("afpfs"),
    };
    if (network.contains(type))
        return true;
    if (type.startsWith(QLatin1String("fuse.")))
        return networkFuse.contains(type.mid(5));
    return false;
}
