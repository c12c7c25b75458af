#include "platform/FileIconProvider.h"

#include "platform/FilePath.h"
#include "platform/IconTheme.h"

#include <QMimeDatabase>
#include <sys/stat.h>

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

QIcon FileIconProvider::iconForPath(const QByteArray &path)
{
    IconTheme::ensure();
    struct stat info;
    if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return firstThemeIcon({QStringLiteral("folder")});
    const QString name = FilePath::displayText(FilePath::lastComponent(path));
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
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
