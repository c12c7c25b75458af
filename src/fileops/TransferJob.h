#pragma once

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"
#include "fileops/FolderMerger.h"
#include "fileops/TransferTypes.h"
#include "progress/FailedFileInfo.h"
#include "progress/FailureBatch.h"
#include "progress/FileOperationInfo.h"
#include "progress/OperationRelatedTarget.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class FileOperationManager;

// The worker of one copy or move: measures the items, registers the tracked operation, then
// transfers item by item on the manager's operation queue. Everything it tells the tracker
// goes through the main queue, in order; the finish step is queued last.
class TransferJob
{
public:
    struct Request
    {
        TransferKind kind = TransferKind::copy;
        QList<TransferPlanEntry> plan;
        bool planned = false; // built by the conflict pass (else every item is a plain transfer)
        QUrl destinationFolder;
        std::optional<QUuid> originWindowID;
        TransferPairsCompletion completion;
    };

    // What the finish step gets.
    struct Outcome
    {
        FileOperationInfoPtr info;
        bool success = true;
        QList<QUrl> resultURLs;     // copies made, or the destinations of moved items
        QList<MovedPair> resultPairs; // the same, each with the item it came from
        QList<QUrl> undoCopies;     // what undoing a copy puts away (never a folder that was there before)
        QList<MovedPair> undoMoves; // what undoing a move moves back (merged entries one by one)
        QList<FailedFileInfo> failures; // the failure rows handed to the tracker
        QList<OperationRelatedTarget> relatedTargets; // the folders to reveal, made on the worker
    };

    TransferJob(FileOperationManager *manager, Request request);
    void run();

private:
    struct ItemResult
    {
        FileError error;
        QByteArray target;   // where the item ended up (or was going)
        bool skipped = false;
        std::vector<DataCopier::Refusal> refused = {}; // special files left out, each a failure of its own
    };

    // Shows a path in flight (true) or no longer (false) as the item's own target.
    using ShowInFlight = std::function<void(const QByteArray &target, bool shown)>;
    ItemResult transferItem(const TransferPlanEntry &entry, const QByteArray &destination,
                            const ShowInFlight &showInFlight);
    ItemResult plainTransfer(const QByteArray &source, const QByteArray &target);
    ItemResult keepBoth(const QByteArray &source, const QByteArray &destination, const ShowInFlight &showInFlight);
    ItemResult replace(const QByteArray &source, const QByteArray &destination);
    ItemResult merge(const QByteArray &source, const QByteArray &destination);
    void recordSuccess(const QByteArray &source, const QByteArray &target, bool sourceFolderKept);
    void recordFailure(const QByteArray &source, const QByteArray &target, const FileError &error);
    void forgetTrashRecord(const QByteArray &source, const QByteArray &record);
    bool cancelled() const;
    QString typeText() const;

    FileOperationManager *m_manager;
    Request m_request;
    Outcome m_outcome;
    std::shared_ptr<Progress> m_progress;
    std::unique_ptr<FolderMerger> m_merger;
    FailureBatch m_failureBatch; // the failure rows on their way to the tracker
    qint64 m_lastRefreshMs = 0;
};
