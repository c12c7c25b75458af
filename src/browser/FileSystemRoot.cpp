#include "browser/FileSystemRoot.h"

const QUrl &fileSystemRootURL()
{
    static const QUrl url = QUrl::fromLocalFile(QStringLiteral("/"));
    return url;
}

const QByteArray &fileSystemRootPath()
{
    static const QByteArray path = QByteArrayLiteral("/");
    return path;
}
