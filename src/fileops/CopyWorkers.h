#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run a copy's file tasks, started in the order they are handed in. The
// backlog is bounded: submit() waits while it is full, so the thread walking a large tree never
// gets far ahead of the copying (nor holds more folders open than the backlog needs). With no
// threads, submit() runs each task itself, at once. A sleeping thread is woken only when the
// tasks waiting outnumber what the awake ones will soon take.
// The threads are started on the first task and ended by the destructor, which first waits for
// every task handed in; a task must not throw.
class CopyWorkers
{
public:
    // How many threads a copy uses: a few, never more than the processor has cores.
    static int automaticThreadCount();

    CopyWorkers(int threads, int backlog);
    ~CopyWorkers();
    CopyWorkers(const CopyWorkers &) = delete;
    CopyWorkers &operator=(const CopyWorkers &) = delete;

    void submit(std::function<void()> task);
    // Waits until one more task has finished. False at once when no task is waiting or running.
    bool waitForOne();
    // Waits until every task handed in has finished.
    void waitUntilIdle();

private:
    void work();

    const int m_threadLimit;
    const size_t m_backlog;
    std::mutex m_mutex;
    std::condition_variable m_taskReady;  // to the threads: a task waits, or the end
    std::condition_variable m_room;       // to the submitter: room in the backlog
    std::condition_variable m_taskDone;   // to those waiting for tasks to finish
    std::deque<std::function<void()>> m_tasks;
    int m_running = 0;            // tasks being run
    int m_awake = 0;              // threads running a task or about to take one
    int m_idle = 0;               // threads asleep, waiting for a wake-up
    int m_wakeUps = 0;            // wake-ups handed to sleeping threads, not yet taken
    int m_waitingForRoom = 0;     // submitters waiting on m_room
    int m_waiting = 0;            // callers waiting on m_taskDone
    unsigned long m_finished = 0; // tasks run so far
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};
