#pragma once

#include <QHash>
#include <QUuid>
#include <memory>
#include <mutex>

class Scheduler;
class ToolProcess;

// A pane's table of the archive tools running now, one per archive operation, so that a cancel
// can stop the right one: a pane never signals a tool that another pane started.
//
// Threads: the table is guarded by a mutex that is held only for the table access itself,
// never while a tool is started, read or signalled. Entries are written by the jobs' workers
// and by the main thread; cancelArchiveOperation() runs on the main thread (the scheduler's).
class ArchiveProcessRegistry
{
public:
    static constexpr int kTerminateDelayMs = 1000;

    explicit ArchiveProcessRegistry(Scheduler &scheduler);

    // A null tool removes the operation's entry; a later tool replaces an earlier one.
    void registerArchiveProcess(const QUuid &operationID, const std::shared_ptr<ToolProcess> &tool);
    void removeArchiveProcess(const QUuid &operationID);
    std::shared_ptr<ToolProcess> archiveProcess(const QUuid &operationID) const;
    bool isEmpty() const;

    // Interrupts the operation's tool at once when it runs, and terminates it one second later
    // when it is still running then. Nothing happens for an operation without a running tool.
    // The table is not touched: the tool's owner removes its entry after the exit.
    void cancelArchiveOperation(const QUuid &operationID);

private:
    Scheduler &m_scheduler;
    mutable std::mutex m_mutex;
    QHash<QUuid, std::shared_ptr<ToolProcess>> m_processes;
};
