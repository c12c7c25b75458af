#include "browser/ThumbnailService.h"

#include "browser/SystemThumbnailGenerator.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>

namespace {

// How long the end of the application waits for thumbnails being made.
constexpr int kQuitWaitMs = 2000;

ThumbnailService *sharedInstance = nullptr;

void finishSharedAtQuit()
{
    sharedInstance->finishWithin(kQuitWaitMs);
}

} // namespace

ThumbnailService &ThumbnailService::shared()
{
    // Never deleted: its pool's destructor would wait without end for a reader stuck on a hung
    // file system. The end of the application joins the workers for a bounded time instead,
    // before the libraries they use are torn down.
    static const bool made = [] {
        sharedInstance = new ThumbnailService(std::make_shared<SystemThumbnailGenerator>());
        qAddPostRoutine(finishSharedAtQuit);
        return true;
    }();
    Q_UNUSED(made);
    return *sharedInstance;
}

ThumbnailService::ThumbnailService(std::shared_ptr<ThumbnailGenerator> generator, qint64 cacheBytes,
                                   int maxWorkers, QObject *parent)
    : QObject(parent)
    , m_generator(std::move(generator))
    , m_cache(cacheBytes)
{
    m_pool.setMaxThreadCount(maxWorkers);
}

ThumbnailService::~ThumbnailService()
{
    for (Flight &flight : m_flights)
        flight.cancelled->store(true);
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailService::waitForWorkers()
{
    m_pool.waitForDone();
}

bool ThumbnailService::finishWithin(int waitMs)
{
    for (Flight &flight : m_flights)
        flight.cancelled->store(true);
    m_flights.clear();
    m_pool.clear();
    return m_pool.waitForDone(waitMs);
}

std::optional<QImage> ThumbnailService::cachedImage(const QString &key, const ThumbnailStamp &stamp) const
{
    if (const Picture *picture = m_cache.object(key); picture && picture->stamp == stamp)
        return picture->image;
    return std::nullopt;
}

std::optional<ThumbnailService::Picture> ThumbnailService::lastPicture(const QString &key) const
{
    if (const Picture *picture = m_cache.object(key))
        return *picture;
    return std::nullopt;
}

ThumbnailService::Ticket ThumbnailService::request(const QString &key, const ThumbnailJob &job,
                                                   Completion completion)
{
    if (const auto image = cachedImage(key, job.stamp)) {
        completion(*image);
        return 0;
    }
    const FlightKey flightKey{key, job.stamp};
    const Ticket ticket = m_nextTicket++;
    m_ticketKeys.insert(ticket, flightKey);
    auto it = m_flights.find(flightKey);
    const bool starts = it == m_flights.end();
    if (starts) {
        it = m_flights.insert(flightKey, Flight{m_nextFlightId++, std::make_shared<std::atomic<bool>>(false), {}});
    }
    it->waiters.emplace_back(ticket, std::move(completion));
    if (starts)
        start(flightKey, job, *it);
    return ticket;
}

void ThumbnailService::start(const FlightKey &key, const ThumbnailJob &job, Flight &flight)
{
    const quint64 flightId = flight.id;
    const std::shared_ptr<std::atomic<bool>> cancelled = flight.cancelled;
    const std::shared_ptr<ThumbnailGenerator> generator = m_generator;
    m_pool.start([this, key, job, flightId, cancelled, generator] {
        if (cancelled->load())
            return; // dropped before it started: nobody waits for it
        const QImage image = generator->generate(job, *cancelled);
        MainQueue::async(this, [this, key, flightId, image] { finish(key, flightId, image); });
    });
}

void ThumbnailService::finish(const FlightKey &key, quint64 flightId, const QImage &image)
{
    // A finished picture is kept even when its waiters left meanwhile, in the place of the key's
    // picture of earlier content.
    if (!image.isNull())
        m_cache.insert(key.first, new Picture{image, key.second}, std::max<qint64>(1, image.sizeInBytes()));
    const auto it = m_flights.find(key);
    if (it == m_flights.end() || it->id != flightId)
        return;
    // The table is emptied before the completions run, so one that asks again starts afresh
    // or finds the cached picture.
    const std::vector<std::pair<Ticket, Completion>> waiters = std::move(it->waiters);
    m_flights.erase(it);
    for (const auto &[ticket, completion] : waiters)
        m_ticketKeys.remove(ticket);
    for (const auto &[ticket, completion] : waiters)
        completion(image);
}

void ThumbnailService::cancel(Ticket ticket)
{
    const auto keyIt = m_ticketKeys.find(ticket);
    if (keyIt == m_ticketKeys.end())
        return;
    const FlightKey key = *keyIt;
    m_ticketKeys.erase(keyIt);
    const auto it = m_flights.find(key);
    if (it == m_flights.end())
        return;
    std::erase_if(it->waiters, [ticket](const auto &waiter) { return waiter.first == ticket; });
    if (!it->waiters.empty())
        return;
    it->cancelled->store(true);
    m_flights.erase(it);
}
