#pragma once

#include "archive/CleanArchiveManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class ArchiveHost;
class ArchivePasswordPrompter;
class ArchiveProcessRegistry;
class BrowserViewModel;
class Clock;
class FileOperationProgressTracker;
class Progress;
class Scheduler;

// What the archive commands run on; tests replace the services, the dialog and the start of
// the background step.
struct PaneArchiveEnvironment
{
    FileOperationProgressTracker *tracker = nullptr; // none: the shared tracker
    Scheduler *scheduler = nullptr;                  // none: the system scheduler
    Clock *clock = nullptr;                          // none: the system clock
    CleanArchiveManager *compressor = nullptr;       // none: the shared compressor
    // Asked by the two password commands; none: they do nothing.
    ArchivePasswordPrompter *passwordPrompter = nullptr;
    // Starts a job's background step; none: the archive jobs' own thread pool.
    std::function<void(std::function<void()>)> startInBackground;
};

// The archive commands of one pane and their compression jobs: the four compress commands
// (plain or clean, each with or without a password) turn the pane's selection into one zip
// archive beside it. Each job is one operation of the progress tracker with a byte progress,
// the archive's final name shown as an item in progress and a cancel handler; the zip tool runs
// on a worker and writes a hidden temporary file, which reaches its final name by one rename
// that never replaces anything; the result is selected in the pane. Failures are failure rows,
// never alerts. The pane owns one of these (it dies with the pane) and is its ArchiveHost.
//
// Threads: the commands, the start and the completion run on the main thread; the walk, the
// byte count and the zip tool run on a worker, which reaches the pane only through its table of
// running tools (held weakly) and main-queue progress updates. A job whose pane has gone before
// its background step starts ends as cancelled; a job already running completes (its archive
// is kept, its failure rows recorded), only the pane's own steps are left out.
class PaneArchiveController : public QObject
{
    Q_OBJECT
public:
    // Writes the archive at the given URL; runs once, off the main thread.
    using Work = std::function<CleanArchiveManager::CompressResult(
        const QUuid &operationID, const std::shared_ptr<Progress> &progress, const QUrl &archiveURL)>;

    static constexpr const char *kSoundName = "Volume Mount";

    explicit PaneArchiveController(ArchiveHost &host, PaneArchiveEnvironment environment = {},
                                   QObject *parent = nullptr);
    ~PaneArchiveController() override;

    // The item menu's commands; they read the pane's selection themselves.
    void compressItems();
    void compressItemsWithPassword();
    void cleanCompressItems();
    void cleanCompressItemsWithPassword();

    // The new archive's URL: beside the first item, named after it (one item) or
    // "archive.defaultName" (several), made unique with " 1", " 2", ...
    QUrl archiveDestinationURL(const QList<QUrl> &items) const;

    // Starts a job on the main thread and returns at once.
    void performArchiveCompression(const QList<QUrl> &items, const QUrl &destination, const QString &title,
                                   const QString &failureKey, Work work);
    // Registers the operation, its in-flight destination and its cancel handler; returns its id.
    QUuid beginCompressionProgress(const QList<QUrl> &items, const QUrl &temporaryURL, const QUrl &destination,
                                   const QString &title);

    // The tracker's cancel handler of an operation of this pane.
    void cancelArchiveOperation(const QUuid &operationID);
    ArchiveProcessRegistry &archiveProcesses() const { return *m_registry; }

    // A member's bytes for the operation's progress, from any thread: applied on the main queue.
    static void reportArchiveProgress(const std::shared_ptr<Progress> &progress, qint64 byteCount);
    // Main thread: adds the bytes, never beyond the total, nothing once cancelled.
    static void applyArchiveProgress(Progress &progress, qint64 increment);

private:
    struct Command;
    struct Job;

    void runCommand(const Command &command);
    Work makeWork(const QList<QUrl> &items, const std::optional<QString> &password, bool clean) const;
    void startInBackground(std::function<void()> step);
    static void runArchiveCompressionInBackground(const std::shared_ptr<Job> &job);
    static void finishArchiveCompression(const std::shared_ptr<Job> &job,
                                         const CleanArchiveManager::CompressResult &result, bool paneGone);
    static void failJob(const Job &job, const QString &message);

    ArchiveHost &m_host;
    PaneArchiveEnvironment m_environment;
    FileOperationProgressTracker &m_tracker;
    Clock &m_clock;
    CleanArchiveManager &m_compressor;
    // Shared with the jobs' workers, which hold it weakly: it is how they tell that the pane has
    // gone, and how they record the tool they run.
    std::shared_ptr<ArchiveProcessRegistry> m_registry;
};
