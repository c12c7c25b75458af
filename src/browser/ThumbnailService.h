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
// A picture is kept by key together with the content it shows (the job's stamp): it answers only
// requests for that content, so a file another program rewrote gets a new picture, which then
// takes the old one's place. Requests for one key and content are merged: each is generated at
// most once at a time and every waiter gets the one result, in the order they asked. Finished
// pictures stay in a cache that is bounded in bytes (least recently used go first); failures are
// not cached, so a later request tries again. A waiter that no longer needs its picture (its row
// went off screen) cancels its ticket; a job nobody waits for any more is dropped before it
// starts.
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

    // A picture kept for a key, with the content it shows.
    struct Picture
    {
        QImage image;
        ThumbnailStamp stamp;
    };

    // The picture kept for key of the content stamp names; none when there is none, or only one
    // of other content.
    std::optional<QImage> cachedImage(const QString &key, const ThumbnailStamp &stamp) const;
    // The picture made last for key, of whatever content: what a row may show while the picture
    // of its file's new content is being made.
    std::optional<Picture> lastPicture(const QString &key) const;

    // Calls completion once with the picture for key of the job's content, or a null image when
    // there is none: at once when it is cached, else later on the main queue. Returns the ticket
    // by which the wait can be cancelled (0 when the completion already ran).
    Ticket request(const QString &key, const ThumbnailJob &job, Completion completion);

    // Withdraws one wait; its completion never runs. Unknown or finished tickets are ignored.
    void cancel(Ticket ticket);

    bool isInFlight(const QString &key, const ThumbnailStamp &stamp) const { return m_flights.contains({key, stamp}); }
    qint64 cachedBytes() const { return m_cache.totalCost(); }

    // Waits for the running jobs (tests).
    void waitForWorkers();
    // The end of the application: every wait is cancelled, jobs not started are dropped, and
    // the running ones get waitMs to finish. False when one did not: a reader stuck on a hung
    // file system, which is then left to the end of the process instead of holding Quit.
    bool finishWithin(int waitMs);

private:
    // A picture being made: its key and the content it is made of.
    using FlightKey = std::pair<QString, ThumbnailStamp>;

    struct Flight
    {
        quint64 id = 0;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::vector<std::pair<Ticket, Completion>> waiters;
    };

    void start(const FlightKey &key, const ThumbnailJob &job, Flight &flight);
    void finish(const FlightKey &key, quint64 flightId, const QImage &image);

    std::shared_ptr<ThumbnailGenerator> m_generator;
    mutable QCache<QString, Picture> m_cache;
    QHash<FlightKey, Flight> m_flights;
    QHash<Ticket, FlightKey> m_ticketKeys;
    Ticket m_nextTicket = 1;
    quint64 m_nextFlightId = 1;
    QThreadPool m_pool;
};
