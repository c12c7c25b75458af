#include "progress/FileOperationProgressTracker.h"

#include <QCoreApplication>

#include "model/AppNotification.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/ReleasedMemory.h"
#include "progress/DestinationSizeMeter.h"
#include "progress/RelatedTargetCollector.h"
#include "progress/StandardFileURL.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr int historyPruneIntervalMs = 30'000;
constexpr qint64 historyMaxAgeMs = 600'000;
constexpr int historyMaxFailureFreeResults = 20;
constexpr int firstPollDelayMs = 200;
constexpr int pollIntervalMs = 300;
constexpr int transferNotificationDelayMs = 100;

void post(const QString &name, const QVariant &object = {})
{
    NotificationCenter::shared().post(name, object);
}

// Something is at path, a dangling symbolic link included (it is listed too).
bool entryExists(const QByteArray &path)
{
    struct stat info;
    return lstat(path.constData(), &info) == 0;
}

} // namespace

FileOperationProgressTracker &FileOperationProgressTracker::shared()
{
    // Lives for the whole process; never destroyed, so no exit-time order matters.
    static auto *tracker = [] {
        auto *created = new FileOperationProgressTracker(Clock::system(), Scheduler::system());
        // Listings on workers ask it about scratch files and may be the first to reach it; its
        // timers and signals belong on the main thread all the same.
        QCoreApplication *app = QCoreApplication::instance();
        if (app && created->thread() != app->thread())
            created->moveToThread(app->thread());
        InFlightOperations::setShared(created);
        return created;
    }();
    return *tracker;
}

FileOperationProgressTracker::FileOperationProgressTracker(Clock &clock, Scheduler &scheduler,
                                                           QObject *parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_measuringPool(std::make_unique<QThreadPool>()),
      m_snapshot(std::make_shared<const DestinationSnapshot>())
{
    // One pass at a time runs anyway (see pollDestinationSizes).
    m_measuringPool->setMaxThreadCount(1);
}

FileOperationProgressTracker::~FileOperationProgressTracker()
{
    if (m_historyTimer)
        m_scheduler.cancel(*m_historyTimer);
    if (m_pollingTimer)
        m_scheduler.cancel(*m_pollingTimer);
    for (const QMetaObject::Connection &connection : std::as_const(m_observations))
        disconnect(connection);
}

// Registration and completion -------------------------------------------------------------

void FileOperationProgressTracker::registerOperation(const FileOperationInfoPtr &info)
{
    if (!info)
        return;
    m_activeOperations.modify([&](QList<FileOperationInfoPtr> &list) { list.append(info); });
    if (const auto existing = m_observations.find(info->id); existing != m_observations.end())
        disconnect(*existing);
    QMetaObject::Connection observation;
    if (info->progress) {
        observation = connect(info->progress.get(), &Progress::changed, this,
                              [this] { recomputeOverallFraction(); });
        // The observed initial value arrives through the main queue, like every later one.
        MainQueue::async(this, [this] { recomputeOverallFraction(); });
    }
    m_observations.insert(info->id, observation);
    recomputeOverallFraction();
    post(AppNotification::fileOperationStarted, QVariant::fromValue(info));
}

QList<FailedFileInfo> FileOperationProgressTracker::failuresOf(const QUuid &id) const
{
    QList<FailedFileInfo> failures;
    for (const FailedFileInfo &row : m_failedFiles.value()) {
        if (row.operationID == id)
            failures.append(row);
    }
    return failures;
}

void FileOperationProgressTracker::completeOperation(const QUuid &id, qint64 succeededCount,
                                                     bool cancelled, const QDateTime &endTime,
                                                     const QList<QUrl> &relatedItemURLs,
                                                     const QList<QUrl> &relatedFolderURLs)
{
    if (!findActive(id))
        return;
    completeOperation(id, succeededCount, cancelled, endTime,
                      makeRelatedTargets(relatedItemURLs, relatedFolderURLs, failuresOf(id)));
}

void FileOperationProgressTracker::completeOperation(const QUuid &id, qint64 succeededCount, bool cancelled,
                                                     const QDateTime &endTime,
                                                     const QList<OperationRelatedTarget> &relatedTargets)
{
    const FileOperationInfoPtr info = findActive(id);
    if (!info)
        return;
    const ResultList &history = m_results.value();
    if (std::any_of(history.begin(), history.end(), [&](const auto &r) { return r.id == id; }))
        return;

    const QList<FailedFileInfo> failures = failuresOf(id);

    FileOperationResult result;
    result.id = id;
    result.operationType = info->operationType;
    result.sourceURLs = PathList::fromUrls(info->sourceURLs);
    result.originWindowID = info->originWindowID;
    result.startTime = info->startTime;
    result.endTime = endTime;
    result.succeededCount = succeededCount;
    result.failedCount = failures.size();
    result.outcome = judgeOutcome(*info, succeededCount, cancelled, failures.size());
    result.failureIDs.reserve(failures.size());
    for (const FailedFileInfo &row : std::as_const(failures))
        result.failureIDs.insert(row.id);
    result.relatedTargets = relatedTargets;

    m_results.modify([&](ResultList &list) { list.prepend(result); });
    pruneHistory(endTime);
    startHistoryTimer();
    removeActiveOperation(id);
    post(AppNotification::fileOperationResultRecorded, QVariant::fromValue(result));
}

void FileOperationProgressTracker::withdrawOperation(const QUuid &id)
{
    if (findActive(id))
        removeActiveOperation(id);
}

FileOperationOutcome FileOperationProgressTracker::judgeOutcome(const FileOperationInfo &info,
                                                                qint64 succeededCount,
                                                                bool cancelled,
                                                                qsizetype failureCount) const
{
    if (cancelled)
        return FileOperationOutcome::cancelled;
    if (failureCount > 0)
        return succeededCount > 0 ? FileOperationOutcome::partiallyFailed : FileOperationOutcome::failed;
    if (succeededCount > 0 && succeededCount == info.sourceURLs.size())
        return FileOperationOutcome::succeeded;
    return FileOperationOutcome::unknown;
}

QList<OperationRelatedTarget> FileOperationProgressTracker::makeRelatedTargets(
    const QList<QUrl> &relatedItemURLs, const QList<QUrl> &relatedFolderURLs,
    const QList<FailedFileInfo> &failures)
{
    RelatedTargetCollector collector;
    // A bulk operation names thousands of items, mostly in few folders: each item's path is
    // standardized once, and the folder's URL made once per run of items in the same folder.
    QByteArray lastFolderPath;
    QUrl lastFolder;
    for (const QUrl &item : relatedItemURLs) {
        if (!item.isLocalFile()) {
            collector.add(StandardFileURL::parentFolder(item), StandardFileURL::standardized(item));
            continue;
        }
        // A path that is standard already comes back as it is, without being split and joined.
        const QByteArray path = FilePath::standardized(FilePath::fromUrl(item));
        const QByteArray folderPath = FilePath::parent(path);
        if (lastFolder.isEmpty() || folderPath != lastFolderPath) {
            lastFolderPath = folderPath;
            lastFolder = FilePath::toUrl(folderPath);
        }
        collector.addInStandardFolder(lastFolder, FilePath::toUrl(path));
    }
    for (qsizetype i = 0; i < relatedFolderURLs.size(); ++i) {
        if (i == 0 || relatedFolderURLs[i] != relatedFolderURLs[i - 1]) // the folder of a run of items
            collector.add(relatedFolderURLs[i], std::nullopt);
    }
    for (const FailedFileInfo &row : failures) {
        struct stat info;
        const bool exists = ::stat(FilePath::fromUrl(row.destinationURL).constData(), &info) == 0;
        collector.add(StandardFileURL::parentFolder(row.destinationURL),
                      exists ? std::optional<QUrl>(row.destinationURL) : std::nullopt);
    }
    return collector.take();
}

void FileOperationProgressTracker::pruneHistory(const QDateTime &now)
{
    ResultList kept;
    int failureFreePosition = 0;
    for (const FileOperationResult &result : m_results.value()) {
        if (!result.failureIDs.isEmpty()) {
            kept.append(result);
            continue;
        }
        ++failureFreePosition;
        // A result that ends after now counts as fresh.
        const bool fresh = result.endTime.msecsTo(now) < historyMaxAgeMs;
        if (failureFreePosition <= historyMaxFailureFreeResults && fresh)
            kept.append(result);
    }
    // Nothing to drop publishes nothing: every subscriber (a popover's list) would rebuild for
    // the same results, every 30 s while idle.
    if (kept.size() == m_results.value().size())
        return;
    m_results.set(std::move(kept));
    // A result may name thousands of items: what the allocator keeps of it goes back.
    ReleasedMemory::returnToSystem();
}

void FileOperationProgressTracker::startHistoryTimer()
{
    if (m_historyTimer)
        return;
    m_historyTimer = m_scheduler.every(historyPruneIntervalMs, this,
                                       [this] { pruneHistory(m_clock.now()); });
}

void FileOperationProgressTracker::removeActiveOperation(const QUuid &id)
{
    bool destinationsChanged = false;
    for (auto it = m_activeDestinations.begin(); it != m_activeDestinations.end();) {
        if (it->second.operationId == id) {
            m_destinationProgress.erase(it->first);
            it = m_activeDestinations.erase(it);
            destinationsChanged = true;
        } else {
            ++it;
        }
    }
    m_activeOperations.modify([&](QList<FileOperationInfoPtr> &list) {
        list.removeIf([&](const FileOperationInfoPtr &info) { return info->id == id; });
    });
    if (const auto observation = m_observations.find(id); observation != m_observations.end()) {
        disconnect(*observation);
        m_observations.erase(observation);
    }
    m_cancelHandlers.remove(id);
    std::erase_if(m_presentationDestinations,
                  [&](const auto &entry) { return !m_activeDestinations.contains(entry.second); });
    if (destinationsChanged)
        publishDestinations();
    recomputeOverallFraction();
    stopDestinationPollingIfIdle();
    if (m_activeOperations.value().isEmpty())
        post(AppNotification::allFileOperationsCompleted);
    post(AppNotification::transferStateChanged);
}

FileOperationInfoPtr FileOperationProgressTracker::findActive(const QUuid &id) const
{
    for (const FileOperationInfoPtr &info : m_activeOperations.value()) {
        if (info->id == id)
            return info;
    }
    return nullptr;
}

// Failures, errors and cancellation ---------------------------------------------------------

void FileOperationProgressTracker::appendFailures(const QList<FailedFileInfo> &rows)
{
    m_failedFiles.modify([&](QList<FailedFileInfo> &list) { list.append(rows); });
}

void FileOperationProgressTracker::setErrorMessage(const QUuid &operationID, const QString &message)
{
    const FileOperationInfoPtr info = findActive(operationID);
    if (!info)
        return;
    info->errorMessage = message;
    m_activeOperations.modify([](QList<FileOperationInfoPtr> &) {});
}

void FileOperationProgressTracker::removeFailures(const QUuid &failureID)
{
    m_failedFiles.modify([&](QList<FailedFileInfo> &list) {
        list.removeIf([&](const FailedFileInfo &row) { return row.id == failureID; });
    });
    for (qsizetype i = 0; i < m_results.value().size(); ++i)
        m_results.modify([&](ResultList &list) { list[i].failureIDs.remove(failureID); });
    m_results.modify([](ResultList &list) {
        list.removeIf([](const FileOperationResult &r) { return r.failedCount > 0 && r.failureIDs.isEmpty(); });
    });
}

void FileOperationProgressTracker::clearErrors()
{
    const bool hadErrors = !m_failedFiles.value().isEmpty();
    m_failedFiles.set({});
    qsizetype removed = 0;
    m_results.modify([&removed](ResultList &list) {
        removed = list.removeIf([](const FileOperationResult &r) { return r.failedCount > 0; });
    });
    if (hadErrors || removed > 0)
        ReleasedMemory::returnToSystem();
}

void FileOperationProgressTracker::registerCancelHandler(const QUuid &operationID,
                                                         std::function<void()> handler)
{
    m_cancelHandlers.insert(operationID, std::move(handler));
}

void FileOperationProgressTracker::cancelOperation(const QUuid &operationID)
{
    const FileOperationInfoPtr info = findActive(operationID);
    if (!info)
        return;
    if (info->progress)
        info->progress->cancel();
    // A copy: the handler may register or complete things itself.
    if (const auto handler = m_cancelHandlers.value(operationID))
        handler();
    post(AppNotification::transferStateChanged);
}

// In-flight destinations --------------------------------------------------------------------

void FileOperationProgressTracker::registerDestination(const QByteArray &path, const QUuid &operationID,
                                                       qint64 expectedSize, bool isDirectory,
                                                       const std::optional<QByteArray> &presentationPath)
{
    if (!findActive(operationID))
        return;
    m_activeDestinations.insert_or_assign(path, DestinationMeta{operationID, expectedSize, isDirectory});
    m_destinationProgress.insert_or_assign(path, 0.0);
    if (presentationPath) {
        m_presentationDestinations.insert_or_assign(*presentationPath, path);
        m_presentationDirectoryFlags.insert_or_assign(*presentationPath, isDirectory);
    }
    publishDestinations();
    startDestinationPolling();
    post(AppNotification::transferStateChanged);
}

void FileOperationProgressTracker::unregisterDestination(const QByteArray &path)
{
    if (forgetDestination(path))
        publishDestinations();
    stopDestinationPollingIfIdle();
    post(AppNotification::transferStateChanged);
}

void FileOperationProgressTracker::changeDestinations(const std::map<QByteArray, DestinationMeta> &added,
                                                      const std::set<QByteArray> &removed)
{
    bool changed = false;
    for (const QByteArray &path : removed)
        changed = forgetDestination(path) || changed;
    for (const auto &[path, meta] : added) {
        if (!findActive(meta.operationId))
            continue;
        m_activeDestinations.insert_or_assign(path, meta);
        m_destinationProgress.insert_or_assign(path, 0.0);
        changed = true;
    }
    if (!changed)
        return; // paths that came and went unseen: nothing to tell the views
    publishDestinations();
    startDestinationPolling();
    stopDestinationPollingIfIdle();
    post(AppNotification::transferStateChanged);
}

// Whether path was an active destination.
bool FileOperationProgressTracker::forgetDestination(const QByteArray &path)
{
    const bool removed = m_activeDestinations.erase(path) > 0;
    m_destinationProgress.erase(path);
    std::erase_if(m_presentationDestinations, [&](const auto &entry) { return entry.second == path; });
    std::erase_if(m_presentationDirectoryFlags, [&](const auto &entry) {
        return !m_presentationDestinations.contains(entry.first);
    });
    return removed;
}

std::optional<double> FileOperationProgressTracker::destinationFraction(const QByteArray &path) const
{
    if (const auto own = m_destinationProgress.find(path); own != m_destinationProgress.end())
        return own->second;
    const auto presented = m_presentationDestinations.find(path);
    if (presented == m_presentationDestinations.end())
        return std::nullopt;
    const QByteArray &destination = presented->second;
    if (const auto meta = m_activeDestinations.find(destination); meta != m_activeDestinations.end())
        return operationProgress(meta->second.operationId);
    if (const auto measured = m_destinationProgress.find(destination); measured != m_destinationProgress.end())
        return measured->second;
    return std::nullopt;
}

QSet<QByteArray> FileOperationProgressTracker::presentationDestinationPaths() const
{
    QSet<QByteArray> paths;
    for (const auto &entry : m_presentationDestinations)
        paths.insert(entry.first);
    return paths;
}

double FileOperationProgressTracker::operationProgress(const QUuid &operationID) const
{
    const FileOperationInfoPtr info = findActive(operationID);
    if (!info || !info->progress)
        return 0.0;
    const Progress &progress = *info->progress;
    const double fraction = progress.fractionCompleted();
    const qint64 total = progress.totalUnitCount();
    // Bytes being written add to the completed count only where that count is in bytes too.
    if (total <= 0 || progress.unit() != Progress::Unit::Bytes)
        return fraction;
    bool hasDestinations = false;
    double bytesInFlight = 0.0;
    for (const auto &[path, meta] : m_activeDestinations) {
        if (meta.operationId != operationID)
            continue;
        hasDestinations = true;
        const auto measured = m_destinationProgress.find(path);
        bytesInFlight += double(meta.expectedSize) * (measured == m_destinationProgress.end() ? 0.0 : measured->second);
    }
    if (!hasDestinations)
        return fraction;
    return std::min(1.0, (bytesInFlight + double(progress.completedUnitCount())) / double(total));
}

void FileOperationProgressTracker::recomputeOverallFraction()
{
    const QList<FileOperationInfoPtr> &operations = m_activeOperations.value();
    if (operations.isEmpty()) {
        m_overallFraction.set(0.0);
        return;
    }
    double sum = 0.0;
    for (const FileOperationInfoPtr &info : operations)
        sum += operationProgress(info->id);
    m_overallFraction.set(sum / double(operations.size()));
}

QList<FileItemPtr> FileOperationProgressTracker::mergeInFlightItems(const QUrl &folderURL) const
{
    QList<FileItemPtr> placeholders;
    const QUrl folder = StandardFileURL::standardized(folderURL);
    for (const auto &[presented, destination] : m_presentationDestinations) {
        const QUrl url = FilePath::toUrl(presented);
        if (StandardFileURL::parentFolder(url) != folder || entryExists(presented))
            continue;
        const auto flag = m_presentationDirectoryFlags.find(presented);
        placeholders.append(FileItem::makeInProgressPlaceholder(
            url, flag != m_presentationDirectoryFlags.end() && flag->second));
    }
    return placeholders;
}

bool FileOperationProgressTracker::isInFlightArchiveTemporaryFile(const QUrl &url) const
{
    return activeDestinations()->hidesArchiveTemporaryFile(url);
}

std::shared_ptr<const DestinationSnapshot> FileOperationProgressTracker::activeDestinations() const
{
    std::lock_guard lock(m_snapshotMutex);
    return m_snapshot;
}

void FileOperationProgressTracker::recordFailedStep(const QUrl &item, const QString &itemName, const QString &title,
                                                    const QString &message, const std::optional<QUuid> &originWindowID)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), title, false, Progress::create(1), {item}, {itemName}, itemName, now, originWindowID,
        std::nullopt});
    registerOperation(info);
    appendFailure({QUuid::createUuid(), info->id, item, item, title, message, false, now});
    completeOperation(info->id, 0, false, now, {}, {});
}

void FileOperationProgressTracker::publishDestinations()
{
    // Only the archive a compression writes is a file destination of an archive operation (an
    // extraction writes a folder); other copies never hide a name.
    QSet<QByteArray> compressionFolders;
    for (const auto &[path, meta] : m_activeDestinations) {
        const FileOperationInfoPtr info = findActive(meta.operationId);
        if (!meta.isDirectory && info && info->isArchiveOperation)
            compressionFolders.insert(FilePath::parent(FilePath::standardized(path)));
    }
    auto snapshot = std::make_shared<const DestinationSnapshot>(m_activeDestinations,
                                                                std::move(compressionFolders));
    std::lock_guard lock(m_snapshotMutex);
    m_snapshot = std::move(snapshot);
}

void FileOperationProgressTracker::startDestinationPolling()
{
    if (m_pollingTimer || m_activeDestinations.empty())
        return;
    m_pollingTimer = m_scheduler.after(firstPollDelayMs, this, [this] {
        m_pollingTimer = m_scheduler.every(pollIntervalMs, this, [this] { pollDestinationSizes(); });
        pollDestinationSizes();
    });
}

void FileOperationProgressTracker::stopDestinationPollingIfIdle()
{
    if (!m_activeDestinations.empty() || !m_pollingTimer)
        return;
    m_scheduler.cancel(*m_pollingTimer);
    m_pollingTimer.reset();
}

void FileOperationProgressTracker::pollDestinationSizes()
{
    // One measurement at a time: a pass that outlasts the interval delays the next one.
    if (m_measurementInFlight)
        return;
    m_measurementInFlight = true;
    const std::shared_ptr<const DestinationSnapshot> snapshot = activeDestinations();
    QPointer<FileOperationProgressTracker> self(this);
    m_measuringPool->start([self, snapshot] {
        QList<std::pair<QByteArray, double>> fractions;
        for (const auto &[path, meta] : snapshot->destinations()) {
            const qint64 size = DestinationSizeMeter::measure(path, meta.isDirectory);
            fractions.append({path, DestinationSizeMeter::fraction(size, meta.expectedSize)});
        }
        // The guard is only read on the main thread, where the tracker lives and dies.
        MainQueue::async(nullptr, [self, fractions] {
            if (self)
                self->applyMeasurements(fractions);
        });
    });
}

void FileOperationProgressTracker::applyMeasurements(const QList<std::pair<QByteArray, double>> &fractions)
{
    m_measurementInFlight = false;
    for (const auto &[path, fraction] : fractions) {
        if (m_activeDestinations.contains(path))
            m_destinationProgress.insert_or_assign(path, fraction);
    }
    recomputeOverallFraction();
    if (m_pendingProgressUpdate)
        return;
    m_pendingProgressUpdate = true;
    QPointer<FileOperationProgressTracker> self(this);
    // No context: the views hear of the change even when the tracker is gone meanwhile.
    m_scheduler.after(transferNotificationDelayMs, nullptr, [self] {
        if (self)
            self->m_pendingProgressUpdate = false;
        post(AppNotification::transferStateChanged);
    });
}
