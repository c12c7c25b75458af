#include "browser/LocationList.h"

#include "platform/FilePath.h"

QByteArray LocationList::keyOf(const FileItem &item)
{
    return item.pathKey();
}

QByteArray LocationList::keyOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QList<QUrl> LocationList::urls() const
{
    if (m_items.isEmpty())
        return m_urls;
    QList<QUrl> urls;
    urls.reserve(m_items.size());
    for (const FileItemPtr &item : m_items)
        urls.append(FilePath::toUrl(keyOf(*item)));
    return urls;
}

QUrl LocationList::first() const
{
    if (!m_items.isEmpty())
        return FilePath::toUrl(keyOf(*m_items.constFirst()));
    return m_urls.isEmpty() ? QUrl() : m_urls.constFirst();
}

PathKeySet LocationList::pathKeys() const
{
    QList<QByteArray> keys;
    keys.reserve(size());
    for (const FileItemPtr &item : m_items)
        keys.append(keyOf(*item));
    for (const QUrl &url : m_urls)
        keys.append(keyOf(url));
    return PathKeySet(std::move(keys));
}

LocationList LocationList::without(const PathKeySet &keys) const
{
    if (!m_items.isEmpty()) {
        FileItemList kept;
        for (const FileItemPtr &item : m_items)
            if (!keys.contains(keyOf(*item)))
                kept.append(item);
        return kept;
    }
    QList<QUrl> kept;
    for (const QUrl &url : m_urls)
        if (!keys.contains(keyOf(url)))
            kept.append(url);
    return kept;
}
