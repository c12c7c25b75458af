#pragma once

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <QPointer>
#include <QTimeZone>
#include <map>

// A clock and scheduler that only move when the test says so: advance(ms) moves the time and
// runs every timer that falls due, in due order (ties in the order they were started).
class FakeTime final : public Clock, public Scheduler
{
public:
    explicit FakeTime(const QDateTime &start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()));

    QDateTime now() const override { return m_now; }

    TimerId after(int ms, const QObject *context, std::function<void()> fn) override;
    TimerId every(int ms, const QObject *context, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(qint64 ms);
    // Number of timers still pending.
    int pendingCount() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 dueMs;
        int intervalMs;
        bool repeating;
        QPointer<const QObject> context;
        bool hasContext;
        std::function<void()> fn;
    };

    TimerId add(int ms, bool repeating, const QObject *context, std::function<void()> fn);

    QDateTime m_now;
    qint64 m_elapsedMs = 0;
    TimerId m_nextId = 1;
    std::map<TimerId, Timer> m_timers;
};
