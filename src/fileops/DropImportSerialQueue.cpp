#include "fileops/DropImportSerialQueue.h"

#include <QThreadPool>

std::shared_ptr<DropImportSerialQueue> DropImportSerialQueue::create()
{
    return std::shared_ptr<DropImportSerialQueue>(new DropImportSerialQueue);
}

void DropImportSerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (m_running)
            return;
        m_running = true;
    }
    // The drainer keeps the queue alive until every task has run.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
}

void DropImportSerialQueue::drain()
{
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty()) {
                m_running = false;
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}
