#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

// Timers on the main thread behind an interface, so timing logic (polling, pruning, debounces)
// can run against a fake in tests. Work is dropped when its context object dies.
class Scheduler
{
public:
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Runs fn once after ms milliseconds.
    virtual TimerId after(int ms, const QObject *context, std::function<void()> fn) = 0;
    // Runs fn every ms milliseconds until cancelled.
    virtual TimerId every(int ms, const QObject *context, std::function<void()> fn) = 0;
    // Stops a timer; unknown or finished ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // QTimer-based scheduler on the main thread, shared by all production code.
    static Scheduler &system();
};
