#include "support/FakeTime.h"

#include <QTimeZone>

FakeTime::FakeTime(const QDateTime &start) : m_now(start) {}

Scheduler::TimerId FakeTime::after(int ms, const QObject *context, std::function<void()> fn)
{
    return add(ms, false, context, std::move(fn));
}

Scheduler::TimerId FakeTime::every(int ms, const QObject *context, std::function<void()> fn)
{
    return add(ms, true, context, std::move(fn));
}

void FakeTime::cancel(TimerId id)
{
    m_timers.erase(id);
}

Scheduler::TimerId FakeTime::add(int ms, bool repeating, const QObject *context,
                                 std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    m_timers.emplace(id, Timer{m_elapsedMs + ms, ms, repeating, context, context != nullptr,
                               std::move(fn)});
    return id;
}

void FakeTime::advance(qint64 ms)
{
    const qint64 target = m_elapsedMs + ms;
    for (;;) {
        // The earliest due timer; ids break ties, so timers started first run first.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.dueMs <= target && (next == m_timers.end() || it->second.dueMs < next->second.dueMs))
                next = it;
        }
        if (next == m_timers.end())
            break;
        const TimerId id = next->first;
        Timer &timer = next->second;
        m_now = m_now.addMSecs(timer.dueMs - m_elapsedMs);
        m_elapsedMs = timer.dueMs;
        if (timer.hasContext && !timer.context) {
            m_timers.erase(next);
            continue;
        }
        const auto fn = timer.fn;
        if (timer.repeating)
            timer.dueMs += qMax(1, timer.intervalMs);
        else
            m_timers.erase(next);
        fn();
        (void)id;
    }
    m_now = m_now.addMSecs(target - m_elapsedMs);
    m_elapsedMs = target;
}
