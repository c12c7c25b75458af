#include "fileops/CopyWorkers.h"

#include <algorithm>
#include <system_error>

int CopyWorkers::automaticThreadCount()
{
    // Files of one folder link into the same folder, whose lock the kernel holds for each link:
    // beyond three threads they mostly wait for it, spinning, which costs processor time for
    // no speed.
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 3);
}

CopyWorkers::CopyWorkers(int threads, int backlog)
    : m_threadLimit(std::max(threads, 0)), m_backlog(size_t(std::max(backlog, 2)))
{
}

CopyWorkers::~CopyWorkers()
{
    waitUntilIdle();
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_taskReady.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void CopyWorkers::submit(std::function<void()> task)
{
    if (m_threadLimit == 0) {
        task();
        return;
    }
    std::unique_lock lock(m_mutex);
    if (m_tasks.size() >= m_backlog) {
        // Woken only once the backlog is down to half, not for every task taken: a file takes
        // about as long to copy as a wake-up, so waking once per file would double the work.
        ++m_waitingForRoom;
        m_room.wait(lock, [this] { return m_tasks.size() <= m_backlog / 2; });
        --m_waitingForRoom;
    }
    m_tasks.push_back(std::move(task));
    // One more thread only while every started one is busy.
    if (m_idle == 0 && int(m_threads.size()) < m_threadLimit) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            if (m_threads.empty()) { // no thread at all: the task runs here, as without threads
                std::function<void()> own = std::move(m_tasks.back());
                m_tasks.pop_back();
                lock.unlock();
                own();
                return;
            }
        }
        return; // the new thread takes the task
    }
    const bool wake = m_idle > 0;
    lock.unlock();
    if (wake)
        m_taskReady.notify_one();
}

bool CopyWorkers::waitForOne()
{
    std::unique_lock lock(m_mutex);
    if (m_tasks.empty() && m_running == 0)
        return false;
    const unsigned long finished = m_finished;
    ++m_waiting;
    m_taskDone.wait(lock, [&] { return m_finished != finished; });
    --m_waiting;
    return true;
}

void CopyWorkers::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    m_taskDone.wait(lock, [this] { return m_tasks.empty() && m_running == 0; });
    --m_waiting;
}

void CopyWorkers::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_tasks.empty() && !m_ending) {
            ++m_idle;
            m_taskReady.wait(lock, [this] { return m_ending || !m_tasks.empty(); });
            --m_idle;
        }
        if (m_tasks.empty())
            return; // ending, with nothing left to do
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_running;
        const bool room = m_waitingForRoom > 0 && m_tasks.size() <= m_backlog / 2;
        lock.unlock();
        if (room)
            m_room.notify_all();
        task();
        task = nullptr; // what the task held (its folder) goes before it counts as done
        lock.lock();
        --m_running;
        ++m_finished;
        if (m_waiting > 0)
            m_taskDone.notify_all();
    }
}
