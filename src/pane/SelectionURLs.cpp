#include "pane/SelectionURLs.h"

#include "browser/BrowserViewModel.h"
#include "platform/ByteArrayHash.h"
#include "platform/FilePath.h"

#include <QSet>
#include <algorithm>

QList<QUrl> SelectionURLs::uniqueStandardized(const QList<QUrl> &urls, bool *inOneFolder)
{
    QList<QUrl> result;
    result.reserve(urls.size());
    // A standard set made at its full size: the results of a bulk operation are thousands.
    ByteArraySet seen;
    seen.reserve(std::size_t(urls.size()));
    QByteArray firstFolder;
    bool oneFolder = true;
    for (const QUrl &url : urls) {
        const QByteArray key = pathKey(url);
        if (key.isEmpty() || !seen.insert(key).second)
            continue;
        // The folder of a standardised path is all before its last slash ("/" for "/x").
        const qsizetype slash = key.lastIndexOf('/');
        const QByteArrayView folder = slash < 0 ? QByteArrayView(".") : QByteArrayView(key).first(std::max<qsizetype>(slash, 1));
        if (result.isEmpty())
            firstFolder = folder.toByteArray();
        else if (oneFolder && folder != firstFolder)
            oneFolder = false;
        result.append(FilePath::toUrl(key));
    }
    if (inOneFolder)
        *inOneFolder = oneFolder;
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
