#include "commands/CopyPathFormat.h"

#include "platform/FilePath.h"
#include "platform/Volumes.h"

#include <sys/stat.h>

namespace {

// "/" counts as the first component, as the platform's path components do.
QList<QByteArray> components(const QByteArray &path)
{
    QList<QByteArray> parts{QByteArrayLiteral("/")};
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty())
            parts.append(part);
    return parts;
}

bool isExistingFolder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CopyPathFormatter::Volumes CopyPathFormatter::systemVolumes()
{
    return {&::Volumes::volumeName, [] {
                QList<QByteArray> points;
                for (const MountedVolume &volume : ::Volumes::mountedVolumes().value_or(QList<MountedVolume>()))
                    points.append(volume.path);
                return points;
            }};
}

const QList<CopyPathFormat> &CopyPathFormatter::allFormats()
{
    static const QList<CopyPathFormat> formats{CopyPathFormat::posix, CopyPathFormat::hfs, CopyPathFormat::windows,
                                               CopyPathFormat::shell, CopyPathFormat::url};
    return formats;
}

std::optional<CopyPathFormat> CopyPathFormatter::fromTag(int tag)
{
    if (tag < 0 || tag > 4)
        return std::nullopt;
    return CopyPathFormat(tag);
}

QString CopyPathFormatter::titleKey(CopyPathFormat format)
{
    switch (format) {
    case CopyPathFormat::posix:
        return QStringLiteral("menu.copyPath.posix");
    case CopyPathFormat::hfs:
        return QStringLiteral("menu.copyPath.hfs");
    case CopyPathFormat::windows:
        return QStringLiteral("menu.copyPath.windows");
    case CopyPathFormat::shell:
        return QStringLiteral("menu.copyPath.shell");
    case CopyPathFormat::url:
        return QStringLiteral("menu.copyPath.url");
    }
    return {};
}

QString CopyPathFormatter::formattedPath(const QByteArray &rawPath, CopyPathFormat format, const Volumes &volumes)
{
    const QByteArray path = FilePath::standardized(rawPath);
    const QString text = FilePath::displayText(path);
    switch (format) {
    case CopyPathFormat::posix:
        return text;
    case CopyPathFormat::windows:
        return QString(text).replace(QLatin1Char('/'), QLatin1Char('\\'));
    case CopyPathFormat::shell:
        return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("'\"'\"'")) + QLatin1Char('\'');
    case CopyPathFormat::url:
        return fileURL(path);
    case CopyPathFormat::hfs:
        return hfsPath(path, volumes);
    }
    return text;
}

QString CopyPathFormatter::formattedPaths(const QList<QByteArray> &paths, CopyPathFormat format, const Volumes &volumes)
{
    QStringList lines;
    for (const QByteArray &path : paths)
        lines.append(formattedPath(path, format, volumes));
    return lines.join(QLatin1Char('\n'));
}

QString CopyPathFormatter::hfsPath(const QByteArray &path, const Volumes &volumes)
{
    const QString name = volumes.volumeName ? volumes.volumeName(path) : QString();
    if (name.isEmpty())
        return FilePath::displayText(path);
    // The volume is the deepest mount point that holds the path ("/" holds everything).
    QByteArray volume = QByteArrayLiteral("/");
    for (const QByteArray &point : volumes.mountPoints ? volumes.mountPoints() : QList<QByteArray>()) {
        const QByteArray mount = FilePath::standardized(point);
        if (FilePath::isSameOrInside(path, mount) && mount.size() > volume.size())
            volume = mount;
    }
    const QList<QByteArray> inside = components(path).mid(components(volume).size());
    QStringList parts;
    for (const QByteArray &part : inside)
        parts.append(FilePath::displayText(part));
    return name + QLatin1Char(':') + parts.join(QLatin1Char(':'));
}

QString CopyPathFormatter::fileURL(const QByteArray &path)
{
    // Encoded from the bytes: a name that is not UTF-8 keeps its exact bytes in the URL.
    QByteArray encoded = QByteArrayLiteral("file://") + path.toPercentEncoding("/!$&'()*+,;=:@");
    if (isExistingFolder(path) && !encoded.endsWith('/'))
        encoded.append('/');
    return QString::fromLatin1(encoded);
}
