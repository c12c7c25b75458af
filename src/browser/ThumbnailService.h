#pragma once

#include "browser/ThumbnailGenerator.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The app-wide thumbnail cache and the table of callers waiting for a thumbnail being made.
// Requests for one key are merged: each key is generated at most once at a time and every
// waiter gets the one result, in the order they asked. Finished pictures stay in a cache that
// is bounded in bytes (least recently used go first); failures are not cached, so a later
// request tries again. A waiter that no longer needs its picture (its row went off screen)
// cancels its ticket; a job nobody waits for any more is dropped before it starts.
//
// All calls, and all completions, are on the main thread; generators run on a small pool of
// its own.
class ThumbnailService : public QObject
{
    Q_OBJECT
public:
    using Ticket = quint64;
    using Completion = std::function<void(const QImage &)>;

    static constexpr qint64 kDefaultCacheBytes = 96 * 1024 * 1024;

    static ThumbnailService &shared();

    // generator is shared with the workers; maxWorkers bounds the jobs that run at once.
    explicit ThumbnailService(std::shared_ptr<ThumbnailGenerator> generator,
                              qint64 cacheBytes = kDefaultCacheBytes, int maxWorkers = 2,
                              QObject *parent = nullptr);
    ~ThumbnailService() override;

    std::optional<QImage> cachedImage(const QString &key) const;

    // Calls completion once with the picture for key, or a null image when there is none: at
    // once when it is cached, else later on the main queue. Returns the ticket by which the wait
    // can be cancelled (0 when the completion already ran).
    Ticket request(const QString &key, const ThumbnailJob &job, Completion completion);

    // Withdraws one wait; its completion never runs. Unknown or finished tickets are ignored.
    void cancel(Ticket ticket);

    bool isInFlight(const QString &key) const { return m_flights.contains(key); }
    qint64 cachedBytes() const { return m_cache.totalCost(); }

    // Waits for the running jobs (tests).
    void waitForWorkers();
    // The end of the application: every wait is cancelled, jobs not started are dropped, and
    // the running ones get waitMs to finish. False when one did not: a reader stuck on a hung
    // file system, which is then left to the end of the process instead of holding Quit.
    bool finishWithin(int waitMs);

private:
    struct Flight
    {
        quint64 id = 0;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::vector<std::pair<Ticket, Completion>> waiters;
    };

    void start(const QString &key, const ThumbnailJob &job, Flight &flight);
    void finish(const QString &key, quint64 flightId, const QImage &image);

    std::shared_ptr<ThumbnailGenerator> m_generator;
    mutable QCache<QString, QImage> m_cache;
    QHash<QString, Flight> m_flights;
    QHash<Ticket, QString> m_ticketKeys;
    Ticket m_nextTicket = 1;
    quint64 m_nextFlightId = 1;
    QThreadPool m_pool;
};
