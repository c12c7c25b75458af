#include "browser/UrlHelpers.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

QByteArray pathWithoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString displayNameOfPath(const QByteArray &rawPath)
{
    const QByteArray path = pathWithoutTrailingSlashes(rawPath);
    if (path == "/")
        return QStringLiteral("/");
    const QByteArray last = FilePath::lastComponent(path);
    return FilePath::displayText(last.isEmpty() ? path : last);
}

} // namespace

QString urlDisplayName(const QUrl &url)
{
    const QByteArray path = FilePath::fromUrl(url);
    // The folder the user browses as the Trash is "files" inside it: it goes by the Trash's name.
    // Only a path ending in "files", or in a component that standardizing takes away, can name
    // it; the others (a job names each of thousands of items) skip standardizing both paths.
    const QByteArray last = FilePath::lastComponent(path);
    const bool mayBeTrashFolder = last == "files" || last.isEmpty() || last == "." || last == "..";
    if (mayBeTrashFolder
        && FilePath::standardized(path) == FilePath::standardized(QFile::encodeName(Trash::homeFilesFolder())))
        return L10n::text(QStringLiteral("sidebar.system.trash"));
    return displayNameOfPath(path);
}

QString normalizedURLPath(const QUrl &url)
{
    return FilePath::comparableText(FilePath::standardized(FilePath::fromUrl(url)));
}

QString displayLocationPath(const QUrl &url, bool abbreviatingHome)
{
    const QByteArray target = FilePath::standardized(FilePath::fromUrl(url));
    const QByteArray home = FilePath::standardized(QFile::encodeName(QDir::homePath()));
    const bool homeBase = abbreviatingHome && home != "/"
        && (target == home || target.startsWith(home + '/'));
    const QByteArray base = homeBase ? home : QByteArray("/");

    QStringList names;
    QByteArray current = target;
    while (current != base && current != "/" && !current.isEmpty() && current != ".") {
        names.prepend(displayNameOfPath(current));
        current = FilePath::parent(current);
    }
    const QString prefix = homeBase ? QStringLiteral("~") : QStringLiteral("/");
    if (names.isEmpty())
        return prefix;
    return homeBase ? prefix + QLatin1Char('/') + names.join(QLatin1Char('/'))
                    : prefix + names.join(QLatin1Char('/'));
}
