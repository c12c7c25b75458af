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
        const QByteArray path = FilePath::fromUrl(url);
        const QByteArray key = FilePath::standardized(path);
        if (key.isEmpty() || !seen.insert(key).second)
            continue;
        // The folder of a standardised path is all before its last slash ("/" for "/x").
        const qsizetype slash = key.lastIndexOf('/');
        const QByteArrayView folder = slash < 0 ? QByteArrayView(".") : QByteArrayView(key).first(std::max<qsizetype>(slash, 1));
        if (result.isEmpty())
            firstFolder = folder.toByteArray();
        else if (oneFolder && folder != firstFolder)
            oneFolder = false;
        // A plain file URL of a path that is standard already is kept as it is: making thousands
        // of URLs again would cost more than the rest of the work.
        const bool standardAlready = key.constData() == path.constData() && isPlainFileUrl(url);
        result.append(standardAlready ? url : FilePath::toUrl(key));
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

static ByteArraySet keysOf(const FileItemList &items)
{
    ByteArraySet keys;
    keys.reserve(std::size_t(items.size()));
    for (const FileItemPtr &item : items)
        if (item)
            keys.insert(FilePath::standardized(item->path()));
    return keys;
}

static bool allIn(const ByteArraySet &keys, const QList<QUrl> &urls)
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
