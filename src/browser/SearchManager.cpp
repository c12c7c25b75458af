#include "browser/SearchManager.h"

#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "tags/TagAttribute.h"
#include "tags/TagNames.h"

#include <QThreadPool>

namespace {

// The folder's exact bytes: a text form cannot reach a folder whose name is not UTF-8.
QByteArray localPath(const QUrl &folder)
{
    return FilePath::fromUrl(folder);
}

} // namespace

SearchManager &SearchManager::shared()
{
    // Lives for the whole process: never destroyed, so no query or timer outlives its scheduler.
    static SearchManager *instance = new SearchManager();
    return *instance;
}

SearchManager::SearchManager(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
}

SearchManager::~SearchManager()
{
    stopSearch();
}

QList<MetadataQuery::Term> SearchManager::predicateFor(const QString &text, SearchAttribute attributes)
{
    using Attribute = MetadataQuery::Attribute;
    QList<MetadataQuery::Term> terms;
    if (attributes.contains(SearchAttribute::name))
        terms.append({Attribute::FileName, text});
    if (attributes.contains(SearchAttribute::content))
        terms.append({Attribute::TextContent, text});
    if (attributes.contains(SearchAttribute::tags))
        terms.append({Attribute::UserTags, text});
    if (terms.isEmpty())
        terms.append({Attribute::FileName, text});
    return terms;
}

void SearchManager::startSpotlightSearch(const QString &text, const std::optional<QUrl> &folder,
                                         SearchAttribute attributes, Completion completion)
{
    stopSearch();
    m_searchCompletion = std::move(completion);
    auto *query = new MetadataQuery(m_scheduler, this);
    m_metadataQuery = query;
    query->setSearchScopes(folder ? QList<QByteArray>{localPath(*folder)} : QList<QByteArray>());
    query->setPredicate(predicateFor(text, attributes));
    query->setNotificationBatchingInterval(MetadataQuery::defaultBatchingIntervalMs);
    query->setTagReader(&SearchManager::tagNames);
    if (m_querySetup)
        m_querySetup(*query);
    connect(query, &MetadataQuery::gatheringFinished, this, &SearchManager::processQueryResults);
    connect(query, &MetadataQuery::updated, this, &SearchManager::processQueryResults);
    query->start(); // a query that does not start delivers nothing
}

QStringList SearchManager::tagNames(const QByteArray &path)
{
    QStringList names;
    for (const QString &entry : TagAttribute::read(path).entries)
        names.append(TagEntryParts::split(entry).name);
    return names;
}

void SearchManager::stopSearch()
{
    if (MetadataQuery *query = m_metadataQuery.data()) {
        query->stop();
        query->disconnect(this);
        query->deleteLater();
    }
    m_metadataQuery.clear();
    m_sequentialSearchCancelled = true;
    for (const CancelToken &walk : std::as_const(m_runningWalks))
        walk.cancel();
    m_runningWalks.clear();
}

void SearchManager::processQueryResults()
{
    MetadataQuery *query = m_metadataQuery.data();
    if (!query)
        return;
    query->disableUpdates();
    const QList<QByteArray> paths = query->results().mid(0, resultLimit);
    query->enableUpdates();

    // Items read the file system: build them on a worker, deliver in batch order.
    const int batch = ++m_queryBatchesStarted;
    QPointer<SearchManager> self(this);
    QPointer<MetadataQuery> source(query);
    QThreadPool::globalInstance()->start([self, source, batch, paths] {
        FileItemList items;
        items.reserve(paths.size());
        for (const QByteArray &path : paths)
            items.append(FileItem::make(FilePath::toUrl(path)));
        MainQueue::async(nullptr, [self, source, batch, items] {
            if (self)
                self->deliverQueryResults(source.data(), batch, items);
        });
    });
}

void SearchManager::deliverQueryResults(MetadataQuery *query, int batch, const FileItemList &items)
{
    // A batch of a query that was stopped or replaced, or one overtaken by a later batch, is
    // no longer current.
    if (!query || query != m_metadataQuery.data() || query->isStopped() || batch <= m_queryBatchesDelivered)
        return;
    m_queryBatchesDelivered = batch;
    if (m_searchCompletion)
        m_searchCompletion(items);
}

void SearchManager::searchNamesSequentially(const QString &text, const QUrl &folder, Completion completion)
{
    startWalk(FolderTreeSearch::Kind::Names, text, folder, std::move(completion));
}

void SearchManager::searchContentsSequentially(const QString &text, const QUrl &folder, Completion completion)
{
    m_sequentialSearchCancelled = false;
    startWalk(FolderTreeSearch::Kind::Contents, text, folder, std::move(completion));
}

void SearchManager::startWalk(FolderTreeSearch::Kind kind, const QString &text, const QUrl &folder,
                              Completion completion)
{
    const CancelToken cancel;
    m_runningWalks.append(cancel);
    QPointer<SearchManager> self(this);
    const QByteArray path = localPath(folder);
    QThreadPool::globalInstance()->start([self, kind, text, path, cancel, completion = std::move(completion)] {
        const FileItemList items = FolderTreeSearch::run(kind, text, path, cancel);
        MainQueue::async(nullptr, [self, cancel, completion, items] {
            if (self)
                self->finishWalk(cancel, completion, items);
        });
    });
}

void SearchManager::finishWalk(const CancelToken &cancel, const Completion &completion, const FileItemList &items)
{
    m_runningWalks.removeOne(cancel);
    if (!cancel.isCancelled() && completion)
        completion(items);
}
