#include "progress/StandardFileURL.h"

#include "platform/FilePath.h"

#include <QDir>

QUrl StandardFileURL::standardized(const QUrl &url)
{
    if (!url.isLocalFile())
        return url;
    // On the path's bytes: a text form would turn a name that is not UTF-8 into another name.
    return FilePath::standardizedUrl(url);
}

QUrl StandardFileURL::fromPath(const QString &path)
{
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

QUrl StandardFileURL::parentFolder(const QUrl &url)
{
    return FilePath::toUrl(FilePath::parent(FilePath::fromUrl(url)));
}

QString StandardFileURL::parentFolderPath(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned == QStringLiteral("/"))
        return cleaned; // cleanPath keeps a ".." above the root
    return QDir::cleanPath(cleaned + QStringLiteral("/.."));
}
