#pragma once

#include <functional>

// Runs blocking work (file listings, decoding) off the main thread and then a follow-up on the
// main thread. Tests replace it with one that runs both in place, so waits can be driven by a
// fake clock.
class BackgroundRunner
{
public:
    virtual ~BackgroundRunner() = default;

    // Runs work on a worker thread, then done on the main queue.
    virtual void run(std::function<void()> work, std::function<void()> done) = 0;

    // The global thread pool.
    static BackgroundRunner &pool();
};
