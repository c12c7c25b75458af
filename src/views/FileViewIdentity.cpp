#include "views/FileViewIdentity.h"

#include "platform/FilePath.h"

QByteArray FileViewIdentity::pathKey(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QByteArray FileViewIdentity::pathKey(const FileItem &item)
{
    return FilePath::standardized(item.path());
}

QSet<QByteArray> FileViewIdentity::pathKeys(const QList<QUrl> &urls)
{
    QSet<QByteArray> keys;
    keys.reserve(urls.size());
    for (const QUrl &url : urls)
        keys.insert(pathKey(url));
    return keys;
}

QByteArray FileViewIdentity::plainKey(const QUrl &url)
{
    return FilePath::fromUrl(url);
}
