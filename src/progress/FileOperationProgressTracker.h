#pragma once

#include "browser/DestinationMeta.h"
#include "browser/DestinationSnapshot.h"
#include "browser/FileItem.h"
#include "browser/InFlightOperations.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"
#include "progress/FailedFileInfo.h"
#include "progress/FileOperationInfo.h"
#include "progress/FileOperationResult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class Clock;
class QThreadPool;

// The application's record of its file operations: the running ones with their overall
// progress, the failed items, and a short history of finished results.
//
// What every operation does, in this order: create a FileOperationInfo; registerOperation on
// the main thread before anything else of it reaches the tracker; optionally register
// in-flight destinations and a cancel handler; work on another thread, advancing its progress
// object and stopping when it is cancelled; append its failure rows (on the main thread);
// then completeOperation once.
//
// Threads: everything runs on the main thread, except activeDestinations() and
// isInFlightArchiveTemporaryFile(), which any thread may call: they read an immutable snapshot
// that the main thread publishes under a mutex after each change of the destinations.
class FileOperationProgressTracker : public QObject, public InFlightOperations
{
    Q_OBJECT
public:
    // The process's tracker, on the system clock and timers; created on first use.
    static FileOperationProgressTracker &shared();

    FileOperationProgressTracker(Clock &clock, Scheduler &scheduler, QObject *parent = nullptr);
    ~FileOperationProgressTracker() override;

    // Published state: read it, or subscribe for the current and every later value.
    // The running operations, in registration order.
    const Published<QList<FileOperationInfoPtr>> &activeOperations() const { return m_activeOperations; }
    // The average progress of the running operations, 0...1; 0 with none.
    const Published<double> &overallFraction() const { return m_overallFraction; }
    // Failure rows of running and finished operations, in the order appended.
    const Published<QList<FailedFileInfo>> &failedFiles() const { return m_failedFiles; }
    // Finished operations, newest first.
    const Published<QList<FileOperationResult>> &results() const { return m_results; }

    // Registration and completion.
    void registerOperation(const FileOperationInfoPtr &info);
    void completeOperation(const QUuid &id, qint64 succeededCount, bool cancelled,
                           const QDateTime &endTime, const QList<QUrl> &relatedItemURLs,
                           const QList<QUrl> &relatedFolderURLs);
    // The same with the folders to reveal made beforehand by makeRelatedTargets, with the
    // operation's failure rows: a job of thousands of items makes them on its worker.
    void completeOperation(const QUuid &id, qint64 succeededCount, bool cancelled, const QDateTime &endTime,
                           const QList<OperationRelatedTarget> &relatedTargets);
    // Ends an active operation that has nothing to tell: it leaves the active list with no
    // result row and no notification (a step shown only while it runs, reported only on failure).
    void withdrawOperation(const QUuid &id);
    // Keeps results with failures, and the 20 newest failure-free results younger than 600 s.
    void pruneHistory(const QDateTime &now);

    // The folders to reveal after an operation: each item's folder with the item, each folder
    // alone, and each failure's destination folder (with the destination when it exists),
    // merged by folder. Reads the disk.
    static QList<OperationRelatedTarget> makeRelatedTargets(const QList<QUrl> &relatedItemURLs,
                                                            const QList<QUrl> &relatedFolderURLs,
                                                            const QList<FailedFileInfo> &failures);

    // Failures, errors and cancellation.
    // Appends failure rows, all in one change of failedFiles: record the failures of a pass
    // together, so that thousands of rows are not announced one list at a time.
    void appendFailures(const QList<FailedFileInfo> &rows);
    void appendFailure(const FailedFileInfo &row) { appendFailures({row}); }
    // Shows the latest failure text on a running operation.
    void setErrorMessage(const QUuid &operationID, const QString &message);
    // Forgets one failure row (dismissed or retried), and a result whose last failure it was.
    void removeFailures(const QUuid &failureID);
    // Forgets every failure row and every result that had failures.
    void clearErrors();
    // What stops an operation's own work besides its progress object (archive tools).
    void registerCancelHandler(const QUuid &operationID, std::function<void()> handler);
    void cancelOperation(const QUuid &operationID);

    // In-flight destinations. Paths are bytes, exactly as the file system names them: a name
    // that is not UTF-8 is measured and shown as itself, never as a neighbour with a similar
    // text form.
    void registerDestination(const QByteArray &path, const QUuid &operationID, qint64 expectedSize,
                             bool isDirectory, const std::optional<QByteArray> &presentationPath);
    void unregisterDestination(const QByteArray &path);
    // Many destinations at once, as one change: the removed ones leave, then the added ones come
    // (each only while its operation runs).
    void changeDestinations(const std::map<QByteArray, DestinationMeta> &added, const std::set<QByteArray> &removed);
    // The fraction to show on a listed item, none when it is not in flight. A presented item
    // (the final name of an archive being written) shows its whole operation's progress.
    std::optional<double> destinationFraction(const QByteArray &path) const;
    // The paths that listings show as placeholders of destinations still being written.
    QSet<QByteArray> presentationDestinationPaths() const override;
    // One operation's fraction, counting the bytes its destinations hold so far; 0 when the
    // operation is not running.
    double operationProgress(const QUuid &operationID) const;
    // In-progress placeholder items for presented items directly inside folderURL that do not
    // exist yet; folder listings add them to their items.
    QList<FileItemPtr> mergeInFlightItems(const QUrl &folderURL) const override;
    // Any thread: whether url is the zip tool's temporary file of an archive being written.
    bool isInFlightArchiveTemporaryFile(const QUrl &url) const;
    // Any thread: the in-flight destinations as they are now.
    std::shared_ptr<const DestinationSnapshot> activeDestinations() const override;
    // A failed operation of its own, registered and completed at once with its one failure row.
    void recordFailedStep(const QUrl &item, const QString &itemName, const QString &title, const QString &message,
                          const std::optional<QUuid> &originWindowID) override;

    bool isPollingDestinations() const { return m_pollingTimer.has_value(); }
    // A measuring pass is running or its result has not been applied yet.
    bool isMeasuringDestinations() const { return m_measurementInFlight; }

private:
    using ResultList = QList<FileOperationResult>;

    FileOperationInfoPtr findActive(const QUuid &id) const;
    QList<FailedFileInfo> failuresOf(const QUuid &id) const;
    FileOperationOutcome judgeOutcome(const FileOperationInfo &info, qint64 succeededCount,
                                      bool cancelled, qsizetype failureCount) const;
    void startHistoryTimer();
    void removeActiveOperation(const QUuid &id);
    void recomputeOverallFraction();

    bool forgetDestination(const QByteArray &path);
    void publishDestinations();
    void startDestinationPolling();
    void stopDestinationPollingIfIdle();
    void pollDestinationSizes();
    void applyMeasurements(const QList<std::pair<QByteArray, double>> &fractions);

    Clock &m_clock;
    Scheduler &m_scheduler;

    Published<QList<FileOperationInfoPtr>> m_activeOperations;
    Published<double> m_overallFraction{0.0};
    Published<QList<FailedFileInfo>> m_failedFiles;
    Published<ResultList> m_results;

    std::optional<Scheduler::TimerId> m_historyTimer;
    std::map<QByteArray, double> m_destinationProgress;
    std::map<QByteArray, QByteArray> m_presentationDestinations;
    std::map<QByteArray, bool> m_presentationDirectoryFlags;
    QHash<QUuid, std::function<void()>> m_cancelHandlers;
    QHash<QUuid, QMetaObject::Connection> m_observations;
    std::map<QByteArray, DestinationMeta> m_activeDestinations;
    bool m_pendingProgressUpdate = false;
    std::optional<Scheduler::TimerId> m_pollingTimer;
    bool m_measurementInFlight = false;
    // Measuring has a thread of its own: searches and listings hold threads of the global pool
    // for their whole walk, and the progress rings must not wait behind them.
    std::unique_ptr<QThreadPool> m_measuringPool;

    mutable std::mutex m_snapshotMutex;
    std::shared_ptr<const DestinationSnapshot> m_snapshot;
};
