#include "views/FileViewIdentity.h"

#include "platform/FilePath.h"

#include <QHash>

QByteArray FileViewIdentity::pathKey(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QByteArray FileViewIdentity::pathKey(const FileItem &item)
{
    return item.pathKey();
}

ByteArraySet FileViewIdentity::pathKeys(const QList<QUrl> &urls)
{
    ByteArraySet keys;
    keys.reserve(std::size_t(urls.size()));
    for (const QUrl &url : urls)
        keys.insert(pathKey(url));
    return keys;
}

QByteArray FileViewIdentity::plainKey(const QUrl &url)
{
    return FilePath::fromUrl(url);
}

FileViewIdentity::SelectionMatch FileViewIdentity::matchSelection(const FileItemList &selected,
                                                                  const FileItemList &listed)
{
    SelectionMatch match;
    if (selected.isEmpty())
        return match;
    QSet<const FileItem *> objects;
    objects.reserve(selected.size());
    for (const FileItemPtr &item : selected)
        objects.insert(item.get());
    QSet<const FileItem *> hit;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (objects.contains(listed[i].get()))
            match.positions.append(i);
    }
    if (match.positions.size() == objects.size())
        return match;

    // Some were replaced (or are not listed at all): those are looked for by path.
    for (const qsizetype position : std::as_const(match.positions))
        hit.insert(listed[position].get());
    QHash<QByteArray, FileItemPtr> rest;
    for (const FileItemPtr &item : selected) {
        if (!hit.contains(item.get()))
            rest.insert(item->path(), item);
    }
    match.positions.clear();
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (hit.contains(listed[i].get()) || rest.remove(listed[i]->path()))
            match.positions.append(i);
    }
    for (const FileItemPtr &item : selected) {
        if (rest.contains(item->path()))
            match.missing.append(item);
    }
    return match;
}
