#include "fileops/TransferJob.h"

#include "fileops/Containment.h"
#include "fileops/DataCopier.h"
#include "fileops/FileOperationManager.h"
#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "fileops/ItemReplacer.h"
#include "model/AppNotification.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"
#include "progress/DestinationBatch.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <algorithm>
#include <sys/stat.h>

namespace {

// Paths are bytes (FilePath::fromUrl): names that are not UTF-8 stay exactly as they are.
QString nameOf(const QByteArray &path)
{
    return FilePath::displayText(FilePath::lastComponent(path));
}

bool isFolder(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

// Whether a and b are the same item (the destination a source would collide with is itself).
bool sameItem(const QByteArray &a, const QByteArray &b)
{
    struct stat first, second;
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TransferJob::TransferJob(FileOperationManager *manager, Request request)
    : m_manager(manager), m_request(std::move(request)), m_failureBatch(manager)
{
}

bool TransferJob::cancelled() const
{
    return m_progress && m_progress->isCancelled();
}

QString TransferJob::typeText() const
{
    return L10n::text(m_request.kind == TransferKind::copy ? QStringLiteral("fileOp.type.copy")
                                                           : QStringLiteral("fileOp.type.move"));
}

void TransferJob::run()
{
    FileOperationManager *manager = m_manager;
    const bool isCopy = m_request.kind == TransferKind::copy;
    QList<qint64> sizes;
    qint64 total = 0;
    QList<QUrl> sources;
    for (const TransferPlanEntry &entry : m_request.plan) {
        sizes << FileOperationManager::totalByteCount(entry.url);
        total += sizes.last();
        sources << entry.url;
    }
    m_progress = Progress::create(total, Progress::Unit::Bytes);
    m_progress->setCancellable(true);
    QStringList names;
    for (const QUrl &url : sources)
        names << nameOf(FilePath::fromUrl(url));
    m_outcome.info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), typeText(), false, m_progress, sources, names,
        nameOf(FilePath::fromUrl(m_request.destinationFolder)), QDateTime::currentDateTime(), m_request.originWindowID,
        std::nullopt});
    const FileOperationInfoPtr info = m_outcome.info;
    MainQueue::async(manager, [info] { FileOperationProgressTracker::shared().registerOperation(info); });

    // Each item is shown in flight at its destination; a run of many small items hands them over
    // in batches, which leave before the finish step.
    DestinationBatch inFlight(manager);
    m_lastRefreshMs = nowMs();
    const QByteArray folder = FilePath::standardized(FilePath::fromUrl(m_request.destinationFolder));
    for (int i = 0; i < m_request.plan.size(); ++i) {
        if (cancelled()) {
            m_outcome.success = false;
            break;
        }
        const TransferPlanEntry &entry = m_request.plan[i];
        const QByteArray source = FilePath::standardized(FilePath::fromUrl(entry.url));
        const QByteArray destination = FilePath::join(folder, FilePath::lastComponent(source));
        m_progress->setLocalizedDescription(L10n::format(
            isCopy ? QStringLiteral("fileOp.progress.copyingFormat") : QStringLiteral("fileOp.progress.movingFormat"),
            {nameOf(source)}));
        const qint64 size = sizes[i];
        const bool folderFlag = isFolder(source);
        // An item kept beside one of its name is shown in flight under the name it gets: the item
        // already at the destination is the user's, neither being written nor to be greyed.
        const ShowInFlight showInFlight = [&inFlight, id = info->id, size, folderFlag](const QByteArray &target,
                                                                                       bool shown) {
            if (shown)
                inFlight.add(target, id, size, folderFlag);
            else
                inFlight.remove(target);
        };
        if (!(m_request.planned && entry.resolution == ConflictResolution::keepBoth))
            showInFlight(destination, true);

        // Other programs list the Trash by its records: an item moved out takes its record along.
        const QByteArray trashRecord = isCopy ? QByteArray() : Trash::recordOf(source);
        const ItemResult result = transferItem(entry, destination, showInFlight);
        if (result.error.isCancelled()) {
            m_progress->cancel();
            m_outcome.success = false;
            if (!isCopy) {
                Log::plain(QStringLiteral("Move cancelled by user"));
                inFlight.remove(destination);
                if (!result.target.isEmpty() && result.target != destination)
                    inFlight.remove(result.target);
            }
            break;
        }
        if (result.error) {
            Log::warning(QString(), (isCopy ? QStringLiteral("Copy failed: ") : QStringLiteral("Move failed: ")) + result.error.description());
            recordFailure(source, result.target.isEmpty() ? destination : result.target, result.error);
            m_outcome.success = false;
        } else if (!result.skipped) {
            recordSuccess(source, result.target, !result.refused.empty());
        }
        if (!trashRecord.isEmpty() && !exists(source))
            forgetTrashRecord(source, trashRecord);
        for (const DataCopier::Refusal &refusal : result.refused) {
            Log::warning(QString(), (isCopy ? QStringLiteral("Copy failed: ") : QStringLiteral("Move failed: ")) + refusal.error.description());
            recordFailure(refusal.source, refusal.target, refusal.error);
            m_outcome.success = false;
        }
        m_progress->addCompletedUnits(size);
        inFlight.remove(destination);
        if (m_request.planned && !result.target.isEmpty() && result.target != destination)
            inFlight.remove(result.target);
        if (nowMs() - m_lastRefreshMs > 1000) {
            MainQueue::async(manager, [] { NotificationCenter::shared().post(AppNotification::directoryChanged); });
            m_lastRefreshMs = nowMs();
        }
    }

    // Thousands of results are sorted into folders here rather than while the window waits.
    m_outcome.relatedTargets = FileOperationProgressTracker::makeRelatedTargets(m_outcome.resultURLs, {},
                                                                                m_outcome.failures);
    const TransferKind kind = m_request.kind;
    const bool planned = m_request.planned;
    const Outcome outcome = m_outcome;
    const TransferPairsCompletion completion = m_request.completion;
    MainQueue::async(manager, [manager, inFlight, failed = m_failureBatch, kind, planned, outcome] {
        inFlight.flush();
        failed.flush();
        manager->finishTransfer(kind, planned, outcome);
    });
    // The caller hears of the results in a turn of its own: recording thousands of them and
    // selecting them each walk them all, and together they would hold the window up twice as long.
    if (completion)
        MainQueue::async(manager, [completion, success = outcome.success, pairs = outcome.resultPairs] {
            completion(success, pairs);
        });
}

TransferJob::ItemResult TransferJob::transferItem(const TransferPlanEntry &entry, const QByteArray &destination,
                                                  const ShowInFlight &showInFlight)
{
    const QByteArray source = FilePath::standardized(FilePath::fromUrl(entry.url));
    if (!exists(source))
        return {FileError::noSuchFile(source), destination};
    if (Containment::wouldContainItself(source, FilePath::parent(destination)))
        return {FileError::intoItself(source), destination};
    if (!m_request.planned)
        return plainTransfer(source, destination);
    switch (entry.resolution) {
    case ConflictResolution::keepBoth:
        return keepBoth(source, destination, showInFlight);
    case ConflictResolution::replace:
        return replace(source, destination);
    case ConflictResolution::merge:
        return merge(source, destination);
    case ConflictResolution::cancel:
        break;
    }
    return {{}, {}, true};
}

// The destination was free at the conflict check; something that appeared there since is
// never overwritten: the item fails instead.
TransferJob::ItemResult TransferJob::plainTransfer(const QByteArray &source, const QByteArray &target)
{
    auto cancelCheck = [this] { return cancelled(); };
    if (m_request.kind == TransferKind::copy) {
        DataCopier copier({cancelCheck, false});
        const FileError error = copier.copy(source, target);
        if (error && copier.createdDestination())
            ItemRemover::removeTree(target); // only what this copy created
        return {error, target, false, error ? std::vector<DataCopier::Refusal>() : copier.refused()};
    }
    ItemMover mover(cancelCheck);
    const FileError error = mover.move(source, target);
    if (error && mover.destinationComplete())
        m_outcome.undoMoves.append({FilePath::toUrl(source), FilePath::toUrl(target), {}, !mover.refused().empty()});
    return {error, target, false, mover.refused()};
}

// A free name taken between choosing it and creating the item means: take the next one.
TransferJob::ItemResult TransferJob::keepBoth(const QByteArray &source, const QByteArray &destination,
                                              const ShowInFlight &showInFlight)
{
    ItemResult result;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray target = FilePath::fromUrl(FileOperationManager::uniqueDestinationURL(FilePath::toUrl(destination)));
        showInFlight(target, true);
        result = plainTransfer(source, target);
        if (result.error.kind() != FileError::Kind::system || result.error.code() != EEXIST
            || result.error.path() != FilePath::displayText(target))
            return result;
        showInFlight(target, false); // another's now: the next free name is tried
    }
    return result;
}

TransferJob::ItemResult TransferJob::replace(const QByteArray &source, const QByteArray &destination)
{
    if (!exists(destination))
        return plainTransfer(source, destination);
    if (sameItem(source, destination))
        return {{}, destination, true}; // never replace an item with itself
    ItemReplacer replacer([this] { return cancelled(); });
    const FileError error = m_request.kind == TransferKind::copy ? replacer.replaceWithCopy(source, destination)
                                                                 : replacer.replaceWithMove(source, destination);
    return {error, destination, false, replacer.refused()};
}

TransferJob::ItemResult TransferJob::merge(const QByteArray &source, const QByteArray &destination)
{
    if (!exists(destination))
        return plainTransfer(source, destination);
    if (sameItem(source, destination))
        return {{}, destination, true}; // never merge an item into itself
    if (!isFolder(destination) || !isFolder(source))
        return {FileError::system(ENOTDIR, destination), destination};
    m_merger = std::make_unique<FolderMerger>([this] { return cancelled(); },
                                              [this](const ConflictInfo &c) { return m_manager->askFromWorker(c); });
    const FileError error = m_request.kind == TransferKind::copy ? m_merger->mergeCopy(source, destination)
                                                                 : m_merger->mergeMove(source, destination);
    // What the merge did stays undoable even when it stopped part of the way.
    for (const QByteArray &created : m_merger->created())
        m_outcome.undoCopies.append(FilePath::toUrl(created));
    for (const auto &[from, to] : m_merger->moved()) {
        const bool kept = std::ranges::any_of(m_merger->refused(), [&](const DataCopier::Refusal &refusal) {
            return FilePath::isSameOrInside(refusal.source, from);
        });
        m_outcome.undoMoves.append({FilePath::toUrl(from), FilePath::toUrl(to), FilePath::toUrl(source), kept});
    }
    // The folders it removed come after the entries that went out of them: going forward again
    // they are removed only once those have left. Also a merge that moved nothing removed one.
    for (const QByteArray &folder : m_merger->removedFolders())
        m_outcome.undoMoves.append({FilePath::toUrl(folder), FilePath::toUrl(destination + folder.mid(source.size())),
                                    FilePath::toUrl(source), false, true});
    return {error, destination, false, m_merger->refused()};
}

void TransferJob::recordSuccess(const QByteArray &source, const QByteArray &target, bool sourceFolderKept)
{
    const QUrl targetURL = FilePath::toUrl(target);
    m_outcome.resultURLs.append(targetURL);
    m_outcome.resultPairs.append({FilePath::toUrl(source), targetURL, {}});
    if (m_request.kind == TransferKind::copy) {
        if (!m_merger)
            m_outcome.undoCopies.append(targetURL);
    } else if (!m_merger) {
        m_outcome.undoMoves.append({FilePath::toUrl(source), targetURL, {}, sourceFolderKept});
    }
    m_merger.reset();
}

void TransferJob::forgetTrashRecord(const QByteArray &source, const QByteArray &record)
{
    Trash::forgetRecord(source);
    // Undo puts the item back with its record. A merge moved entries one by one: its folder's
    // record is not written back.
    if (!m_outcome.undoMoves.isEmpty() && m_outcome.undoMoves.last().source == FilePath::toUrl(source)
        && m_outcome.undoMoves.last().mergedFolder.isEmpty())
        m_outcome.undoMoves.last().trashRecord = record;
}

void TransferJob::recordFailure(const QByteArray &source, const QByteArray &target, const FileError &error)
{
    m_merger.reset();
    const bool isCopy = m_request.kind == TransferKind::copy;
    const FailedFileInfo row{QUuid::createUuid(), m_outcome.info->id, FilePath::toUrl(source), FilePath::toUrl(target),
                             typeText(), error.localizedDescription(), true, QDateTime::currentDateTime()};
    const QString message = L10n::format(isCopy ? QStringLiteral("fileOp.error.copyFailedFormat")
                                                : QStringLiteral("fileOp.error.moveFailedFormat"),
                                         {nameOf(source)});
    m_outcome.failures.append(row);
    m_failureBatch.add(row, message);
}
