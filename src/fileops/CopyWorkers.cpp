#include "fileops/CopyWorkers.h"

#include <algorithm>
#include <system_error>

namespace {

// Tasks waiting per thread awake beyond which another thread is woken.
constexpr int tasksPerAwakeThread = 8;

} // namespace

int CopyWorkers::automaticThreadCount()
{
    // Two threads copy small files in about half the time of one; each further one gains less
    // and costs processor time of its own, as the threads wait for the kernel's locks on the
    // folders they write into and on the file system's inode allocation (measured on ext4:
    // two add about a tenth to a copy's processor time, three about a third).
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 2);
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
    // A thread more only while the tasks waiting outnumber what the awake ones take in a short
    // while: a small folder's few files are copied by one thread that stays awake, instead of
    // waking a sleeping thread for each file (a wake-up costs about what a small file does).
    // There is always one thread awake while tasks wait.
    if (m_awake >= m_threadLimit || m_tasks.size() < size_t(tasksPerAwakeThread * m_awake))
        return;
    if (m_idle > 0) {
        --m_idle;
        ++m_awake;
        ++m_wakeUps;
        lock.unlock();
        m_taskReady.notify_one();
        return;
    }
    try {
        m_threads.emplace_back([this] { work(); });
        ++m_awake;
    } catch (const std::system_error &) {
        if (m_awake == 0) { // no thread at all: the task runs here, as without threads
            std::function<void()> own = std::move(m_tasks.back());
            m_tasks.pop_back();
            lock.unlock();
            own();
        }
    }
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
    bool ranOne = false;
    for (;;) {
        if (ranOne) { // counted done under the same lock that takes the next task
            ranOne = false;
            --m_running;
            ++m_finished;
            if (m_waiting > 0)
                m_taskDone.notify_all();
        }
        if (m_tasks.empty() && !m_ending) {
            // Asleep until a submitter hands this thread a wake-up (and counts it awake again).
            --m_awake;
            ++m_idle;
            m_taskReady.wait(lock, [this] { return m_ending || m_wakeUps > 0; });
            if (m_wakeUps > 0) {
                --m_wakeUps;
            } else {
                --m_idle;
                ++m_awake;
            }
        }
        if (m_tasks.empty()) {
            if (m_ending)
                return; // with nothing left to do
            continue; // another thread took the task this one was woken for
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        ++m_running;
        const bool room = m_waitingForRoom > 0 && m_tasks.size() <= m_backlog / 2;
        lock.unlock();
        if (room)
            m_room.notify_all();
        task();
        task = nullptr; // what the task held (its folder) goes before it counts as done
        ranOne = true;
        lock.lock();
    }
}
