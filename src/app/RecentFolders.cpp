#include "app/RecentFolders.h"

#include "platform/FilePath.h"

#include <QFile>

QString RecentFolders::standardizedPath(const QUrl &folder)
{
    return QFile::decodeName(FilePath::standardized(FilePath::fromUrl(folder)));
}

QStringList RecentFolders::recording(const QStringList &current, const QString &path)
{
    QStringList list = current;
    list.removeAll(path);
    list.prepend(path);
    if (list.size() > limit)
        list.resize(limit);
    return list;
}

QString RecentFolders::displayPath(const QString &path, const QString &home)
{
    if (home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}
