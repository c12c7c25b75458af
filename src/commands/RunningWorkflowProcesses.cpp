#include "commands/RunningWorkflowProcesses.h"

#include <csignal>

bool RunningWorkflowProcesses::add(pid_t processID)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return false;
    m_processes.insert(processID);
    return true;
}

void RunningWorkflowProcesses::remove(pid_t processID)
{
    std::lock_guard lock(m_mutex);
    m_processes.remove(processID);
}

void RunningWorkflowProcesses::signalAll(int signal)
{
    std::lock_guard lock(m_mutex);
    // An entry leaves the table as soon as its tool has ended; a group id is only handed out
    // again once every member of the group has gone, so a signal here reaches the tool's group.
    for (pid_t processID : std::as_const(m_processes))
        ::kill(-processID, signal);
}

void RunningWorkflowProcesses::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopped = true;
}
