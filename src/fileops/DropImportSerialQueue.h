#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// A serial queue on the global thread pool: tasks run one at a time, off the main thread, in
// the order they were added. No thread is owned, so the queue can be released from any thread,
// also from one of its own tasks. Always held through a shared pointer.
class DropImportSerialQueue : public std::enable_shared_from_this<DropImportSerialQueue>
{
public:
    static std::shared_ptr<DropImportSerialQueue> create();

    void async(std::function<void()> task);

private:
    DropImportSerialQueue() = default;
    void drain();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    bool m_running = false;
};
