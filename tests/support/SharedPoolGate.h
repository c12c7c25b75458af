#pragma once

#include <QSemaphore>
#include <atomic>
#include <memory>

// Holds every worker of the shared thread pool (where a copy looks for its names in the
// destination before it is queued, among other background work) until opened, at the latest
// when the gate goes.
class SharedPoolGate
{
public:
    SharedPoolGate();
    ~SharedPoolGate();
    SharedPoolGate(const SharedPoolGate &) = delete;
    SharedPoolGate &operator=(const SharedPoolGate &) = delete;

    void open();
    // Opens the gate after ms, from the main queue.
    void openAfter(int ms);

private:
    struct State
    {
        int workers = 0;
        QSemaphore held;
        std::atomic<bool> opened = false;
    };
    static void open(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
