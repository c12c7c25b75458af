#pragma once

#include "browser/UrlHelpers.h"
#include "fileops/FileError.h"
#include "fileops/FileOperationManager.h"
#include "fileops/UndoRunLine.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "progress/DestinationBatch.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <QThreadPool>
#include <QUuid>
#include <functional>
#include <sys/stat.h>

// The work of one undo or redo of moved or trashed items, as a tracked, cancellable operation
// on the manager's queue: putting an item back may copy all its data from another volume, which
// must never hold up the window.
//
// start() registers the record at once (so it can be cancelled while the run waits for its turn
// or its items are still being measured); the run starts on the manager's queue when its turn in
// the manager's undo run line comes, after every undo or redo run chosen before it. A run
// cancelled while it still waits for its turn does not wait on: it leaves the line at once and
// ends as cancelled with nothing done (finish runs as after a cancel before the first item).
// It counts bytes and shows each item that has a known target as in flight there
// (in batches: a run of thousands of small items must not post a turn per item).
// On the worker the items are handled in order. A failure becomes a failure row and never stops
// the run; a cancel stops it before the next item, and an item cancelled half way has already
// removed its partial target and stays where it was. Then, on the main thread, the failure rows
// are appended and `finish` runs with what was done, whether the run was cancelled, and the
// record, which it completes; then the next undo or redo run may start.
template <typename Item>
class QueuedUndoRun
{
public:
    using CancelCheck = std::function<bool()>;

    struct Plan
    {
        QString operationType; // the localised "menu.undo" or "menu.redo"
        QList<QUrl> recordURLs; // one per item, in order
        // Worker thread, for each item in turn.
        std::function<QUrl(const Item &)> currentURL; // measured before the run
        std::function<QByteArray(const Item &)> targetPath; // in bytes; empty: not known beforehand
        // Moves one item; on success *done is what the opposite step gets for it.
        std::function<FileError(const Item &, const CancelCheck &, Item *done)> perform;
        std::function<FailedFileInfo(const Item &, const QUuid &operationID, const FileError &)> failureRow;
        // Worker thread, after the run: the folders the record names to reveal, made of what was
        // done and the failure rows (`related` of finish; a run of thousands gathers them here, not
        // on the main thread). None: finish gets none.
        std::function<QList<OperationRelatedTarget>(const QList<Item> &done, const QList<FailedFileInfo> &failures)>
            related;
        // Main thread, once, after the failure rows are recorded.
        std::function<void(const QList<Item> &done, bool cancelled, const FileOperationInfoPtr &record,
                           const QList<OperationRelatedTarget> &related)>
            finish;
    };

    // A Plan's `related` that names the place each done item now has (with its folder).
    static decltype(Plan::related) relatedPlaces(std::function<QUrl(const Item &)> placeOf)
    {
        return [placeOf = std::move(placeOf)](const QList<Item> &done, const QList<FailedFileInfo> &failures) {
            QList<QUrl> places;
            places.reserve(done.size());
            for (const Item &item : done)
                places << placeOf(item);
            return FileOperationProgressTracker::makeRelatedTargets(places, {}, failures);
        };
    }

    // Main thread. turn: taken from manager.undoRunLine() when the step was chosen.
    static void start(FileOperationManager &manager, const UndoRunLine::TurnPtr &turn,
                      const std::optional<QUuid> &origin, const QList<Item> &items, Plan plan)
    {
        start(manager, turn, origin, [items] { return items; }, std::move(plan));
    }

    // As above, with the items made on the worker when the run begins: the record is registered
    // at once from plan.recordURLs.
    static void start(FileOperationManager &manager, const UndoRunLine::TurnPtr &turn,
                      const std::optional<QUuid> &origin, std::function<QList<Item>()> makeItems, Plan plan)
    {
        auto progress = Progress::create(0, Progress::Unit::Bytes);
        progress->setCancellable(true);
        QStringList names;
        for (const QUrl &url : plan.recordURLs)
            names << urlDisplayName(url);
        const auto record = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), plan.operationType, false, progress, plan.recordURLs, names, QString(),
            QDateTime::currentDateTime(), origin, std::nullopt});
        FileOperationProgressTracker::shared().registerOperation(record);
        const QObject *context = &manager;
        QThreadPool *queue = &manager.operationQueue();
        UndoRunLine *line = &manager.undoRunLine();
        // The turn and then its run hold the plan; the cancel handler, which stays with the record
        // after the run, holds it weakly and so keeps nothing alive. Once the run has begun, the
        // handler finds no waiting turn to end: the run sees the cancel itself.
        const auto shared = std::make_shared<const Plan>(std::move(plan));
        progress->setCancellationHandler([context, line, weakTurn = std::weak_ptr<UndoRunLine::Turn>(turn),
                                          weakRecord = std::weak_ptr<FileOperationInfo>(record),
                                          weakPlan = std::weak_ptr<const Plan>(shared)] {
            MainQueue::async(context, [line, weakTurn, weakRecord, weakPlan] {
                const UndoRunLine::TurnPtr waiting = weakTurn.lock();
                const FileOperationInfoPtr cancelled = weakRecord.lock();
                const std::shared_ptr<const Plan> unstarted = weakPlan.lock();
                if (waiting && cancelled && unstarted && line->withdraw(waiting))
                    endUnstarted(cancelled, *unstarted);
            });
        });
        line->run(turn, [queue, context, record, makeItems = std::move(makeItems), shared](std::function<void()> ended) {
            queue->start([context, record, makeItems, shared, ended] { run(context, record, makeItems(), *shared, ended); });
        });
    }

private:
    // Main thread: a run cancelled before its turn came, which moved nothing.
    static void endUnstarted(const FileOperationInfoPtr &record, const Plan &plan)
    {
        const QList<OperationRelatedTarget> related = plan.related ? plan.related({}, {}) : QList<OperationRelatedTarget>();
        plan.finish({}, true, record, related);
    }

    static bool isFolder(const QUrl &url)
    {
        struct stat info;
        return ::lstat(FilePath::fromUrl(url).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    static void run(const QObject *context, const FileOperationInfoPtr &record, const QList<Item> &items,
                    const Plan &plan, const std::function<void()> &ended)
    {
        const std::shared_ptr<Progress> progress = record->progress;
        const CancelCheck isCancelled = [progress] { return progress->isCancelled(); };
        QList<qint64> sizes;
        qint64 total = 0;
        for (const Item &item : items) {
            sizes << FileOperationManager::totalByteCount(plan.currentURL(item));
            total += sizes.last();
        }
        progress->setTotalUnitCount(total);

        DestinationBatch inFlight(context);
        QList<Item> done;
        QList<FailedFileInfo> failures;
        for (qsizetype i = 0; i < items.size() && !isCancelled(); ++i) {
            const Item &item = items[i];
            const QByteArray target = plan.targetPath(item);
            if (!target.isEmpty()) {
                const QUuid id = record->id;
                const qint64 size = sizes[i];
                const bool folder = isFolder(plan.currentURL(item));
                inFlight.add(target, id, size, folder);
            }
            Item moved;
            const FileError error = plan.perform(item, isCancelled, &moved);
            if (!target.isEmpty())
                inFlight.remove(target);
            if (error.isCancelled()) {
                progress->cancel();
                break;
            }
            if (error)
                failures << plan.failureRow(item, record->id, error);
            else
                done << moved;
            progress->addCompletedUnits(sizes[i]);
        }
        const bool cancelled = isCancelled();
        const QList<OperationRelatedTarget> related = plan.related ? plan.related(done, failures)
                                                                   : QList<OperationRelatedTarget>();
        MainQueue::async(context, [inFlight, record, done, failures, cancelled, related, finish = plan.finish, ended] {
            inFlight.flush();
            if (!failures.isEmpty())
                FileOperationProgressTracker::shared().appendFailures(failures);
            finish(done, cancelled, record, related);
            ended();
        });
    }
};
