#pragma once

#include "progress/FileOperationInfo.h"
#include "tags/TagManager.h"

#include <QElapsedTimer>
#include <QList>
#include <QRunnable>
#include <QUrl>

// One bulk tag edit, run on the tag-writer thread: the per-item operation for every URL in
// order, one progress unit each (reported a few times a second), stopping before the next item once the operation is
// cancelled. Failed writes reach the main thread in batches; the finishing step follows them on
// the main queue, so the tracker holds every failure row before the operation completes.
class TagEditPass : public QRunnable
{
public:
    using ItemEdit = std::function<bool(const QUrl &url, const TagManager::ErrorReport &report)>;

    TagEditPass(TagManager &manager, FileOperationInfoPtr info, ItemEdit edit,
                TagManager::Completion completion);

    void run() override;

    // Rows are handed over at least this often, and whenever this many are waiting.
    static constexpr int failureBatchIntervalMs = 250;
    static constexpr int failureBatchSize = 500;
    static constexpr int progressIntervalMs = 50;

private:
    void collectFailure(const QUrl &url, const TagManager::WriteError &error);
    void flushFailures();
    void finish(bool cancelled);

    TagManager &m_manager;
    const FileOperationInfoPtr m_info;
    const ItemEdit m_edit;
    const TagManager::Completion m_completion;

    qint64 m_succeededCount = 0;
    QList<QUrl> m_succeededURLs;
    bool m_allSucceeded = true;
    QList<TagManager::WriteFailure> m_pendingFailures;
    QElapsedTimer m_sinceFlush;
};
