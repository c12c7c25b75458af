#include "platform/QtScheduler.h"

QtScheduler::~QtScheduler()
{
    for (auto &[id, timer] : m_timers)
        delete timer.data();
}

Scheduler::TimerId QtScheduler::after(int ms, const QObject *context, std::function<void()> fn)
{
    return start(ms, false, context, std::move(fn));
}

Scheduler::TimerId QtScheduler::every(int ms, const QObject *context, std::function<void()> fn)
{
    return start(ms, true, context, std::move(fn));
}

void QtScheduler::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // The timer may be the one whose timeout is running now: stop it and let the event loop
    // delete it.
    if (QTimer *timer = it->second.data()) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.erase(it);
}

Scheduler::TimerId QtScheduler::start(int ms, bool repeating, const QObject *context,
                                      std::function<void()> fn)
{
    const TimerId id = m_nextId++;
    auto *timer = new QTimer;
    timer->setSingleShot(!repeating);
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, context ? context : timer,
                     [this, id, repeating, fn = std::move(fn)] {
                         const auto run = fn; // outlives the timer if fn cancels it
                         if (!repeating)
                             cancel(id);
                         run();
                     });
    // A timer whose context dies is removed with it.
    if (context)
        QObject::connect(context, &QObject::destroyed, timer, [this, id] { cancel(id); });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

Scheduler &Scheduler::system()
{
    static QtScheduler scheduler;
    return scheduler;
}
