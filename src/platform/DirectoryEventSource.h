#pragma once

#include <QByteArray>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QSocketNotifier;
class QTimer;

// Events on folders' own directory nodes, through one inotify instance for the whole process.
// Watches are reference-counted per watched node: many watchers of one folder share one kernel
// watch. Events are read on the main thread through a QSocketNotifier; everything that arrived
// in one read is merged into one delivery per watcher, with the names of the entries whose data
// or attributes changed (in the order they changed; a name may come more than once). After a
// read that found events the source rests a moment before reading again, so that a program
// changing thousands of entries is heard in a few large deliveries rather than in one per
// event; a lone change is still delivered at once.
class DirectoryEventSource : public QObject
{
    Q_OBJECT
public:
    enum Event {
        Delete = 0x1, // the folder itself was deleted
        Write = 0x2,  // an entry was added, removed or renamed
        Rename = 0x20, // the folder itself was renamed or moved
        Revoke = 0x40, // access ended: unmounted, or the kernel dropped the watch
        // An entry's data was written (a writer closed it) or its attributes changed (times,
        // mode, owner, extended attributes); the delivery names the entries.
        ItemChanged = 0x100,
    };
    Q_DECLARE_FLAGS(Events, Event)

    using Token = std::uint64_t;
    // changedNames: the entries ItemChanged events name (empty without one). They are not made
    // unique here: the receiver gathers them in a set of its own anyway.
    using Handler = std::function<void(Events, const QList<QByteArray> &changedNames)>;

    // The shared instance, created on first use on the main thread; it lives as long as the
    // process.
    static DirectoryEventSource &shared();

    // Starts delivering the events of the folder at path to handler. Returns a token (never 0)
    // and sets *watchDescriptor, or returns 0 and sets *error (errno) when the folder cannot be
    // watched. Main thread only.
    Token watch(const QByteArray &path, Handler handler, int *watchDescriptor, int *error);
    // Stops the deliveries of token; the kernel watch goes when its last watcher goes.
    void unwatch(Token token);

    // Kernel watches currently held.
    int kernelWatchCount() const { return int(m_watchers.size()); }
    // The inotify descriptor, -1 when inotify is unavailable.
    int descriptor() const { return m_fd; }

private:
    DirectoryEventSource();

    struct Delivery
    {
        int watchDescriptor;
        Events events;
        QList<QByteArray> changedNames;
    };

    void readEvents();
    void deliver(const std::vector<Delivery> &batch);

    struct Subscription
    {
        int watchDescriptor;
        Handler handler;
    };

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_resumeTimer = nullptr; // ends the rest after a read that found events
    Token m_nextToken = 1;
    std::map<Token, Subscription> m_subscriptions;
    QHash<int, std::vector<Token>> m_watchers; // kernel watch -> its tokens
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DirectoryEventSource::Events)
