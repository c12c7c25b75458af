// FileOperationManager: the move to the Trash (with the undo stash), its undo and redo, and
// permanent deletion.
#include "fileops/FileOperationManager.h"

#include "platform/ByteArrayHash.h"
#include "platform/FilePath.h"

#include "fileops/FileError.h"
#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "fileops/RecoverableRemoval.h"
#include "fileops/PendingItems.h"
#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemRecord.h"
#include "fileops/QueuedUndoRun.h"
#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/MountTable.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/Trash.h"
#include "platform/UndoStash.h"
#include "progress/FailureBatch.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString undoLog = QStringLiteral("UndoManager");
// A record younger than this may belong to an item on its way into the Trash.
constexpr int kOrphanRecordAgeSeconds = 60;

// Paths come from URLs through FilePath::fromUrl: exactly the bytes the URL names.
QByteArray pathOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QString nameOf(const QUrl &url)
{
    return FilePath::displayText(FilePath::lastComponent(pathOf(url)));
}

QUrl parentOf(const QUrl &url)
{
    return FilePath::toUrl(FilePath::parent(pathOf(url)));
}

// The folders the items were in, each once, in the order of the items: a job of thousands of
// items names their folder once, not once per item.
QList<QUrl> originalFoldersOf(const QList<TrashedItem> &items)
{
    QList<QUrl> folders;
    ByteArraySet seen;
    for (const TrashedItem &item : items) {
        QByteArray folder = FilePath::parent(pathOf(item.original));
        if (seen.insert(folder).second)
            folders << FilePath::toUrl(folder);
    }
    return folders;
}

using Held = PendingItems<TrashedItem>::Held;

// What a step's record lists, one URL per item: read from the compact form where the step holds
// that, so the main thread makes one URL per item and not the whole items.
QList<QUrl> recordURLsOf(const Held &held, QList<QUrl> (TrashedItemList::*compact)() const, QUrl TrashedItem::*field)
{
    if (held.items.index() == 1)
        return (std::get<1>(held.items).*compact)();
    QList<QUrl> urls;
    const QList<TrashedItem> &items = std::get<0>(held.items);
    urls.reserve(items.size());
    for (const TrashedItem &item : items)
        urls << item.*field;
    return urls;
}

QStringList namesOf(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names << nameOf(url);
    return names;
}

FailedFileInfo failureRow(const QUuid &operationID, const QUrl &source, const QUrl &destination,
                          const QString &operationType, const FileError &error)
{
    return {QUuid::createUuid(), operationID, source, destination, operationType,
            error.localizedDescription(), false, QDateTime::currentDateTime()};
}

// A byte-counted, cancellable record of one worker operation, not yet registered.
FileOperationInfoPtr makeWorkerRecord(const QString &operationType, const QList<QUrl> &urls,
                                      qint64 totalBytes, const QString &destinationName,
                                      const std::optional<QUuid> &origin)
{
    auto progress = Progress::create(totalBytes, Progress::Unit::Bytes);
    progress->setCancellable(true);
    const QUuid id = QUuid::createUuid();
    return std::make_shared<FileOperationInfo>(FileOperationInfo{
        id, operationType, false, progress, urls, namesOf(urls), destinationName,
        QDateTime::currentDateTime(), origin, std::nullopt});
}

// Which item is at path, for an item an Undo put back: its device, inode and birth time (none
// when nothing is there). A file system that frees an inode number gives it to the next item
// made, so another program's file written after it deleted ours can have our inode; the birth
// time tells them apart where the file system keeps one. In a step that came back from the
// Trash this takes the place of the identity it had there.
Trash::Identity identityOfItemAt(const QByteArray &path)
{
    const UniqueFd item(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    WorkingItemRecord described;
    if (!item.isValid() || !described.describeItem(item.get()))
        return {};
    return {described.device, described.inode, {}, {}, true, {}, described.bornSeconds, described.bornNanoseconds};
}

// Whether a folder above path (standardized) is itself in listed and really holds the item: by
// whole components, so "/a/bc" is not inside "/a/b", and only when that folder and every folder
// between it and the item is a folder, no link. An item reached through a link (in the listed
// folder, or the listed item a link itself) stays where it is when the listed item goes: the link
// goes, never what it leads to.
bool liesInsideAListedItem(const QByteArray &path, const ByteArraySet &listed)
{
    QByteArray below = path;
    QByteArray holder;
    for (QByteArray folder = FilePath::parent(path); folder != below; below = folder, folder = FilePath::parent(folder)) {
        if (listed.contains(folder)) {
            holder = folder;
            break;
        }
    }
    if (holder.isNull())
        return false;
    for (QByteArray folder = FilePath::parent(path);; folder = FilePath::parent(folder)) {
        struct stat info;
        // What cannot be told to be a folder is not known to take the item along.
        if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
        if (folder == holder)
            return true;
    }
}

// The items a removal run (the Trash, a permanent delete) acts on, in the order given: an item
// inside another item of the list goes with that item and is left out, so that it is neither
// reported missing once that item has taken it along nor given an undo record of its own. An
// item reached through a link in a listed folder is not inside it: it stays in the run, and
// goes, or fails as itself once the folder has taken the link along.
QList<QUrl> itemsOfRemovalRun(const QList<QUrl> &urls)
{
    QList<QByteArray> paths;
    paths.reserve(urls.size());
    ByteArraySet listed;
    for (const QUrl &url : urls) {
        paths << pathOf(url);
        listed.insert(paths.last());
    }
    if (listed.size() < 2)
        return urls;
    QList<QUrl> run;
    run.reserve(urls.size());
    for (qsizetype i = 0; i < urls.size(); ++i)
        if (!liesInsideAListedItem(paths[i], listed))
            run << urls[i];
    return run;
}

// Only the items a run counts are walked for their size; any other counts as one unit.
QList<qint64> byteTotals(const QList<QUrl> &urls, qint64 *sum,
                         const std::function<bool(const QUrl &)> &counted = [](const QUrl &) { return true; })
{
    QList<qint64> totals;
    *sum = 0;
    for (const QUrl &url : urls) {
        totals << (counted(url) ? FileOperationManager::totalByteCount(url) : 1);
        *sum += totals.last();
    }
    return totals;
}

// A permanent delete removes only what lies in a Trash, decided where it really lies, just
// before it goes: a row reached through a link in the Trash names the link's live target, and
// a selection made in the Trash can hold it. The item's folder is opened once, the check asks
// where that open folder is, and the item goes relative to it (a link itself, never what it
// leads to): a folder on the way swapped for a link after the check cannot send the removal
// outside. checked runs between the two. The item takes its record along.
FileError removeFromTrash(const QByteArray &path, const std::function<void(const QByteArray &)> &checked)
{
    const QByteArray clean = FilePath::absolute(path);
    const QByteArray name = FilePath::lastComponent(clean);
    if (name.isEmpty())
        return FileError::outsideTrash(path);
    const UniqueFd folder(::open(FilePath::parent(clean).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return FileError::system(errno, path);
    const QByteArray realFolder = Trash::realFolderInTrash(folder.get());
    if (realFolder.isEmpty())
        return FileError::outsideTrash(path);
    if (checked)
        checked(path);
    if (FileError error = ItemRemover::removeTreeAt(folder.get(), name.constData(), FilePath::displayText(path)))
        return error;
    Trash::forgetRecord(FilePath::join(realFolder, name));
    return {};
}

} // namespace

void FileOperationManager::setVolumeLocality(std::function<std::optional<bool>(const QByteArray &)> locality)
{
    m_volumeLocality = std::move(locality);
}

FileError FileOperationManager::trashItem(const QUrl &url, TrashedItem *trashed,
                                         const std::function<bool()> &isCancelled) const
{
    const QByteArray path = pathOf(url);
    // An item of a Trash moved there again would go under another name with the Trash itself as
    // the place it came from, and its old record would be left without it.
    if (!Trash::realPathInTrash(path).isEmpty())
        return FileError::alreadyInTrash(path);
    const std::optional<bool> local = m_volumeLocality ? m_volumeLocality(path) : MountTable::isLocal(path);
    QByteArray stored;
    RecoverableRemoval::Place place = RecoverableRemoval::Place::trash;
    Trash::Identity identity;
    if (FileError error = RecoverableRemoval::putAway(path, &stored, {}, &place,
                                                      [local](const QByteArray &) { return local; }, isCancelled,
                                                      &identity, m_copyDataArrived))
        return error;
    if (place == RecoverableRemoval::Place::undoStash)
        Log::plain((local.value_or(true) ? QStringLiteral("Trash fallback: moved to undo stash for volume without a Trash ")
                                         : QStringLiteral("Trash fallback: moved to undo stash for network volume "))
                   + FilePath::displayText(path));
    *trashed = {url, FilePath::toUrl(stored),
                place == RecoverableRemoval::Place::trash ? TrashStorageKind::systemTrash : TrashStorageKind::undoStash,
                identity};
    return {};
}

FileError FileOperationManager::undoStashDirectory(QString *path)
{
    *path = UndoStash::directory();
    if (const int error = UndoStash::makeParentFolder(QFile::encodeName(*path) + "/item"))
        return FileError::system(error, *path);
    return {};
}

FileError FileOperationManager::moveToUndoStash(const QUrl &url, const std::optional<QUrl> &stashURL, QUrl *stored,
                                               const std::function<bool()> &isCancelled,
                                               const DataCopier::DataArrived &dataArrived)
{
    QByteArray target;
    const std::optional<QByteArray> stashPath = stashURL ? std::optional<QByteArray>(pathOf(*stashURL)) : std::nullopt;
    if (FileError error = RecoverableRemoval::moveToUndoStash(pathOf(url), stashPath, &target, {}, isCancelled, dataArrived))
        return error;
    *stored = FilePath::toUrl(target);
    return {};
}

void FileOperationManager::moveItemsToTrash(const QList<QUrl> &given, std::function<void(bool)> completion)
{
    const std::optional<QUuid> origin = currentOriginWindowID();
    m_operationQueue.start([this, given, origin, completion] {
        const QList<QUrl> urls = itemsOfRemovalRun(given);
        qint64 total = 0;
        const QList<qint64> totals = byteTotals(urls, &total);
        const FileOperationInfoPtr info = makeWorkerRecord(L10n::text(QStringLiteral("fileOp.type.trash")), urls, total,
                                                           L10n::text(QStringLiteral("sidebar.system.trash")), origin);
        MainQueue::async(this, [info] { FileOperationProgressTracker::shared().registerOperation(info); });
        const std::shared_ptr<Progress> progress = info->progress;
        auto trashed = std::make_shared<QList<TrashedItem>>();
        FailureBatch failed(this);
        bool success = true;
        for (qsizetype i = 0; i < urls.size(); ++i) {
            if (progress->isCancelled()) {
                success = false;
                break;
            }
            const QUrl url = urls[i];
            progress->setLocalizedDescription(L10n::format(QStringLiteral("fileOp.progress.trashingFormat"), {nameOf(url)}));
            TrashedItem item;
            const FileError error = trashItem(url, &item, [progress] { return progress->isCancelled(); });
            if (error.isCancelled()) {
                success = false;
                break; // the item stays where it was; nothing partial is left in the stash
            }
            if (error) {
                success = false;
                Log::warning(QString(), QStringLiteral("Trash failed: ") + error.description());
                failed.add(failureRow(info->id, url, url, info->operationType, error),
                           L10n::format(QStringLiteral("fileOp.error.trashFailedFormat"), {nameOf(url)}));
            } else {
                trashed->append(item);
            }
            progress->addCompletedUnits(totals[i]);
        }
        const QList<QUrl> folders = originalFoldersOf(*trashed);
        const qsizetype trashedCount = trashed->size();
        // The undo step keeps the items in their compact form, made here rather than on the
        // main thread.
        const Pending<TrashedItem> undoItems = PendingItems<TrashedItem>::known(*trashed);
        trashed.reset();
        MainQueue::async(this, [this, info, failed, undoItems, trashedCount, folders, success, completion] {
            failed.flush();
            FileOperationProgressTracker::shared().completeOperation(
                info->id, trashedCount, info->progress->isCancelled(), QDateTime::currentDateTime(), {}, folders);
            // What went to the Trash can always be brought back, also after a failure or a
            // cancel stopped the rest.
            if (trashedCount > 0) {
                SystemSound::play(QStringLiteral("drag to trash"));
                QPointer<FileOperationManager> self(this);
                m_undoManager.registerUndo(this, [self, undoItems] {
                    if (self)
                        self->runRestoreFromTrash(undoItems, postDirectoryChanged,
                                                  L10n::text(QStringLiteral("menu.moveToTrash")));
                });
                m_undoManager.setActionName(L10n::text(QStringLiteral("menu.moveToTrash")));
            }
            if (completion)
                completion(success);
        });
    });
}

void FileOperationManager::restoreFromTrash(const QList<TrashedItem> &items, std::function<void()> completion)
{
    runRestoreFromTrash(PendingItems<TrashedItem>::known(items), std::move(completion),
                        L10n::text(QStringLiteral("menu.moveToTrash")));
}

void FileOperationManager::moveToTrashAgain(const QList<TrashedItem> &items, std::function<void()> completion)
{
    runMoveToTrashAgain(PendingItems<TrashedItem>::known(items), std::move(completion),
                        L10n::text(QStringLiteral("menu.moveToTrash")));
}

QString FileOperationManager::undoStepType() const
{
    return L10n::text(m_undoManager.isRedoing() ? QStringLiteral("menu.redo") : QStringLiteral("menu.undo"));
}

// The opposite step is registered at once and handed its items when the run ends, for the
// reasons given at runMoveStep.
void FileOperationManager::runRestoreFromTrash(const Pending<TrashedItem> &items, std::function<void()> completion,
                                               const QString &actionName)
{
    if (!completion)
        completion = postDirectoryChanged;
    const auto handedOn = std::make_shared<PendingItems<TrashedItem>>();
    QPointer<FileOperationManager> self(this);
    const UndoManager::ActionId opposite = m_undoManager.registerUndo(this, [self, handedOn, completion, actionName] {
        if (self)
            self->runMoveToTrashAgain(handedOn, completion, actionName);
    });
    m_undoManager.setActionName(actionName);
    const std::optional<QUuid> origin = currentOriginWindowID();
    const QString type = undoStepType();
    const UndoRunLine::TurnPtr turn = m_undoRunLine.take();

    items->whenHeld([self, handedOn, opposite, completion, origin, type, turn](const Held &held) {
        if (!self)
            return;
        QueuedUndoRun<TrashedItem>::Plan plan;
        plan.operationType = type;
        plan.recordURLs = recordURLsOf(held, &TrashedItemList::storedURLs, &TrashedItem::stored);
        plan.currentURL = [](const TrashedItem &item) { return item.stored; };
        plan.targetPath = [](const TrashedItem &item) { return pathOf(item.original); };
        // A plain move back: no parent folder is made, nothing at the original place replaced.
        // From the Trash only the very item that went there comes back; a stash place is the
        // item's own folder, which nothing else is ever moved into.
        plan.perform = [dataArrived = self->m_copyDataArrived](const TrashedItem &item,
                                                               const DataCopier::CancelCheck &isCancelled,
                                                               TrashedItem *done) {
            FileError error;
            if (item.storage == TrashStorageKind::systemTrash) {
                const int code = Trash::restore(pathOf(item.stored), pathOf(item.original), item.identity);
                if (code == Trash::notInTrash)
                    error = FileError::notInTrash(pathOf(item.stored));
                else if (code != 0)
                    error = FileError::system(code, pathOf(item.stored));
            } else {
                ItemMover mover(isCancelled, dataArrived);
                error = mover.move(pathOf(item.stored), pathOf(item.original));
            }
            if (error) {
                if (!error.isCancelled())
                    Log::warning(QString(), QStringLiteral("Restore from trash failed: ") + error.description());
                return error;
            }
            *done = item;
            done->identity = identityOfItemAt(pathOf(item.original));
            Log::write(undoLog, QStringLiteral("restoreFromTrash: restored ") + nameOf(item.original));
            return FileError();
        };
        plan.failureRow = [type](const TrashedItem &item, const QUuid &operationID, const FileError &error) {
            return failureRow(operationID, item.stored, item.original, type, error);
        };
        plan.related = QueuedUndoRun<TrashedItem>::relatedPlaces([](const TrashedItem &item) { return item.original; });
        plan.finish = [self, handedOn, opposite, completion](const QList<TrashedItem> &restored, bool cancelled,
                                                             const FileOperationInfoPtr &record,
                                                             const QList<OperationRelatedTarget> &related) {
            if (!self)
                return;
            UndoManager &undoManager = self->m_undoManager;
            if (restored.isEmpty()) {
                undoManager.withdraw(opposite);
            } else {
                SystemSound::play(QStringLiteral("Volume Mount"));
                Log::write(undoLog, QStringLiteral("Registering redo for restore from trash: %1 items").arg(restored.size()));
                Log::write(undoLog, QStringLiteral("After restore - canUndo: %1, canRedo: %2")
                                        .arg(QVariant(undoManager.canUndo()).toString(),
                                             QVariant(undoManager.canRedo()).toString()));
            }
            FileOperationProgressTracker::shared().completeOperation(record->id, restored.size(), cancelled,
                                                                      QDateTime::currentDateTime(), related);
            completion();
            handedOn->set(restored);
        };
        QueuedUndoRun<TrashedItem>::start(*self, turn, origin, [held] { return held.list(); }, std::move(plan));
    });
}

// Also the undo of an operation that created items: they are put away for the first time, into
// the Trash or the undo stash as trashItem chooses, and the redo brings them back.
void FileOperationManager::runMoveToTrashAgain(const Pending<TrashedItem> &items, std::function<void()> completion,
                                               const QString &actionName)
{
    if (!completion)
        completion = postDirectoryChanged;
    const auto handedOn = std::make_shared<PendingItems<TrashedItem>>();
    QPointer<FileOperationManager> self(this);
    const UndoManager::ActionId opposite = m_undoManager.registerUndo(this, [self, handedOn, completion, actionName] {
        if (self)
            self->runRestoreFromTrash(handedOn, completion, actionName);
    });
    m_undoManager.setActionName(actionName);
    const std::optional<QUuid> origin = currentOriginWindowID();
    const QString type = undoStepType();
    const UndoRunLine::TurnPtr turn = m_undoRunLine.take();

    items->whenHeld([self, handedOn, opposite, completion, origin, type, turn](const Held &held) {
        if (!self)
            return;
        QueuedUndoRun<TrashedItem>::Plan plan;
        plan.operationType = type;
        plan.recordURLs = recordURLsOf(held, &TrashedItemList::originalURLs, &TrashedItem::original);
        plan.currentURL = [](const TrashedItem &item) { return item.original; };
        // Only a stash place is known beforehand; the Trash picks its own name.
        plan.targetPath = [](const TrashedItem &item) {
            return item.storage == TrashStorageKind::undoStash && !item.stored.isEmpty() ? pathOf(item.stored)
                                                                                          : QByteArray();
        };
        const FileOperationManager *manager = self;
        plan.perform = [manager](const TrashedItem &item, const DataCopier::CancelCheck &isCancelled, TrashedItem *done) {
            // An item an Undo put back goes again only while it is still that item: another
            // program's file that took its name since stays where it is.
            if (!item.stored.isEmpty()) {
                const QByteArray original = pathOf(item.original);
                const Trash::Identity now = identityOfItemAt(original);
                if (now.device == 0 && now.inode == 0)
                    return FileError::noSuchFile(original);
                if (now != item.identity)
                    return FileError::notTheItemPutBack(original);
            }
            TrashedItem again{item.original, {}, item.storage, {}};
            // An item of the stash goes back to the very place it held there; an item never put
            // away before goes where trashItem puts it.
            const FileError error = item.storage == TrashStorageKind::undoStash && !item.stored.isEmpty()
                ? moveToUndoStash(item.original, item.stored, &again.stored, isCancelled, manager->m_copyDataArrived)
                : manager->trashItem(item.original, &again, isCancelled);
            if (error) {
                if (!error.isCancelled())
                    Log::warning(QString(), QStringLiteral("Move to trash again failed: ") + error.description());
                return error;
            }
            *done = again;
            Log::write(undoLog, QStringLiteral("moveToTrashAgain: trashed ") + nameOf(item.original));
            return FileError();
        };
        plan.failureRow = [type](const TrashedItem &item, const QUuid &operationID, const FileError &error) {
            return failureRow(operationID, item.original, item.stored.isEmpty() ? item.original : item.stored, type,
                              error);
        };
        plan.related = [](const QList<TrashedItem> &trashed, const QList<FailedFileInfo> &failures) {
            return FileOperationProgressTracker::makeRelatedTargets({}, originalFoldersOf(trashed), failures);
        };
        plan.finish = [self, handedOn, opposite, completion](const QList<TrashedItem> &trashed, bool cancelled,
                                                             const FileOperationInfoPtr &record,
                                                             const QList<OperationRelatedTarget> &related) {
            if (!self)
                return;
            UndoManager &undoManager = self->m_undoManager;
            if (trashed.isEmpty()) {
                undoManager.withdraw(opposite);
            } else {
                SystemSound::play(QStringLiteral("drag to trash"));
                Log::write(undoLog, QStringLiteral("Registering undo for move to trash again: %1 items").arg(trashed.size()));
                Log::write(undoLog, QStringLiteral("After trash again - canUndo: %1, canRedo: %2")
                                        .arg(QVariant(undoManager.canUndo()).toString(),
                                             QVariant(undoManager.canRedo()).toString()));
            }
            FileOperationProgressTracker::shared().completeOperation(record->id, trashed.size(), cancelled,
                                                                      QDateTime::currentDateTime(), related);
            completion();
            handedOn->set(trashed);
        };
        QueuedUndoRun<TrashedItem>::start(*self, turn, origin, [held] { return held.list(); }, std::move(plan));
    });
}

void FileOperationManager::deleteItemsPermanently(const QList<QUrl> &given, std::function<void(bool)> completion)
{
    const std::optional<QUuid> origin = currentOriginWindowID();
    m_operationQueue.start([this, given, origin, completion] {
        const QList<QUrl> urls = itemsOfRemovalRun(given);
        qint64 total = 0;
        const QList<qint64> totals = byteTotals(urls, &total, [](const QUrl &url) {
            return !Trash::realPathInTrash(pathOf(url)).isEmpty();
        });
        const FileOperationInfoPtr info =
            makeWorkerRecord(L10n::text(QStringLiteral("fileOp.type.delete")), urls, total, QString(), origin);
        MainQueue::async(this, [info] { FileOperationProgressTracker::shared().registerOperation(info); });
        const std::shared_ptr<Progress> progress = info->progress;
        qint64 removed = 0;
        FailureBatch failed(this);
        bool success = true;
        for (qsizetype i = 0; i < urls.size(); ++i) {
            if (progress->isCancelled()) {
                success = false;
                break;
            }
            const QUrl url = urls[i];
            const QByteArray path = pathOf(url);
            progress->setLocalizedDescription(L10n::format(QStringLiteral("fileOp.progress.deletingFormat"), {nameOf(url)}));
            if (const FileError error = removeFromTrash(path, m_permanentDeleteChecked)) {
                success = false;
                Log::warning(QString(), QStringLiteral("Delete failed: ") + error.description());
                failed.add(failureRow(info->id, url, url, info->operationType, error),
                           L10n::format(QStringLiteral("fileOp.error.deleteFailedFormat"), {nameOf(url)}));
            } else {
                ++removed;
            }
            progress->addCompletedUnits(totals[i]);
        }
        QList<QUrl> folders;
        for (const QUrl &url : urls)
            folders << parentOf(url);
        // Emptying the Trash also clears the records that other programs, or a move out of the
        // Trash by an older version, left without their item: they would show as phantoms.
        const QByteArray homeFiles = QFile::encodeName(Trash::homeFilesFolder());
        if (std::ranges::any_of(folders, [&](const QUrl &folder) { return pathOf(folder) == homeFiles; }))
            Trash::removeOrphanRecords(QDateTime::currentDateTime().addSecs(-kOrphanRecordAgeSeconds));
        MainQueue::async(this, [info, failed, removed, folders, success, completion] {
            failed.flush();
            FileOperationProgressTracker::shared().completeOperation(
                info->id, removed, info->progress->isCancelled(), QDateTime::currentDateTime(), {}, folders);
            if (completion)
                completion(success);
        });
    });
}
