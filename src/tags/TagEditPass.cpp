#include "tags/TagEditPass.h"

#include "model/AppNotification.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"

TagEditPass::TagEditPass(TagManager &manager, FileOperationInfoPtr info, ItemEdit edit,
                         TagManager::Completion completion)
    : m_manager(manager), m_info(std::move(info)), m_edit(std::move(edit)),
      m_completion(std::move(completion))
{
    setAutoDelete(true);
}

void TagEditPass::run()
{
    m_sinceFlush.start();
    const TagManager::ErrorReport report = [this](const QUrl &url, const TagManager::WriteError &error) {
        collectFailure(url, error);
    };
    bool cancelled = false;
    // Every progress change wakes the main thread: report the items done a few times a second.
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    qint64 unreportedItems = 0;
    for (const QUrl &url : m_info->sourceURLs) {
        if (m_info->progress->isCancelled()) {
            cancelled = true;
            break;
        }
        if (m_edit(url, report)) {
            ++m_succeededCount;
            m_succeededURLs.append(url);
        } else {
            m_allSucceeded = false;
        }
        ++unreportedItems;
        if (sinceProgress.hasExpired(progressIntervalMs)) {
            m_info->progress->addCompletedUnits(std::exchange(unreportedItems, 0));
            sinceProgress.restart();
        }
        if (!m_pendingFailures.isEmpty()
            && (m_pendingFailures.size() >= failureBatchSize || m_sinceFlush.hasExpired(failureBatchIntervalMs)))
            flushFailures();
    }
    m_info->progress->addCompletedUnits(unreportedItems);
    flushFailures();
    finish(cancelled);
}

void TagEditPass::collectFailure(const QUrl &url, const TagManager::WriteError &error)
{
    m_pendingFailures.append(TagManager::WriteFailure{m_info->id, url, error.message, m_info->originWindowID});
}

void TagEditPass::flushFailures()
{
    m_sinceFlush.restart();
    if (m_pendingFailures.isEmpty())
        return;
    MainQueue::async(nullptr, [manager = &m_manager, rows = std::exchange(m_pendingFailures, {})] {
        manager->recordTagWriteFailures(rows);
    });
}

void TagEditPass::finish(bool cancelled)
{
    MainQueue::async(nullptr, [info = m_info, succeeded = m_succeededCount, urls = m_succeededURLs,
                               allSucceeded = m_allSucceeded && !cancelled, cancelled,
                               completion = m_completion] {
        NotificationCenter::shared().post(AppNotification::tagsChanged);
        FileOperationProgressTracker::shared().completeOperation(
            info->id, succeeded, cancelled, QDateTime::currentDateTimeUtc(), urls, {});
        if (completion)
            completion(allSucceeded);
    });
}
