#pragma once

#include "archive/ArchiveExtractionDestination.h"
#include "archive/CleanArchiveManager.h"
#include "fileops/FileError.h"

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
class QThreadPool;
class Scheduler;
class WorkingItemClaim;

// What the archive commands run on; tests replace the services, the dialog and the start of
// the background step.
struct PaneArchiveEnvironment
{
    FileOperationProgressTracker *tracker = nullptr; // none: the shared tracker
    Scheduler *scheduler = nullptr;                  // none: the system scheduler
    Clock *clock = nullptr;                          // none: the system clock
    CleanArchiveManager *compressor = nullptr;       // none: the shared compressor
    // Asked by the two password commands and the extractions; none: the password commands do
    // nothing, an extraction that needs a password ends as cancelled, the offer is declined.
    ArchivePasswordPrompter *passwordPrompter = nullptr;
    // The unzip tool; tests of the start failure point it elsewhere.
    QString unzipProgram = QStringLiteral("/usr/bin/unzip");
    // Starts a job's background step; none: the archive jobs' own thread pool.
    std::function<void(std::function<void()>)> startInBackground;
};

// The archive commands of one pane and their jobs. The four compress commands (plain or clean,
// each with or without a password) turn the pane's selection into one zip archive beside it.
// The two extract commands unpack the first selected archive beside itself: Extract with the
// unzip tool (archives whose entry names are not UTF-8 go to the own reader, and the own reader
// is offered when the tool wrote names that are not text), Clean Extract with the own reader
// (which leaves macOS metadata out; a password-protected archive is then asked for its password
// and extracted by the unzip tool as a second operation).
//
// Each job is one operation of the progress tracker with a progress, the result's final name
// shown as an item in progress and a cancel handler; the tool or the reader runs on a worker and
// writes a hidden temporary file or folder, whose result reaches its final name by one rename
// that never replaces anything; the result is selected in the pane. Failures are failure rows,
// never alerts; only the password prompt and the offer of clean extraction are dialogs. The pane
// owns one of these (it dies with the pane) and is its ArchiveHost.
//
// Threads: the commands, the start, the renames and the completion run on the main thread;
// the walk, the byte count, directory reads, the tools, the reader and folder removals run on a
// worker, which reaches the pane only through its table of running tools (held weakly) and
// main-queue updates. A job whose pane has gone before a background step starts ends as
// cancelled and removes its temporary item; a job already running completes (its result is
// kept, its failure rows recorded), only the pane's own steps (selection, dialogs) are left out.
class PaneArchiveController : public QObject
{
    Q_OBJECT
public:
    // Writes the archive at the given URL; runs once, off the main thread.
    using Work = std::function<CleanArchiveManager::CompressResult(
        const QUuid &operationID, const std::shared_ptr<Progress> &progress, const QUrl &archiveURL)>;

    static constexpr const char *kSoundName = "Volume Mount";

    // One run of the unzip tool: status -1 with "cancelled" when the run was cancelled, -1 with
    // the reason when it could not run, else the tool's exit status (128 + the signal when a
    // signal ended it) and everything it wrote, decoded as UTF-8 with replacement characters.
    struct UnzipOutcome
    {
        int status = -1;
        QString output;
    };

    explicit PaneArchiveController(ArchiveHost &host, PaneArchiveEnvironment environment = {},
                                   QObject *parent = nullptr);
    ~PaneArchiveController() override;

    // The item menu's commands; they read the pane's selection themselves.
    void compressItems();
    void compressItemsWithPassword();
    void cleanCompressItems();
    void cleanCompressItemsWithPassword();

    // The item menu's extraction commands; opening a zip archive in the pane sends extractArchive.
    // Both take the first selected item in view order.
    void extractArchive() { extractSelectedArchive(); }
    void cleanExtractArchive() { cleanExtractSelectedArchive(); }
    void extractSelectedArchive();
    void cleanExtractSelectedArchive();
    // Starts a clean extraction of archive into folder (the archive's own) and returns at once.
    void cleanExtractArchiveAt(const QUrl &archive, const QUrl &folder);

    // Where an extraction of archive into folder goes; creates nothing. Reads the archive's
    // directory: workers only.
    static ArchiveExtractionDestination makeExtractionDestination(const QUrl &archive, const QUrl &folder);
    // Runs the unzip tool into destination (an existing folder) and waits: workers only. The
    // archive reaches the tool as an open descriptor, a password only on the tool's terminal.
    // While it runs the tool is entered in registry under operationID.
    static UnzipOutcome runUnzip(const QUrl &archive, const QUrl &destination, const std::optional<QString> &password,
                                 const QUuid &operationID, const std::shared_ptr<Progress> &progress,
                                 ArchiveProcessRegistry *registry,
                                 const QString &program = QStringLiteral("/usr/bin/unzip"));
    // Registers an extraction's operation, its in-flight folder (shown under its final name)
    // and its cancel handler, reloads the listing; returns the operation's id.
    QUuid beginExtractionProgress(const QUrl &archive, const QUrl &temporaryURL, const QUrl &finalURL,
                                  const QString &title);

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
    struct Extraction;
    struct ExtractionRun;
    struct Placement;

    void runCommand(const Command &command);
    Work makeWork(const QList<QUrl> &items, const std::optional<QString> &password, bool clean) const;
    void startInBackground(std::function<void()> step);
    // The pool the jobs' background steps run on: they block for a whole tool run.
    static QThreadPool &jobPool();
    static void runArchiveCompressionInBackground(const std::shared_ptr<Job> &job);
    static void finishArchiveCompression(const std::shared_ptr<Job> &job,
                                         const CleanArchiveManager::CompressResult &result, bool paneGone);
    static void failJob(const Job &job, const QString &message);

    // Extraction stages, in the order they run.
    void planExtraction(const QUrl &archive, bool clean);
    void startExtraction(const QUrl &archive, const QUrl &folder, const ArchiveExtractionDestination &destination,
                         bool clean);
    std::shared_ptr<Extraction> makeExtraction(const QUrl &archive, const QUrl &folder,
                                               const ArchiveExtractionDestination &destination, bool clean);
    static void runExtractionInBackground(const std::shared_ptr<Extraction> &job);
    static void finishExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run);
    static void finishUnzipExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run);
    static void finishCleanExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run);
    static void testPasswordProtectionInBackground(const std::shared_ptr<Extraction> &job);
    static void askForCleanExtractionPassword(const std::shared_ptr<Extraction> &job);
    static void finishPasswordUnzipExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run);
    static Placement preparePlacement(const ArchiveExtractionDestination &destination);
    static void moveExtractedItemsIntoPlace(const std::shared_ptr<Extraction> &job, const Placement &placement,
                                            const QStringList &rejectedNames);
    static void endExtractionCancelled(const std::shared_ptr<Extraction> &job, bool reload);
    static void recordExtractionFailure(const Extraction &job, const QString &title, const QString &message,
                                        const QUrl &sourceURL, const QUrl &destinationURL);
    void recordImmediateExtractionFailure(const QString &title, const QString &failureKey, const FileError &error,
                                          const QUrl &archive, const QUrl &targetURL);
    std::optional<QString> askForPassword(const QString &messageKey);
    // Makes the private folder an extraction fills and claims it (see PartialFiles) for as long
    // as the extraction holds the result; none (errno set) when it cannot be made.
    static std::shared_ptr<WorkingItemClaim> makeExtractionFolder(const QByteArray &path, const QByteArray &archive);
    static void removeInBackground(const QUrl &url, std::shared_ptr<WorkingItemClaim> claim);

    ArchiveHost &m_host;
    PaneArchiveEnvironment m_environment;
    FileOperationProgressTracker &m_tracker;
    Clock &m_clock;
    CleanArchiveManager &m_compressor;
    // Shared with the jobs' workers, which hold it weakly: it is how they tell that the pane has
    // gone, and how they record the tool they run.
    std::shared_ptr<ArchiveProcessRegistry> m_registry;
};
