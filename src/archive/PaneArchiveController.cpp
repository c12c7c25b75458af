#include "archive/PaneArchiveController.h"

#include "archive/ArchiveHost.h"
#include "archive/ArchivePasswordPrompter.h"
#include "archive/ArchiveProcessRegistry.h"
#include "archive/ArchiveUtilities.h"
#include "browser/BrowserViewModel.h"
#include "fileops/FileError.h"
#include "fileops/FileOperationManager.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Progress.h"
#include "platform/Scheduler.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include <QThreadPool>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

// One row of the four commands: everything they do not share.
struct PaneArchiveController::Command
{
    bool clean = false;
    bool withPassword = false;
    const char *dialogTitleKey = nullptr;
    const char *dialogMessageKey = nullptr;
    const char *titleKey = nullptr;
    const char *failureKey = nullptr;
};

// Everything one compression job carries from its start to its completion.
struct PaneArchiveController::Job
{
    QList<QUrl> items;
    QUrl destination;
    QUrl temporaryURL;
    QString title;
    QString failureKey;
    Work work;
    QUuid operationID;
    std::shared_ptr<Progress> progress;
    QPointer<PaneArchiveController> pane;
    // The model whose reloads this job holds back.
    QPointer<BrowserViewModel> heldModel;
    std::weak_ptr<ArchiveProcessRegistry> registry;
    FileOperationProgressTracker *tracker = nullptr;
    Clock *clock = nullptr;
};

namespace {

QByteArray pathKey(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

} // namespace

QThreadPool &PaneArchiveController::jobPool()
{
    // Jobs block their thread for a whole tool run, so they must not queue behind listings and
    // searches in the global pool, nor behind each other.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(64);
        return p;
    }();
    return *pool;
}

PaneArchiveController::PaneArchiveController(ArchiveHost &host, PaneArchiveEnvironment environment, QObject *parent)
    : QObject(parent),
      m_host(host),
      m_environment(std::move(environment)),
      m_tracker(m_environment.tracker ? *m_environment.tracker : FileOperationProgressTracker::shared()),
      m_clock(m_environment.clock ? *m_environment.clock : Clock::system()),
      m_compressor(m_environment.compressor ? *m_environment.compressor : CleanArchiveManager::shared()),
      m_registry(std::make_shared<ArchiveProcessRegistry>(m_environment.scheduler ? *m_environment.scheduler
                                                                                 : Scheduler::system()))
{
}

PaneArchiveController::~PaneArchiveController() = default;

void PaneArchiveController::compressItems()
{
    runCommand({false, false, nullptr, nullptr, "operation.compress", "archive.error.compressFailed"});
}

void PaneArchiveController::compressItemsWithPassword()
{
    runCommand({false, true, "dialog.compressWithPassword.title", "dialog.compressWithPassword.message",
                "operation.compress", "archive.error.compressFailed"});
}

void PaneArchiveController::cleanCompressItems()
{
    runCommand({true, false, nullptr, nullptr, "operation.cleanCompress", "archive.error.cleanCompressFailed"});
}

void PaneArchiveController::cleanCompressItemsWithPassword()
{
    runCommand({true, true, "dialog.cleanCompressWithPassword.title", "dialog.cleanCompressWithPassword.message",
                "operation.cleanCompress", "archive.error.cleanCompressFailed"});
}

void PaneArchiveController::runCommand(const Command &command)
{
    if (!m_host.viewModel())
        return;
    const QList<QUrl> items = m_host.selectedItemURLsInViewOrder();
    if (items.isEmpty())
        return;
    std::optional<QString> password;
    if (command.withPassword) {
        if (!m_environment.passwordPrompter) {
            Log::write(QStringLiteral("PaneArchiveController"), QStringLiteral("no password prompter"));
            return;
        }
        password = m_environment.passwordPrompter->promptForPassword(
            L10n::text(QLatin1String(command.dialogTitleKey)), L10n::text(QLatin1String(command.dialogMessageKey)),
            true);
        if (!password)
            return;
    }
    // Named only after the dialog has closed, so the name is as fresh as it can be.
    const QUrl destination = archiveDestinationURL(items);
    const QString title = L10n::text(QLatin1String(command.titleKey));
    performArchiveCompression(items, destination, title, QLatin1String(command.failureKey),
                              makeWork(items, password, command.clean));
}

QUrl PaneArchiveController::archiveDestinationURL(const QList<QUrl> &items) const
{
    const QByteArray first = FilePath::standardized(FilePath::fromUrl(items.first()));
    const QByteArray base = items.size() == 1 ? ArchiveUtilities::nameWithoutExtension(FilePath::lastComponent(first))
                                              : L10n::text(QStringLiteral("archive.defaultName")).toUtf8();
    const QByteArray candidate = FilePath::join(FilePath::parent(first), base + ".zip");
    return FileOperationManager::uniqueDestinationURL(FilePath::toUrl(candidate));
}

PaneArchiveController::Work PaneArchiveController::makeWork(const QList<QUrl> &items,
                                                            const std::optional<QString> &password, bool clean) const
{
    std::weak_ptr<ArchiveProcessRegistry> registry = m_registry;
    CleanArchiveManager *compressor = &m_compressor;
    return [registry, compressor, items, password, clean](const QUuid &operationID,
                                                          const std::shared_ptr<Progress> &progress,
                                                          const QUrl &archiveURL) -> CleanArchiveManager::CompressResult {
        if (registry.expired())
            return {};
        CleanArchiveManager::CompressCallbacks callbacks;
        callbacks.onProcessChange = [registry, operationID](const std::shared_ptr<ToolProcess> &tool) {
            if (const auto table = registry.lock())
                table->registerArchiveProcess(operationID, tool);
        };
        callbacks.isCancelled = [progress] { return progress->isCancelled(); };
        callbacks.onMemberAdded = [progress](const QByteArray &, qint64 byteCount) {
            reportArchiveProgress(progress, byteCount);
        };
        return compressor->compress(items, archiveURL, password, clean, callbacks);
    };
}

void PaneArchiveController::performArchiveCompression(const QList<QUrl> &items, const QUrl &destination,
                                                      const QString &title, const QString &failureKey, Work work)
{
    const QByteArray folder = FilePath::parent(FilePath::standardized(FilePath::fromUrl(destination)));
    const QUrl temporaryURL = FilePath::toUrl(FilePath::join(folder, ArchiveWorkingName::forPartialArchive()));

    const QUuid operationID = beginCompressionProgress(items, temporaryURL, destination, title);

    auto job = std::make_shared<Job>();
    job->items = items;
    job->destination = destination;
    job->temporaryURL = temporaryURL;
    job->title = title;
    job->failureKey = failureKey;
    job->work = std::move(work);
    job->operationID = operationID;
    job->pane = this;
    job->registry = m_registry;
    job->tracker = &m_tracker;
    job->clock = &m_clock;
    for (const FileOperationInfoPtr &info : m_tracker.activeOperations().value())
        if (info->id == operationID)
            job->progress = info->progress;
    if (!job->progress)
        job->progress = Progress::create(1, Progress::Unit::Bytes);

    // The tool's changes in the folder must not reload the listing while it writes.
    if (BrowserViewModel *model = m_host.viewModel()) {
        model->setDirectoryWatcherReloadSuspendCount(model->directoryWatcherReloadSuspendCount() + 1);
        job->heldModel = model;
    }
    m_host.reloadContents();
    startInBackground([job] { runArchiveCompressionInBackground(job); });
}

QUuid PaneArchiveController::beginCompressionProgress(const QList<QUrl> &items, const QUrl &temporaryURL,
                                                      const QUrl &destination, const QString &title)
{
    const QUuid operationID = QUuid::createUuid();
    const QString destinationName = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(destination)));
    // The real total is counted on the worker before the tool starts (a folder walk must not
    // hold up the window); until then the operation counts one byte.
    auto progress = Progress::create(1, Progress::Unit::Bytes);
    progress->setLocalizedDescription(
        L10n::format(QStringLiteral("progress.archiveOperation.messageFormat"), {destinationName, title}));
    QStringList names;
    for (const QUrl &item : items)
        names << FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(item)));
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        operationID, title, true, progress, items, names, destinationName, m_clock.now(),
        m_host.operationWindowID(), std::nullopt});
    m_tracker.registerOperation(info);
    m_tracker.registerDestination(pathKey(temporaryURL), operationID, progress->totalUnitCount(), false,
                                  pathKey(destination));
    std::weak_ptr<ArchiveProcessRegistry> registry = m_registry;
    m_tracker.registerCancelHandler(operationID, [registry, operationID] {
        if (const auto table = registry.lock())
            table->cancelArchiveOperation(operationID);
    });
    return operationID;
}

void PaneArchiveController::cancelArchiveOperation(const QUuid &operationID)
{
    m_registry->cancelArchiveOperation(operationID);
}

void PaneArchiveController::reportArchiveProgress(const std::shared_ptr<Progress> &progress, qint64 byteCount)
{
    if (byteCount <= 0)
        return;
    MainQueue::async(nullptr, [progress, byteCount] { applyArchiveProgress(*progress, byteCount); });
}

void PaneArchiveController::applyArchiveProgress(Progress &progress, qint64 increment)
{
    if (progress.isCancelled())
        return;
    progress.setCompletedUnitCount(std::min(progress.completedUnitCount() + increment, progress.totalUnitCount()));
}

void PaneArchiveController::startInBackground(std::function<void()> step)
{
    if (m_environment.startInBackground) {
        m_environment.startInBackground(std::move(step));
        return;
    }
    jobPool().start(std::move(step));
}

void PaneArchiveController::runArchiveCompressionInBackground(const std::shared_ptr<Job> &job)
{
    // Held from here until the completion has run, so the tool's entry can always be removed.
    const std::shared_ptr<ArchiveProcessRegistry> registry = job->registry.lock();
    if (!registry) {
        MainQueue::async(nullptr, [job] { finishArchiveCompression(job, {}, true); });
        return;
    }
    const qint64 total = ArchiveUtilities::totalByteCount(job->items);
    job->progress->setTotalUnitCount(total);
    MainQueue::async(nullptr, [job, total] {
        job->tracker->registerDestination(pathKey(job->temporaryURL), job->operationID, total, false,
                                          pathKey(job->destination));
    });
    const CleanArchiveManager::CompressResult result = job->work(job->operationID, job->progress, job->temporaryURL);
    MainQueue::async(nullptr, [job, result, registry] { finishArchiveCompression(job, result, false); });
}

void PaneArchiveController::finishArchiveCompression(const std::shared_ptr<Job> &job,
                                                     const CleanArchiveManager::CompressResult &result, bool paneGone)
{
    if (BrowserViewModel *model = job->heldModel.data()) {
        const int count = model->directoryWatcherReloadSuspendCount();
        if (count > 0) {
            model->setDirectoryWatcherReloadSuspendCount(count - 1);
            // A reload deferred meanwhile is dropped: the branches below reload where they need to.
            if (count == 1)
                model->setHasPendingDirectoryWatcherReload(false);
        }
    }
    const bool cancelled = paneGone || job->progress->isCancelled();
    if (const auto registry = job->registry.lock())
        registry->removeArchiveProcess(job->operationID);
    FileOperationProgressTracker &tracker = *job->tracker;
    tracker.unregisterDestination(pathKey(job->temporaryURL));

    if (cancelled) {
        ArchiveUtilities::removeItemIgnoringErrors(job->temporaryURL);
        tracker.completeOperation(job->operationID, 0, true, job->clock->now(), {}, {});
        if (job->pane)
            job->pane->m_host.reloadContents();
        return;
    }
    if (!result.succeeded) {
        failJob(*job, ArchiveUtilities::trimmedNameOrLocalizedDefault(result.message, job->failureKey));
        return;
    }
    // The name was free when the command chose it; a file that took it meanwhile is never
    // replaced: the job fails instead.
    const QByteArray temporary = FilePath::fromUrl(job->temporaryURL);
    const QByteArray destination = FilePath::fromUrl(job->destination);
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) != 0) {
        const QString message = FileError::system(errno, destination).localizedDescription();
        failJob(*job, ArchiveUtilities::trimmedNameOrLocalizedDefault(message, job->failureKey));
        return;
    }
    // Members left out (a line break in the name) are failures of their own: the job is then
    // partially failed, not a success.
    QList<FailedFileInfo> rows;
    const QByteArray base = CleanArchiveManager::baseFolder([&] {
        QList<QByteArray> paths;
        for (const QUrl &item : job->items)
            paths << FilePath::standardized(FilePath::fromUrl(item));
        return paths;
    }());
    for (const QByteArray &member : result.skippedMembers) {
        rows << FailedFileInfo{QUuid::createUuid(), job->operationID, FilePath::toUrl(FilePath::join(base, member)),
                               job->destination, job->title,
                               L10n::format(QStringLiteral("archive.error.lineBreakInNameFormat"),
                                            {FilePath::displayText(member)}),
                               false, job->clock->now()};
    }
    if (!rows.isEmpty())
        tracker.appendFailures(rows);
    tracker.completeOperation(job->operationID, job->items.size(), false, job->clock->now(), {job->destination}, {});
    if (job->pane)
        job->pane->m_host.selectArchiveResult(job->destination);
    if (rows.isEmpty())
        SystemSound::play(QLatin1String(kSoundName));
}

void PaneArchiveController::failJob(const Job &job, const QString &message)
{
    ArchiveUtilities::removeItemIgnoringErrors(job.temporaryURL);
    job.tracker->appendFailure(FailedFileInfo{QUuid::createUuid(), job.operationID, job.destination, job.destination,
                                              job.title, message, false, job.clock->now()});
    job.tracker->completeOperation(job.operationID, 0, false, job.clock->now(), {}, {});
}
