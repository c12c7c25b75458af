#pragma once

#include <QSet>
#include <mutex>
#include <sys/types.h>

// The workflow tools running now, by process id. Each runs in a session of its own, so its id
// is also its process group's and a signal reaches whatever it started. Once stopped, a tool
// that starts afterwards is killed at once: nothing outlives quitting. Any thread.
class RunningWorkflowProcesses
{
public:
    // False when the table was stopped: the caller kills the tool.
    bool add(pid_t processID);
    void remove(pid_t processID);
    // Sends signal to the process group of every running tool.
    void signalAll(int signal);
    // From now on add() refuses.
    void stop();

private:
    mutable std::mutex m_mutex;
    QSet<pid_t> m_processes;
    bool m_stopped = false;
};
