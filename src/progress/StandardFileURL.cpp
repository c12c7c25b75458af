#include "progress/StandardFileURL.h"

#include <QDir>

QUrl StandardFileURL::standardized(const QUrl &url)
{
    if (!url.isLocalFile())
        return url;
    return fromPath(url.toLocalFile());
}

QUrl StandardFileURL::fromPath(const QString &path)
{
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

QUrl StandardFileURL::parentFolder(const QUrl &url)
{
    return QUrl::fromLocalFile(parentFolderPath(url.toLocalFile()));
}

QString StandardFileURL::parentFolderPath(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (cleaned == QStringLiteral("/"))
        return cleaned; // cleanPath keeps a ".." above the root
    return QDir::cleanPath(cleaned + QStringLiteral("/.."));
}
