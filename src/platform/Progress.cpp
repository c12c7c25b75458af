#include "platform/Progress.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

std::shared_ptr<Progress> Progress::create(qint64 totalUnitCount, Unit unit)
{
    // Deleting a QObject is only safe on its own thread; elsewhere the event loop does it.
    return std::shared_ptr<Progress>(new Progress(totalUnitCount, unit), [](Progress *progress) {
        if (QThread::currentThread() == progress->thread())
            delete progress;
        else
            progress->deleteLater();
    });
}

Progress::Progress(qint64 totalUnitCount, Unit unit) : m_unit(unit), m_total(totalUnitCount)
{
    // The coalesced signal is delivered through the main queue, which needs the object there.
    if (auto *app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

Progress::~Progress() = default;

void Progress::setTotalUnitCount(qint64 count)
{
    if (m_total.exchange(count) != count)
        noteChange();
}

void Progress::setCompletedUnitCount(qint64 count)
{
    if (m_completed.exchange(count) != count)
        noteChange();
}

void Progress::addCompletedUnits(qint64 count)
{
    if (count == 0)
        return;
    m_completed.fetch_add(count);
    noteChange();
}

double Progress::fractionCompleted() const
{
    const qint64 total = m_total.load();
    if (total <= 0)
        return 0.0;
    return std::clamp(double(m_completed.load()) / double(total), 0.0, 1.0);
}

void Progress::setCancellable(bool cancellable)
{
    if (m_cancellable.exchange(cancellable) != cancellable)
        noteChange();
}

void Progress::cancel()
{
    if (m_cancelled.exchange(true))
        return;
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_cancellationHandler;
    }
    if (handler)
        handler();
    noteChange();
}

void Progress::setCancellationHandler(std::function<void()> handler)
{
    {
        std::lock_guard lock(m_mutex);
        m_cancellationHandler = handler;
    }
    if (handler && m_cancelled.load())
        handler();
}

QString Progress::localizedDescription() const
{
    std::lock_guard lock(m_mutex);
    return m_description;
}

void Progress::setLocalizedDescription(const QString &description)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_description == description)
            return;
        m_description = description;
    }
    noteChange();
}

void Progress::noteChange()
{
    // One queued emission at a time. The flag is cleared before the emission, so a change made
    // after the clear queues the next one and a change made before it is seen by this one.
    if (m_emissionQueued.exchange(true))
        return;
    MainQueue::async(this, [this] {
        m_emissionQueued.store(false);
        emit changed();
    });
}
