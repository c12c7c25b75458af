#include "platform/DirectoryEventSource.h"

#include "platform/Log.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The rest after a read that found events. Short enough that the kernel's queue (16,384
// events by default) does not overflow meanwhile even at a million events a second, long enough
// that a burst is read a few thousand events at a time.
constexpr int kRestAfterEventsMs = 10;

constexpr uint32_t watchedMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_CLOSE_WRITE | IN_ATTRIB;

DirectoryEventSource::Events eventsOf(const inotify_event &event)
{
    const uint32_t mask = event.mask;
    DirectoryEventSource::Events events;
    // Only an entry's changes count: the folder's own attributes are no change of its entries.
    if ((mask & (IN_CLOSE_WRITE | IN_ATTRIB)) && event.len > 0)
        events |= DirectoryEventSource::ItemChanged;
    if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
        events |= DirectoryEventSource::Write;
    if (mask & IN_DELETE_SELF)
        events |= DirectoryEventSource::Delete;
    if (mask & IN_MOVE_SELF)
        events |= DirectoryEventSource::Rename;
    if (mask & (IN_UNMOUNT | IN_IGNORED))
        events |= DirectoryEventSource::Revoke;
    return events;
}

} // namespace

DirectoryEventSource &DirectoryEventSource::shared()
{
    // Never destroyed: its socket notifier must not be torn down after the application object.
    static DirectoryEventSource *instance = new DirectoryEventSource;
    return *instance;
}

DirectoryEventSource::DirectoryEventSource()
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        Log::write(QStringLiteral("DirectoryWatcher"), QStringLiteral("inotify unavailable"),
                   {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}});
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DirectoryEventSource::readEvents);
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setInterval(kRestAfterEventsMs);
    connect(m_resumeTimer, &QTimer::timeout, m_notifier, [this] { m_notifier->setEnabled(true); });
}

DirectoryEventSource::Token DirectoryEventSource::watch(const QByteArray &path, Handler handler,
                                                        int *watchDescriptor, int *error)
{
    if (m_fd < 0) {
        *error = ENOSYS;
        return 0;
    }
    const int wd = ::inotify_add_watch(m_fd, path.constData(), watchedMask);
    if (wd < 0) {
        *error = errno;
        return 0;
    }
    const Token token = m_nextToken++;
    m_subscriptions.emplace(token, Subscription{wd, std::move(handler)});
    m_watchers[wd].push_back(token);
    *watchDescriptor = wd;
    return token;
}

void DirectoryEventSource::unwatch(Token token)
{
    const auto found = m_subscriptions.find(token);
    if (found == m_subscriptions.end())
        return;
    const int wd = found->second.watchDescriptor;
    m_subscriptions.erase(found);
    const auto watch = m_watchers.find(wd);
    if (watch == m_watchers.end())
        return; // the kernel already dropped this watch
    std::erase(watch.value(), token);
    if (watch.value().empty()) {
        m_watchers.erase(watch);
        if (::inotify_rm_watch(m_fd, wd) != 0 && errno != EINVAL)
            Log::warning(QStringLiteral("DirectoryWatcher"), QStringLiteral("cannot remove watch"),
                       {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}});
    }
}

void DirectoryEventSource::readEvents()
{
    // What is queued is read before anyone is told, so a burst of changes becomes one delivery
    // per watcher; but at most a few buffers in one turn: a program changing thousands of files
    // keeps the queue full, and the window must go on answering meanwhile (the notifier calls
    // again in the next turn for the rest).
    constexpr int kMaximumReadsPerTurn = 4;
    std::vector<Delivery> batch;
    bool overflow = false;
    bool readAny = false;
    alignas(inotify_event) char buffer[64 * 1024];
    // A writer that closes an entry it changed, or a tool that sets its date, sends two events
    // for the entry one after the other: the second is dropped without making the name again.
    QByteArray lastChanged;
    int lastChangedWatch = -1;
    for (int reads = 0; reads < kMaximumReadsPerTurn; ++reads) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        readAny = true;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                overflow = true;
                continue;
            }
            const Events events = eventsOf(*event);
            if (!events)
                continue;
            auto entry = std::find_if(batch.begin(), batch.end(),
                                      [&](const Delivery &item) { return item.watchDescriptor == event->wd; });
            if (entry == batch.end())
                entry = batch.insert(batch.end(), Delivery{event->wd, {}, {}});
            entry->events |= events;
            if (!(events & ItemChanged))
                continue;
            const QByteArrayView name(static_cast<const char *>(event->name));
            if (event->wd == lastChangedWatch && name == lastChanged)
                continue;
            lastChanged = name.toByteArray();
            lastChangedWatch = event->wd;
            entry->changedNames.append(lastChanged);
        }
    }
    if (overflow) {
        // Events were lost: every watcher may have missed a change.
        for (auto it = m_watchers.cbegin(); it != m_watchers.cend(); ++it) {
            if (std::none_of(batch.begin(), batch.end(),
                             [&](const Delivery &item) { return item.watchDescriptor == it.key(); }))
                batch.push_back(Delivery{it.key(), Write, {}});
        }
    }
    if (readAny) {
        // More may be on the way: they are let gather for a moment.
        m_notifier->setEnabled(false);
        m_resumeTimer->start();
    }
    deliver(batch);
}

void DirectoryEventSource::deliver(const std::vector<Delivery> &batch)
{
    for (const auto &[wd, events, changedNames] : batch) {
        const auto watch = m_watchers.constFind(wd);
        if (watch == m_watchers.cend())
            continue;
        const std::vector<Token> tokens = watch.value();
        if (events & Revoke) {
            // The kernel has dropped this watch (IN_IGNORED) or its volume went away; its
            // number may be handed out again, so it is forgotten now.
            m_watchers.remove(wd);
        }
        for (Token token : tokens) {
            // A handler may stop other watchers (or itself): look each one up again.
            const auto subscription = m_subscriptions.find(token);
            if (subscription == m_subscriptions.end())
                continue;
            const Handler handler = subscription->second.handler;
            handler(events, changedNames);
        }
    }
}
