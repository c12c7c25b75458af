#include "progress/FailureBatch.h"

#include "platform/MainQueue.h"
#include "progress/FileOperationProgressTracker.h"

#include <mutex>

struct FailureBatch::State
{
    std::mutex mutex;
    QList<FailedFileInfo> rows;
    QString errorMessage;
    bool scheduled = false;

    void deliver()
    {
        QList<FailedFileInfo> handed;
        QString message;
        {
            std::lock_guard lock(mutex);
            handed.swap(rows);
            message.swap(errorMessage);
            scheduled = false;
        }
        if (handed.isEmpty())
            return;
        auto &tracker = FileOperationProgressTracker::shared();
        tracker.setErrorMessage(handed.constLast().operationID, message);
        tracker.appendFailures(handed);
    }
};

FailureBatch::FailureBatch(const QObject *context) : m_context(context), m_state(std::make_shared<State>())
{
}

void FailureBatch::add(const FailedFileInfo &row, const QString &errorMessage)
{
    std::lock_guard lock(m_state->mutex);
    m_state->rows.append(row);
    m_state->errorMessage = errorMessage;
    if (m_state->scheduled)
        return;
    m_state->scheduled = true;
    MainQueue::after(kIntervalMs, m_context, [state = m_state] { state->deliver(); });
}

void FailureBatch::flush() const
{
    m_state->deliver();
}
