#pragma once

#include "platform/Scheduler.h"

#include <QPointer>
#include <QTimer>
#include <map>

// Scheduler on real QTimers. Lives on the main thread.
class QtScheduler final : public Scheduler
{
public:
    ~QtScheduler() override;

    TimerId after(int ms, const QObject *context, std::function<void()> fn) override;
    TimerId every(int ms, const QObject *context, std::function<void()> fn) override;
    void cancel(TimerId id) override;

private:
    TimerId start(int ms, bool repeating, const QObject *context, std::function<void()> fn);

    TimerId m_nextId = 1;
    std::map<TimerId, QPointer<QTimer>> m_timers;
};
