#pragma once

#include "platform/CancelToken.h"
#include "platform/LocateDatabase.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// A live file search by name, text content and tag names: our stand-in for the desktop search
// index. The search runs on a worker; its current results reach the main thread in batches, at
// most one per batching interval (0.3 s unless set otherwise), and once more when gathering ends.
// A query holds at most the first 1000 results. Scopes are folders (their whole trees) or, with
// no folder, the local computer: the home folder and the mounted volumes, where name-only
// searches use the plocate index when it exists. Symbolic links are never followed and hidden
// entries are not searched.
//
// Lives on the main thread. Each start has its own cancel token: stop() cancels it, and nothing
// the cancelled worker still produces reaches the query. Matching ignores case and diacritics.
class MetadataQuery : public QObject
{
    Q_OBJECT

public:
    enum class Attribute { FileName, TextContent, UserTags };

    struct Term
    {
        Attribute attribute;
        QString text;
        bool operator==(const Term &) const = default;
    };

    // The tag names of the entry at a path.
    using TagReader = std::function<QStringList(const QByteArray &path)>;
    // Folder paths in bytes, exactly as the file system names them.
    using RootsProvider = std::function<QList<QByteArray>()>;

    static constexpr int resultLimit = 1000;
    static constexpr int defaultBatchingIntervalMs = 300;

    explicit MetadataQuery(Scheduler &scheduler = Scheduler::system(), QObject *parent = nullptr);
    ~MetadataQuery() override;

    // An entry is a result when any of the terms matches it.
    void setPredicate(const QList<Term> &anyOf) { m_predicate = anyOf; }
    const QList<Term> &predicate() const { return m_predicate; }
    // Folder paths in bytes; an empty list is the local computer.
    void setSearchScopes(const QList<QByteArray> &folders) { m_scopes = folders; }
    const QList<QByteArray> &searchScopes() const { return m_scopes; }
    void setNotificationBatchingInterval(int ms) { m_batchingIntervalMs = ms; }
    int notificationBatchingInterval() const { return m_batchingIntervalMs; }
    void setTagReader(TagReader reader) { m_tagReader = std::move(reader); }
    void setLocateDatabase(const LocateDatabase &database) { m_locateDatabase = database; }
    void setLocalComputerRoots(RootsProvider roots) { m_localComputerRoots = std::move(roots); }

    // Starts gathering. False when there is nothing to search for or the query ran already.
    bool start();
    // Ends the search; no signal follows.
    void stop();
    bool isStarted() const { return m_started; }
    bool isGathering() const { return m_gathering; }
    bool isStopped() const { return m_stopped; }

    // While updates are disabled no batch is announced, so results read in between stay put.
    void disableUpdates() { ++m_updatesDisabled; }
    void enableUpdates();

    int resultCount() const;
    // The results so far, as absolute paths in bytes in the order they were found.
    QList<QByteArray> results() const;

    // The home folder and the mounted removable and user volumes outside it.
    static QList<QByteArray> defaultLocalComputerRoots();

signals:
    // Gathering has ended; the results are complete.
    void gatheringFinished();
    // A batch of new results has arrived while gathering.
    void updated();

private:
    struct Shared;

    void announceBatch();
    void finishGathering();

    Scheduler &m_scheduler;
    QList<Term> m_predicate;
    QList<QByteArray> m_scopes;
    int m_batchingIntervalMs = defaultBatchingIntervalMs;
    TagReader m_tagReader;
    LocateDatabase m_locateDatabase;
    RootsProvider m_localComputerRoots;

    std::shared_ptr<Shared> m_shared;
    CancelToken m_cancel;
    Scheduler::TimerId m_batchTimer = 0;
    int m_announcedCount = 0;
    int m_updatesDisabled = 0;
    bool m_started = false;
    bool m_gathering = false;
    bool m_stopped = false;
};
