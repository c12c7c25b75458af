#pragma once

#include "browser/FileItem.h"
#include "browser/FolderTreeSearch.h"
#include "browser/SearchAttribute.h"
#include "platform/CancelToken.h"
#include "platform/MetadataQuery.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Finds files for the search field of a pane: an indexed query (MetadataQuery) over a folder or
// the whole computer that matches names, text contents and tag names, and two walks of a folder
// tree, one by name and one by text content. Results arrive as FileItems on the main thread, in
// the completion the caller gave.
//
// One shared instance serves every pane: it holds at most one query, so starting a query in
// one pane ends the query of any other, and stopSearch() of any pane ends the query and every
// running walk. Every search has its own cancel token; a stopped search delivers nothing more,
// so results of a search that is no longer current never replace newer ones. Matching, file
// reading and item building all run on workers. Main thread only.
class SearchManager : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const FileItemList &)>;
    // Applied to every new query before it starts (tag reading, the index, the roots of the
    // whole computer); tests use it to point queries at their own folders.
    using QuerySetup = std::function<void(MetadataQuery &)>;

    static constexpr int resultLimit = 1000;

    static SearchManager &shared();

    explicit SearchManager(Scheduler &scheduler = Scheduler::system(), QObject *parent = nullptr);
    ~SearchManager() override;

    void setQuerySetup(QuerySetup setup) { m_querySetup = std::move(setup); }

    // Replaces any running query by one for text in folder's tree (none: the whole computer),
    // matching what attributes says (nothing: names). The completion gets the whole current
    // list (at most 1000 items) with each batch.
    void startSpotlightSearch(const QString &text, const std::optional<QUrl> &folder,
                              SearchAttribute attributes, Completion completion);
    // Ends the query and cancels every running walk. The completion stays as it was.
    void stopSearch();

    // Walks folder's tree for entries whose name contains text, ignoring case; stops at 1000.
    void searchNamesSequentially(const QString &text, const QUrl &folder, Completion completion);
    // Walks folder's tree for text files of up to 5,000,000 bytes whose UTF-8 text contains
    // text, ignoring case and diacritics; stops at 1000.
    void searchContentsSequentially(const QString &text, const QUrl &folder, Completion completion);

    // The running query, if any.
    MetadataQuery *metadataQuery() const { return m_metadataQuery; }
    bool hasSearchCompletion() const { return bool(m_searchCompletion); }
    // Set by stopSearch(), cleared when a content walk starts.
    bool sequentialSearchCancelled() const { return m_sequentialSearchCancelled; }

    // The query's terms for a search: name, content and tags in this order, names alone when
    // attributes holds none of them.
    static QList<MetadataQuery::Term> predicateFor(const QString &text, SearchAttribute attributes);

    // The tag names of the entry at path, as the query matches them (on its worker).
    static QStringList tagNames(const QByteArray &path);

private:
    void processQueryResults();
    void deliverQueryResults(MetadataQuery *query, int batch, const FileItemList &items);
    void startWalk(FolderTreeSearch::Kind kind, const QString &text, const QUrl &folder, Completion completion);
    void finishWalk(const CancelToken &cancel, const Completion &completion, const FileItemList &items);

    Scheduler &m_scheduler;
    QuerySetup m_querySetup;
    QPointer<MetadataQuery> m_metadataQuery;
    Completion m_searchCompletion;
    bool m_sequentialSearchCancelled = false;
    QList<CancelToken> m_runningWalks;
    int m_queryBatchesStarted = 0;
    int m_queryBatchesDelivered = 0;
};
