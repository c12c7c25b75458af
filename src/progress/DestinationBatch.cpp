#include "progress/DestinationBatch.h"

#include "platform/MainQueue.h"
#include "progress/FileOperationProgressTracker.h"

#include <map>
#include <mutex>
#include <set>

struct DestinationBatch::State
{
    std::mutex mutex;
    std::map<QByteArray, DestinationMeta> added;
    std::set<QByteArray> removed;
    bool scheduled = false;

    void deliver()
    {
        std::map<QByteArray, DestinationMeta> adding;
        std::set<QByteArray> removing;
        {
            std::lock_guard lock(mutex);
            adding.swap(added);
            removing.swap(removed);
            scheduled = false;
        }
        if (!adding.empty() || !removing.empty())
            FileOperationProgressTracker::shared().changeDestinations(adding, removing);
    }
};

DestinationBatch::DestinationBatch(const QObject *context) : m_context(context), m_state(std::make_shared<State>())
{
}

void DestinationBatch::add(const QByteArray &path, const QUuid &operationID, qint64 expectedSize, bool isDirectory)
{
    std::lock_guard lock(m_state->mutex);
    m_state->removed.erase(path);
    m_state->added.insert_or_assign(path, DestinationMeta{operationID, expectedSize, isDirectory});
    scheduleLocked();
}

void DestinationBatch::remove(const QByteArray &path)
{
    std::lock_guard lock(m_state->mutex);
    // Removed even when it came within this wait: an earlier batch may have shown it already,
    // and forgetting a path never shown changes nothing.
    m_state->added.erase(path);
    m_state->removed.insert(path);
    scheduleLocked();
}

void DestinationBatch::flush() const
{
    m_state->deliver();
}

void DestinationBatch::scheduleLocked() const
{
    if (m_state->scheduled)
        return;
    m_state->scheduled = true;
    MainQueue::after(kIntervalMs, m_context, [state = m_state] { state->deliver(); });
}
