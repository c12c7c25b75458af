#include "archive/ArchiveProcessRegistry.h"

#include "platform/Scheduler.h"
#include "platform/ToolProcess.h"

ArchiveProcessRegistry::ArchiveProcessRegistry(Scheduler &scheduler) : m_scheduler(scheduler) {}

void ArchiveProcessRegistry::registerArchiveProcess(const QUuid &operationID, const std::shared_ptr<ToolProcess> &tool)
{
    if (!tool) {
        removeArchiveProcess(operationID);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_processes.insert(operationID, tool);
}

void ArchiveProcessRegistry::removeArchiveProcess(const QUuid &operationID)
{
    std::lock_guard lock(m_mutex);
    m_processes.remove(operationID);
}

std::shared_ptr<ToolProcess> ArchiveProcessRegistry::archiveProcess(const QUuid &operationID) const
{
    std::lock_guard lock(m_mutex);
    return m_processes.value(operationID);
}

bool ArchiveProcessRegistry::isEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_processes.isEmpty();
}

void ArchiveProcessRegistry::cancelArchiveOperation(const QUuid &operationID)
{
    const std::shared_ptr<ToolProcess> tool = archiveProcess(operationID);
    if (!tool || !tool->isRunning())
        return;
    tool->interrupt();
    // The timer holds the tool, not the pane: a pane closed within the second still stops it.
    m_scheduler.after(kTerminateDelayMs, nullptr, [tool] {
        if (tool->isRunning())
            tool->terminate();
    });
}
