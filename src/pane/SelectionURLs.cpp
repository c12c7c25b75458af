#include "pane/SelectionURLs.h"

#include "browser/BrowserViewModel.h"
#include "platform/ByteArrayHash.h"
#include "platform/FilePath.h"

#include <QSet>
#include <algorithm>

// A file URL with nothing but its path: the form FilePath::toUrl makes of a path.
static bool isPlainFileUrl(const QUrl &url)
{
    return url.scheme() == QLatin1String("file") && url.host().isEmpty() && url.userInfo().isEmpty()
           && url.port() == -1 && !url.hasQuery() && !url.hasFragment();
}

QList<QUrl> SelectionURLs::uniqueStandardized(const QList<QUrl> &urls, bool *inOneFolder, PathKeySet *keySet)
{
    // The results of a bulk operation are thousands: each URL is read once, and repeats are looked
    // for only when the sorted keys show there are some.
    QList<QByteArray> keys;
    keys.reserve(urls.size());
    std::vector<bool> standardAlready;
    standardAlready.reserve(std::size_t(urls.size()));
    for (const QUrl &url : urls) {
        const QByteArray path = FilePath::fromUrl(url);
        keys.append(FilePath::standardized(path));
        // A plain file URL of a path that is standard already is kept as it is: making thousands
        // of URLs again would cost more than the rest of the work.
        standardAlready.push_back(keys.constLast().constData() == path.constData() && isPlainFileUrl(url));
    }
    const qsizetype emptyKeys = std::count(keys.cbegin(), keys.cend(), QByteArray());
    const PathKeySet unique = emptyKeys > 0 ? PathKeySet(keys).without({QByteArray()}) : PathKeySet(keys);
    const bool hasRepeats = unique.size() < keys.size() - emptyKeys;
    ByteArraySet seen;
    if (hasRepeats)
        seen.reserve(std::size_t(urls.size()));
    QList<QUrl> result;
    result.reserve(urls.size());
    QByteArray firstFolder;
    bool oneFolder = true;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QByteArray &key = keys[i];
        if (key.isEmpty() || (hasRepeats && !seen.insert(key).second))
            continue;
        // The folder of a standardised path is all before its last slash ("/" for "/x").
        const qsizetype slash = key.lastIndexOf('/');
        const QByteArrayView folder = slash < 0 ? QByteArrayView(".") : QByteArrayView(key).first(std::max<qsizetype>(slash, 1));
        if (result.isEmpty())
            firstFolder = folder.toByteArray();
        else if (oneFolder && folder != firstFolder)
            oneFolder = false;
        result.append(standardAlready[std::size_t(i)] ? urls[i] : FilePath::toUrl(key));
    }
    if (inOneFolder)
        *inOneFolder = oneFolder;
    if (keySet)
        *keySet = unique;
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

PathKeySet SelectionURLs::pathKeys(const QList<QUrl> &urls)
{
    QList<QByteArray> keys;
    keys.reserve(urls.size());
    for (const QUrl &url : urls)
        keys.append(pathKey(url));
    return PathKeySet(std::move(keys));
}

// Whether every key is among the items' keys. The items are looked up in the keys (the items of
// one listing or selection are each once): no set is made of a listing of thousands.
static bool allIn(const FileItemList &items, const PathKeySet &keys)
{
    qsizetype found = 0;
    for (const FileItemPtr &item : items)
        if (item && keys.contains(item->pathKey()))
            ++found;
    return found >= keys.size();
}

bool SelectionURLs::areSelected(const BrowserViewModel &model, const QList<QUrl> &urls)
{
    return areSelected(model, pathKeys(urls));
}

bool SelectionURLs::areSelected(const BrowserViewModel &model, const PathKeySet &keys)
{
    return allIn(model.selectedItems().items(), keys);
}

bool SelectionURLs::areListed(const BrowserViewModel &model, const QList<QUrl> &urls)
{
    return areListed(model, pathKeys(urls));
}

bool SelectionURLs::areListed(const BrowserViewModel &model, const PathKeySet &keys)
{
    return allIn(model.items(), keys);
}
