#include "pane/SelectionURLs.h"

#include "browser/BrowserViewModel.h"
#include "platform/FilePath.h"

#include <QSet>

QList<QUrl> SelectionURLs::uniqueStandardized(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    QSet<QByteArray> seen;
    for (const QUrl &url : urls) {
        const QByteArray key = pathKey(url);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        result.append(FilePath::toUrl(key));
    }
    return result;
}

QUrl SelectionURLs::folderOf(const QUrl &url)
{
    return FilePath::toUrl(FilePath::parent(pathKey(url)));
}

QByteArray SelectionURLs::pathKey(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

static QSet<QByteArray> keysOf(const FileItemList &items)
{
    QSet<QByteArray> keys;
    keys.reserve(items.size());
    for (const FileItemPtr &item : items)
        if (item)
            keys.insert(FilePath::standardized(item->path()));
    return keys;
}

static bool allIn(const QSet<QByteArray> &keys, const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        if (!keys.contains(SelectionURLs::pathKey(url)))
            return false;
    return true;
}

bool SelectionURLs::areSelected(const BrowserViewModel &model, const QList<QUrl> &urls)
{
    return allIn(keysOf(model.selectedItems().items()), urls);
}

bool SelectionURLs::areListed(const BrowserViewModel &model, const QList<QUrl> &urls)
{
    return allIn(keysOf(model.items()), urls);
}
