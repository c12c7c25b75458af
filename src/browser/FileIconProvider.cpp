#include "browser/FileIconProvider.h"

#include "platform/IconTheme.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace {

QIcon firstThemeIcon(std::initializer_list<QString> names)
{
    for (const QString &name : names) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

} // namespace

QIcon FileIconProvider::iconForPath(const QString &path)
{
    IconTheme::ensure();
    const QFileInfo info(path);
    if (info.isDir())
        return firstThemeIcon({QStringLiteral("folder")});
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return firstThemeIcon({mime.iconName(), mime.genericIconName(), QStringLiteral("text-x-generic"),
                           QStringLiteral("application-x-generic")});
}

QIcon FileIconProvider::iconForType(bool isDirectory, const QString &mimeTypeName)
{
    IconTheme::ensure();
    if (isDirectory)
        return firstThemeIcon({QStringLiteral("folder")});
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeTypeName);
    return firstThemeIcon({mime.iconName(), mime.genericIconName(), QStringLiteral("text-x-generic"),
                           QStringLiteral("application-x-generic")});
}
