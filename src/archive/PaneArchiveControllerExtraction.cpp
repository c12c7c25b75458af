// The extraction half of PaneArchiveController: Extract (the unzip tool), Clean Extract (the own
// reader) and the password retry that follows a clean extraction of an encrypted archive.
#include "archive/PaneArchiveController.h"

#include "archive/ArchiveHost.h"
#include "archive/ArchivePasswordPrompter.h"
#include "archive/ArchiveProcessRegistry.h"
#include "archive/ArchiveUtilities.h"
#include "archive/ZipArchiveExtractor.h"
#include "archive/ZipDirectoryReader.h"
#include "archive/ZipExtractionCheck.h"
#include "platform/FilePath.h"
#include "browser/UrlHelpers.h"
#include "fileops/FileOperationManager.h"
#include "fileops/PartialFiles.h"
#include "fileops/WorkingItemClaim.h"
#include "fileops/UniqueFd.h"
#include "platform/ArchiveWorkingName.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/Progress.h"
#include "platform/SystemSound.h"
#include "platform/ToolProcess.h"
#include "progress/FileOperationProgressTracker.h"
#include "platform/RegularFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Everything one extraction carries from its start to its outcome. The password retry after a
// failed clean extraction is an extraction of its own, with its own operation.
struct PaneArchiveController::Extraction
{
    enum class Kind { unzip, clean, passwordRetry };

    Kind kind = Kind::unzip;
    QUrl archive;
    QUrl folder;
    ArchiveExtractionDestination destination;
    QString title;
    // Only in memory: from the prompt to the tool's terminal.
    std::optional<QString> password;
    QUuid operationID;
    std::shared_ptr<Progress> progress;
    QPointer<PaneArchiveController> pane;
    std::weak_ptr<ArchiveProcessRegistry> registry;
    FileOperationProgressTracker *tracker = nullptr;
    Clock *clock = nullptr;
    QString unzipProgram;
    // Held while the extraction uses its folder: a listing removes only folders whose record
    // names a writer that is gone and that nobody holds.
    std::shared_ptr<WorkingItemClaim> folderLock;
};

// What becomes the result: the temporary folder itself, or the one item in it.
struct PaneArchiveController::Placement
{
    QByteArray source;
    bool wholeFolder = false;
    FileError error;
};

// What a background step found, for the outcome on the main thread.
struct PaneArchiveController::ExtractionRun
{
    bool paneGone = false;
    UnzipOutcome unzip;
    // The tool succeeded but wrote names that are not text (not UTF-8).
    bool namesNotText = false;
    ZipArchiveExtractor::Result reader;
    // The own reader refused the archive for its encrypted entries: it needs a password.
    bool passwordProtected = false;
    std::optional<Placement> placement;
};

namespace {

const QString kCancelled = QStringLiteral("cancelled");

QByteArray pathOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QString displayName(const QUrl &url)
{
    return FilePath::displayText(FilePath::lastComponent(pathOf(url)));
}

QUrl uniqueIn(const QByteArray &folder, const QByteArray &name)
{
    return FileOperationManager::uniqueDestinationURL(FilePath::toUrl(FilePath::join(folder, name)));
}

// The single top-level name of the archive, when it has exactly one that can be a name here.
std::optional<QString> singleRootName(const std::optional<QStringList> &names)
{
    if (!names)
        return std::nullopt;
    const QSet<QString> distinct(names->begin(), names->end());
    if (distinct.size() != 1)
        return std::nullopt;
    const QString name = *distinct.begin();
    // It comes from the archive: ".." or a name too long is no name to plan with.
    const std::optional<QByteArray> safe = ZipExtractionCheck::safeRelativePath(name);
    if (!safe || safe->contains('/'))
        return std::nullopt;
    return name;
}

bool exists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

// ---- Commands -------------------------------------------------------------------------------

void PaneArchiveController::extractSelectedArchive()
{
    if (!m_host.viewModel())
        return;
    const QList<QUrl> items = m_host.selectedItemURLsInViewOrder();
    if (items.isEmpty())
        return;
    const QUrl archive = FilePath::standardizedUrl(items.first());
    planExtraction(archive, false);
}

void PaneArchiveController::cleanExtractSelectedArchive()
{
    if (!m_host.viewModel())
        return;
    const QList<QUrl> items = m_host.selectedItemURLsInViewOrder();
    if (items.isEmpty())
        return;
    const QUrl archive = FilePath::standardizedUrl(items.first());
    cleanExtractArchiveAt(archive, FilePath::toUrl(FilePath::parent(pathOf(archive))));
}

void PaneArchiveController::cleanExtractArchiveAt(const QUrl &archive, const QUrl &)
{
    // The result always appears beside the archive, whatever folder a caller names.
    planExtraction(FilePath::standardizedUrl(archive), true);
}

// Reading the archive's directory (which names it has, whether they need detection) is disk
// work: it runs in the background, and the plan comes back to the main thread.
void PaneArchiveController::planExtraction(const QUrl &archive, bool clean)
{
    const QUrl folder = FilePath::toUrl(FilePath::parent(pathOf(archive)));
    QPointer<PaneArchiveController> self = this;
    std::weak_ptr<ArchiveProcessRegistry> registry = m_registry;
    startInBackground([self, registry, archive, folder, clean] {
        if (registry.expired())
            return; // the pane has gone; nothing was started
        // What an extraction killed with the program left in this folder goes first.
        PartialFiles::removeAbandonedIn(pathOf(folder));
        const bool needsDetection = !clean && ZipDirectoryReader::hasNonUTF8EntryNames(pathOf(archive));
        const ArchiveExtractionDestination destination =
            needsDetection ? ArchiveExtractionDestination() : makeExtractionDestination(archive, folder);
        MainQueue::async(nullptr, [self, archive, folder, destination, clean, needsDetection] {
            if (!self)
                return;
            if (needsDetection) {
                // The tool would write such names as bytes that are not their text.
                self->cleanExtractArchiveAt(archive, folder);
                return;
            }
            self->startExtraction(archive, folder, destination, clean);
        });
    });
}

ArchiveExtractionDestination PaneArchiveController::makeExtractionDestination(const QUrl &archive, const QUrl &folder)
{
    const QByteArray folderPath = pathOf(folder);
    ArchiveExtractionDestination destination;
    destination.targetURL = FilePath::toUrl(FilePath::join(folderPath, ArchiveWorkingName::forExtraction()));
    destination.singleRootEntryName = singleRootName(ZipDirectoryReader::topLevelEntryNames(pathOf(archive)));
    const QByteArray finalName = destination.singleRootEntryName
                                     ? destination.singleRootEntryName->toUtf8()
                                     : ArchiveUtilities::nameWithoutExtension(FilePath::lastComponent(pathOf(archive)));
    destination.finalURL = uniqueIn(folderPath, finalName);
    destination.successSelectionURL = destination.finalURL;
    return destination;
}

std::shared_ptr<PaneArchiveController::Extraction>
PaneArchiveController::makeExtraction(const QUrl &archive, const QUrl &folder,
                                      const ArchiveExtractionDestination &destination, bool clean)
{
    auto job = std::make_shared<Extraction>();
    job->kind = clean ? Extraction::Kind::clean : Extraction::Kind::unzip;
    job->archive = archive;
    job->folder = folder;
    job->destination = destination;
    job->title = L10n::text(clean ? QStringLiteral("operation.cleanExtract") : QStringLiteral("operation.extract"));
    job->pane = this;
    job->registry = m_registry;
    job->tracker = &m_tracker;
    job->clock = &m_clock;
    job->unzipProgram = m_environment.unzipProgram;
    return job;
}

void PaneArchiveController::startExtraction(const QUrl &archive, const QUrl &folder,
                                            const ArchiveExtractionDestination &destination, bool clean)
{
    const QByteArray target = pathOf(destination.targetURL);
    std::shared_ptr<WorkingItemClaim> folderLock = makeExtractionFolder(target, pathOf(archive));
    if (!folderLock) {
        recordImmediateExtractionFailure(
            L10n::text(clean ? QStringLiteral("operation.cleanExtract") : QStringLiteral("operation.extract")),
            clean ? QStringLiteral("archive.error.cleanExtractFailed") : QStringLiteral("archive.error.extractFailed"),
            FileError::system(errno, target), archive, destination.targetURL);
        return;
    }
    const std::shared_ptr<Extraction> job = makeExtraction(archive, folder, destination, clean);
    job->folderLock = std::move(folderLock);
    job->operationID = beginExtractionProgress(archive, destination.targetURL, destination.finalURL, job->title);
    for (const FileOperationInfoPtr &info : m_tracker.activeOperations().value())
        if (info->id == job->operationID)
            job->progress = info->progress;
    if (!job->progress)
        job->progress = Progress::create(1);
    startInBackground([job] { runExtractionInBackground(job); });
}

QUuid PaneArchiveController::beginExtractionProgress(const QUrl &archive, const QUrl &temporaryURL,
                                                     const QUrl &finalURL, const QString &title)
{
    const QUuid operationID = QUuid::createUuid();
    // The archive's own size stands for the work; the folder being measured fills with more.
    struct stat info;
    const qint64 total = ::stat(pathOf(archive).constData(), &info) == 0 && info.st_size >= 2 ? qint64(info.st_size) : 1;
    auto progress = Progress::create(total, Progress::Unit::Bytes);
    progress->setLocalizedDescription(
        L10n::format(QStringLiteral("progress.archiveOperation.messageFormat"), {displayName(archive), title}));
    auto operation = std::make_shared<FileOperationInfo>(FileOperationInfo{
        operationID, title, true, progress, {archive}, {displayName(archive)}, displayName(finalURL), m_clock.now(),
        m_host.operationWindowID(), std::nullopt});
    m_tracker.registerOperation(operation);
    m_tracker.registerDestination(pathOf(temporaryURL), operationID, total, true, pathOf(finalURL));
    std::weak_ptr<ArchiveProcessRegistry> registry = m_registry;
    m_tracker.registerCancelHandler(operationID, [registry, operationID] {
        if (const auto table = registry.lock())
            table->cancelArchiveOperation(operationID);
    });
    m_host.reloadContents();
    return operationID;
}

// ---- The background step --------------------------------------------------------------------

PaneArchiveController::UnzipOutcome PaneArchiveController::runUnzip(const QUrl &archive, const QUrl &destination,
                                                                    const std::optional<QString> &password,
                                                                    const QUuid &operationID,
                                                                    const std::shared_ptr<Progress> &progress,
                                                                    ArchiveProcessRegistry *registry,
                                                                    const QString &program)
{
    if (progress->isCancelled())
        return {-1, kCancelled};
    // The tool reads an archive name as a pattern ("b[1].zip" would open "b1.zip"): it gets an
    // open descriptor instead.
    const QByteArray archivePath = pathOf(archive);
    const UniqueFd archiveFd(RegularFile::openForReading(archivePath));
    if (!archiveFd.isValid())
        return {-1, FileError::system(errno, archivePath).localizedDescription()};
    // The destination is named from its folder, which the tool is started in: its own name is
    // ours and always text.
    const QByteArray destinationPath = pathOf(destination);
    const QByteArray destinationName = FilePath::lastComponent(destinationPath);
    if (!FilePath::isValidUtf8(destinationName))
        return {-1, FileError::system(EINVAL, destinationPath).localizedDescription()};

    ToolProcess::Request request;
    request.program = program;
    request.workingDirectory = FilePath::parent(destinationPath);
    request.inheritedFileFd = archiveFd.get();
    request.arguments = {QStringLiteral("-o"), ToolProcess::fileDescriptorPath(archiveFd.get()), QStringLiteral("-d"),
                         QStringLiteral("./") + QString::fromUtf8(destinationName), QStringLiteral("-x"),
                         QStringLiteral("__MACOSX/*"), QStringLiteral("*/__MACOSX/*")};
    if (password && !password->isEmpty()) {
        // Answered on the tool's terminal, never on its command line. A wrong password makes it
        // ask again: an empty answer makes it skip the encrypted entries and fail.
        request.terminalAnswers = {{"password: ", password->toUtf8(), true},
                                   {"password incorrect--reenter: ", QByteArray(), true}};
    }

    QByteArray output;
    const auto tool = std::make_shared<ToolProcess>();
    const ToolProcess::Result result = tool->run(
        request, [&output](const QByteArray &chunk) { output += chunk; },
        [&] {
            if (registry)
                registry->registerArchiveProcess(operationID, tool);
        });
    if (registry)
        registry->removeArchiveProcess(operationID);
    if (!result.started)
        return {-1, result.startError};
    if (progress->isCancelled())
        return {-1, kCancelled};
    int status = result.signal != 0 ? 128 + result.signal : result.exitCode;
    if (status == 0 && result.stoppedAtRepeatedPrompt)
        status = 1;
    // The tool names the archive by the descriptor it read; the person knows it by its name.
    QString words = QString::fromUtf8(output);
    words.replace(QRegularExpression(QRegularExpression::escape(ToolProcess::fileDescriptorPath(archiveFd.get()))
                                     + QStringLiteral("(?!\\d)")),
                  urlDisplayName(archive));
    return {status, words};
}

void PaneArchiveController::runExtractionInBackground(const std::shared_ptr<Extraction> &job)
{
    ExtractionRun run;
    // Held until the outcome has run, so the tool's entry can always be removed.
    const std::shared_ptr<ArchiveProcessRegistry> registry = job->registry.lock();
    if (!registry) {
        run.paneGone = true;
        ArchiveUtilities::removeItemIgnoringErrors(job->destination.targetURL);
        MainQueue::async(nullptr, [job, run] { finishExtraction(job, run); });
        return;
    }
    const QByteArray target = pathOf(job->destination.targetURL);
    bool succeeded = false;
    if (job->kind == Extraction::Kind::clean) {
        const std::shared_ptr<Progress> progress = job->progress;
        run.reader = ZipArchiveExtractor::extractArchive(pathOf(job->archive), target,
                                                         [progress] { return progress->isCancelled(); });
        succeeded = run.reader.succeeded;
        if (!succeeded && !job->progress->isCancelled()) {
            ArchiveUtilities::removeItemIgnoringErrors(job->destination.targetURL);
            run.passwordProtected = run.reader.error.kind() == ArchiveError::Kind::encryptedEntries;
        }
    } else {
        // The tool refuses unsafe names and overlapping data itself; the sizes are bounded here
        // before it writes anything.
        const UniqueFd archiveFd(RegularFile::openForReading(pathOf(job->archive)));
        const UniqueFd targetFd(::open(target.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        const ArchiveError sizeError = archiveFd.isValid() && targetFd.isValid()
                                           ? ZipExtractionCheck::checkSizeLimits(archiveFd.get(), targetFd.get())
                                           : ArchiveError();
        run.unzip = sizeError ? UnzipOutcome{-1, sizeError.localizedDescription()}
                              : runUnzip(job->archive, job->destination.targetURL, job->password, job->operationID,
                                         job->progress, registry.get(), job->unzipProgram);
        // The tool writes names as the archive stores them; one that is not UTF-8 is not its text.
        if (run.unzip.status == 0 && job->kind == Extraction::Kind::unzip)
            run.namesNotText = ArchiveUtilities::containsNonUTF8Names(target);
        succeeded = run.unzip.status == 0 && !run.namesNotText;
    }
    if (succeeded && !job->progress->isCancelled())
        run.placement = preparePlacement(job->destination);
    MainQueue::async(nullptr, [job, run, registry] { finishExtraction(job, run); });
}

PaneArchiveController::Placement PaneArchiveController::preparePlacement(const ArchiveExtractionDestination &destination)
{
    Placement placement;
    const QByteArray target = pathOf(destination.targetURL);
    if (!destination.singleRootEntryName) {
        ArchiveUtilities::removeMacOSXFolders(destination.targetURL);
        placement.source = target;
        placement.wholeFolder = true;
        return placement;
    }
    // The tool keeps ".DS_Store" and "._" files beside the single root: metadata is no second root.
    DIR *directory = ::opendir(target.constData());
    if (!directory) {
        placement.error = FileError::system(errno, target);
        return placement;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != ".." && !ZipDirectoryReader::isMacJunkPath(QString::fromUtf8(name)))
            names << name;
    }
    ::closedir(directory);
    if (names.size() != 1)
        placement.error = FileError::noSuchFile(target);
    else
        placement.source = FilePath::join(target, names.first());
    return placement;
}

// ---- Outcomes --------------------------------------------------------------------------------

void PaneArchiveController::finishExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run)
{
    switch (job->kind) {
    case Extraction::Kind::unzip:
        finishUnzipExtraction(job, run);
        return;
    case Extraction::Kind::clean:
        finishCleanExtraction(job, run);
        return;
    case Extraction::Kind::passwordRetry:
        finishPasswordUnzipExtraction(job, run);
        return;
    }
}

void PaneArchiveController::finishUnzipExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run)
{
    if (run.paneGone || job->progress->isCancelled()) {
        endExtractionCancelled(job, true);
        return;
    }
    if (run.placement) {
        moveExtractedItemsIntoPlace(job, *run.placement, {});
        return;
    }
    // Asked at most once per extraction: a run that had a password fails below.
    if (!job->password && ArchiveUtilities::outputIndicatesEncryptedArchive(run.unzip.output)) {
        const std::optional<QString> password =
            job->pane ? job->pane->askForPassword(QStringLiteral("dialog.passwordZip.extract.message")) : std::nullopt;
        // The dialog ran its own event loop: the pane may have gone, the operation been cancelled.
        if (!password || !job->pane) {
            endExtractionCancelled(job, false);
            return;
        }
        if (job->progress->isCancelled()) {
            endExtractionCancelled(job, true);
            return;
        }
        job->password = password;
        job->pane->startInBackground([job] { runExtractionInBackground(job); });
        return;
    }
    job->tracker->unregisterDestination(pathOf(job->destination.targetURL));
    const bool offerCleanExtraction =
        run.namesNotText || run.unzip.output.contains(QLatin1String("Illegal byte sequence"));
    const QString message = run.namesNotText ? L10n::text(QStringLiteral("archive.error.namesNotUTF8"))
                                             : ArchiveUtilities::trimmedNameOrLocalizedDefault(
                                                   run.unzip.output, QStringLiteral("archive.error.extractFailed"));
    recordExtractionFailure(*job, job->title, message, job->archive, job->destination.finalURL);
    removeInBackground(job->destination.targetURL, job->folderLock);
    if (!offerCleanExtraction || !job->pane || !job->pane->m_environment.passwordPrompter)
        return;
    const bool accepted = job->pane->m_environment.passwordPrompter->offerCleanExtraction(
        L10n::text(QStringLiteral("alert.extractFailed.title")),
        L10n::text(QStringLiteral("alert.extractFailed.windowsZipHint")));
    if (accepted && job->pane)
        job->pane->cleanExtractArchiveAt(job->archive, job->folder);
}

void PaneArchiveController::finishCleanExtraction(const std::shared_ptr<Extraction> &job, const ExtractionRun &run)
{
    if (run.paneGone || job->progress->isCancelled()) {
        endExtractionCancelled(job, true);
        return;
    }
    if (run.placement) {
        moveExtractedItemsIntoPlace(job, *run.placement, run.reader.rejectedNames);
        return;
    }
    // The background step has removed the temporary folder already.
    job->tracker->unregisterDestination(pathOf(job->destination.targetURL));
    recordExtractionFailure(*job, job->title,
                            ArchiveUtilities::trimmedNameOrLocalizedDefault(
                                run.reader.message, QStringLiteral("archive.error.cleanExtractFailed")),
                            job->archive, job->destination.finalURL);
    if (!job->pane)
        return;
    if (run.passwordProtected) {
        askForCleanExtractionPassword(job);
        return;
    }
    // The tool's test reads the whole archive, which takes long for a big one: the failure is
    // shown first, and the password is asked for only if the test finds it needs one.
    job->pane->startInBackground([job] { testPasswordProtectionInBackground(job); });
}

void PaneArchiveController::testPasswordProtectionInBackground(const std::shared_ptr<Extraction> &job)
{
    const std::shared_ptr<ArchiveProcessRegistry> registry = job->registry.lock();
    if (!registry)
        return;
    const std::shared_ptr<Progress> progress = job->progress;
    if (!ArchiveUtilities::isPasswordProtectedArchive(job->archive, job->unzipProgram, registry.get(),
                                                      job->operationID,
                                                      [progress] { return progress->isCancelled(); }))
        return;
    MainQueue::async(nullptr, [job] { askForCleanExtractionPassword(job); });
}

void PaneArchiveController::askForCleanExtractionPassword(const std::shared_ptr<Extraction> &job)
{
    if (!job->pane)
        return;
    const std::optional<QString> password =
        job->pane->askForPassword(QStringLiteral("dialog.passwordZip.cleanExtractRetry.message"));
    PaneArchiveController *pane = job->pane;
    if (!password || !pane)
        return;

    // The own reader does not decrypt: the unzip tool extracts the archive, as a second operation.
    const QByteArray target = pathOf(job->destination.targetURL);
    std::shared_ptr<WorkingItemClaim> folderLock = makeExtractionFolder(target, pathOf(job->archive));
    if (!folderLock) {
        pane->recordImmediateExtractionFailure(L10n::text(QStringLiteral("operation.extract")),
                                               QStringLiteral("archive.error.extractFailed"),
                                               FileError::system(errno, target), job->archive,
                                               job->destination.targetURL);
        return;
    }
    const std::shared_ptr<Extraction> retry = pane->makeExtraction(job->archive, job->folder, job->destination, false);
    retry->folderLock = std::move(folderLock);
    retry->kind = Extraction::Kind::passwordRetry;
    retry->password = password;
    retry->operationID =
        pane->beginExtractionProgress(job->archive, job->destination.targetURL, job->destination.finalURL, retry->title);
    for (const FileOperationInfoPtr &info : pane->m_tracker.activeOperations().value())
        if (info->id == retry->operationID)
            retry->progress = info->progress;
    if (!retry->progress)
        retry->progress = Progress::create(1);
    pane->startInBackground([retry] { runExtractionInBackground(retry); });
}

void PaneArchiveController::finishPasswordUnzipExtraction(const std::shared_ptr<Extraction> &job,
                                                          const ExtractionRun &run)
{
    if (run.paneGone || job->progress->isCancelled()) {
        endExtractionCancelled(job, true);
        return;
    }
    if (run.placement) {
        moveExtractedItemsIntoPlace(job, *run.placement, {});
        return;
    }
    job->tracker->unregisterDestination(pathOf(job->destination.targetURL));
    removeInBackground(job->destination.targetURL, job->folderLock);
    recordExtractionFailure(
        *job, job->title,
        ArchiveUtilities::trimmedNameOrLocalizedDefault(run.unzip.output, QStringLiteral("archive.error.extractFailed")),
        job->archive, job->destination.targetURL);
}

void PaneArchiveController::moveExtractedItemsIntoPlace(const std::shared_ptr<Extraction> &job,
                                                        const Placement &placement, const QStringList &rejectedNames)
{
    const QByteArray target = pathOf(job->destination.targetURL);
    const QByteArray finalPath = pathOf(job->destination.finalURL);
    FileError error = placement.error;
    // The temporary folder was private while it filled; as the result it gets the usual mode.
    if (!error && placement.wholeFolder && ::chmod(target.constData(), ArchiveUtilities::defaultFolderMode()) != 0)
        error = FileError::system(errno, target);
    // A name taken since the plan is never replaced: the placement fails instead.
    if (!error
        && ::renameat2(AT_FDCWD, placement.source.constData(), AT_FDCWD, finalPath.constData(), RENAME_NOREPLACE) != 0)
        error = FileError::system(errno, finalPath);

    FileOperationProgressTracker &tracker = *job->tracker;
    const QDateTime now = job->clock->now();
    if (error) {
        removeInBackground(job->destination.targetURL, job->folderLock);
        tracker.unregisterDestination(target);
        const QString message = ArchiveUtilities::trimmedNameOrLocalizedDefault(
            error.localizedDescription(), QStringLiteral("archive.error.extractFailed"));
        tracker.appendFailure(FailedFileInfo{QUuid::createUuid(), job->operationID, job->destination.targetURL,
                                             job->destination.finalURL, L10n::text(QStringLiteral("operation.extract")),
                                             message, false, now});
        tracker.completeOperation(job->operationID, 0, false, now, {}, {});
        return;
    }
    if (!placement.wholeFolder)
        removeInBackground(job->destination.targetURL, job->folderLock); // with the metadata left beside the root
    tracker.unregisterDestination(target);
    // Entries left out for their names are failures of their own: the run is partially failed.
    QList<FailedFileInfo> rows;
    for (const QString &name : rejectedNames)
        rows << FailedFileInfo{QUuid::createUuid(), job->operationID, job->archive, job->destination.finalURL,
                               job->title, L10n::format(QStringLiteral("archive.error.unsafeNameFormat"), {name}),
                               false, now};
    if (!rows.isEmpty())
        tracker.appendFailures(rows);
    const QUrl selection = job->destination.successSelectionURL.value_or(job->destination.finalURL);
    tracker.completeOperation(job->operationID, 1, false, now, {selection}, {});
    if (PaneArchiveController *pane = job->pane) {
        if (exists(pathOf(selection)))
            pane->m_host.selectArchiveResult(selection);
        else
            pane->m_host.reloadContents();
    }
    if (rows.isEmpty())
        SystemSound::play(QLatin1String(kSoundName));
}

void PaneArchiveController::endExtractionCancelled(const std::shared_ptr<Extraction> &job, bool reload)
{
    removeInBackground(job->destination.targetURL, job->folderLock);
    job->tracker->unregisterDestination(pathOf(job->destination.targetURL));
    job->tracker->completeOperation(job->operationID, 0, true, job->clock->now(), {}, {});
    if (reload && job->pane)
        job->pane->m_host.reloadContents();
}

void PaneArchiveController::recordExtractionFailure(const Extraction &job, const QString &title,
                                                    const QString &message, const QUrl &sourceURL,
                                                    const QUrl &destinationURL)
{
    const QDateTime now = job.clock->now();
    job.tracker->appendFailure(
        FailedFileInfo{QUuid::createUuid(), job.operationID, sourceURL, destinationURL, title, message, false, now});
    job.tracker->completeOperation(job.operationID, 0, false, now, {}, {});
}

void PaneArchiveController::recordImmediateExtractionFailure(const QString &title, const QString &failureKey,
                                                             const FileError &error, const QUrl &archive,
                                                             const QUrl &targetURL)
{
    // Nothing was made (the folder could not be): nothing is removed, so an item that happened
    // to hold the name is never touched.
    const QString message =
        ArchiveUtilities::trimmedNameOrLocalizedDefault(error.localizedDescription(), failureKey);
    const QUuid operationID = QUuid::createUuid();
    const QDateTime now = m_clock.now();
    auto operation = std::make_shared<FileOperationInfo>(
        FileOperationInfo{operationID, title, false, Progress::create(1), {archive}, {displayName(archive)},
                          displayName(targetURL), now, m_host.operationWindowID(), std::nullopt});
    m_tracker.registerOperation(operation);
    m_tracker.appendFailure(
        FailedFileInfo{QUuid::createUuid(), operationID, archive, targetURL, title, message, false, now});
    m_tracker.completeOperation(operationID, 0, false, now, {}, {});
}

std::optional<QString> PaneArchiveController::askForPassword(const QString &messageKey)
{
    if (!m_environment.passwordPrompter)
        return std::nullopt;
    return m_environment.passwordPrompter->promptForPassword(L10n::text(QStringLiteral("dialog.passwordZip.title")),
                                                             L10n::text(messageKey), false);
}

std::shared_ptr<WorkingItemClaim> PaneArchiveController::makeExtractionFolder(const QByteArray &path,
                                                                             const QByteArray &archive)
{
    // Its record names the archive, whose members are all a later sweep may take out of it
    // should this program be killed: whatever a person puts into the folder stays.
    WorkingItemRecord contents;
    if (const UniqueFd archiveFd(::open(archive.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        archiveFd.isValid())
        contents.sourceArchive = WorkingItemRecord::describeArchive(archiveFd.get(), FilePath::absolute(archive));
    // Private while it fills; it gets the usual mode only when it becomes the result.
    if (::mkdir(path.constData(), 0700) != 0)
        return nullptr;
    std::shared_ptr<WorkingItemClaim> claim = PartialFiles::claimFolder(path, contents);
    if (!claim) {
        const int error = errno;
        ::rmdir(path.constData()); // made just now, so empty
        errno = error;
    }
    return claim;
}

void PaneArchiveController::removeInBackground(const QUrl &url, std::shared_ptr<WorkingItemClaim> claim)
{
    // The claim is let go once the folder is gone, so that its record goes with it.
    jobPool().start([url, claim = std::move(claim)] { ArchiveUtilities::removeItemIgnoringErrors(url); });
}
