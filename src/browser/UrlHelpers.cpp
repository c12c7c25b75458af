#include "browser/UrlHelpers.h"

#include "browser/FilePath.h"

#include <QDir>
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
    return displayNameOfPath(FilePath::fromUrl(url));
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
