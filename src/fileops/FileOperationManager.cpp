#include "fileops/FileOperationManager.h"

#include "browser/UrlHelpers.h"
#include "platform/FilePath.h"

#include "fileops/BackgroundRunner.h"
#include "fileops/ItemMover.h"
#include "fileops/MemoryClipboard.h"
#include "fileops/OperationSelectionReceiver.h"
#include "fileops/PendingItems.h"
#include "fileops/QueuedUndoRun.h"
#include "fileops/RecoverableRemoval.h"
#include "fileops/SystemClipboard.h"
#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/Trash.h"
#include "platform/TreeSize.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <future>
#include <mutex>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString undoLog = QStringLiteral("UndoManager");

QString fileName(const QUrl &url)
{
    return urlDisplayName(url);
}

// Paths come from URLs through FilePath::fromUrl: exactly the bytes the URL names, never a text
// form that could name a neighbour.
QByteArray pathOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

// The folder that holds the item, in bytes.
QByteArray parentPath(const QUrl &url)
{
    return FilePath::parent(pathOf(url));
}

QStringList fileNames(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names << fileName(url);
    return names;
}

QList<QUrl> localFilesOnly(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files << url;
    return files;
}

// The pane of a drop's view: the view itself when it passes selections on to its pane, else the
// view's parent object, when it is a pane.
OperationSelectionReceiver *paneOf(QObject *view)
{
    if (!view)
        return nullptr;
    if (auto *receiver = dynamic_cast<OperationSelectionReceiver *>(view))
        return receiver;
    return dynamic_cast<OperationSelectionReceiver *>(view->parent());
}

// A merged move removed its emptied source folders; its entries go back into them, so those
// are made again: the merge's source folder and the folders below it that lead to folder.
// Nothing above it, and nothing for a plain move: a folder the user deleted since stays
// deleted, and the entry then fails to go back.
QList<QByteArray> remakeMergedFoldersDownTo(const MovedPair &pair, const QByteArray &folder)
{
    QList<QByteArray> made;
    if (pair.mergedFolder.isEmpty())
        return made;
    const QByteArray top = pathOf(pair.mergedFolder);
    if (!FilePath::isSameOrInside(folder, top))
        return made;
    QByteArray current = top;
    QList<QByteArray> below = folder.mid(top.size()).split('/');
    below.removeAll(QByteArray());
    for (qsizetype i = -1; i < below.size(); ++i) {
        if (i >= 0)
            current = FilePath::join(current, below[i]);
        if (::mkdir(current.constData(), 0777) == 0)
            made.prepend(current);
        else if (errno != EEXIST)
            break; // shows as the entry's own failure to go back
    }
    return made;
}

QList<QByteArray> remakeMergedFolders(const MovedPair &pair, const QByteArray &entry)
{
    return remakeMergedFoldersDownTo(pair, FilePath::parent(entry));
}

bool isFolderAt(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names in a folder, read before anything in it moves.
std::optional<QList<QByteArray>> namesIn(const QByteArray &folder)
{
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return std::nullopt;
    QList<QByteArray> names;
    while (const struct dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(listing);
    return names;
}

// Puts the entries of the folder from back into the folder to, which a move across volumes
// left in place holding the special files it could not move. A free name takes its entry, two
// folders merge, anything else at a name fails: nothing is replaced. The first error ends it,
// as in a merge; what went back stays back. Emptied folders of from are removed.
// *sourceFolderKept: special files were left behind again (going back across volumes).
FileError mergeBack(const QByteArray &from, const QByteArray &to, const DataCopier::CancelCheck &isCancelled,
                    bool *sourceFolderKept)
{
    const std::optional<QList<QByteArray>> names = namesIn(from);
    if (!names)
        return FileError::system(errno, from);
    for (const QByteArray &name : *names) {
        if (isCancelled && isCancelled())
            return FileError::cancelled();
        const QByteArray entry = FilePath::join(from, name);
        const QByteArray target = FilePath::join(to, name);
        FileError error;
        if (isFolderAt(entry) && isFolderAt(target)) {
            error = mergeBack(entry, target, isCancelled, sourceFolderKept);
        } else {
            ItemMover mover(isCancelled);
            error = mover.move(entry, target);
            *sourceFolderKept = *sourceFolderKept || !mover.refused().empty();
        }
        if (error)
            return error;
    }
    ::rmdir(from.constData()); // only when empty: something that stayed keeps its folder
    return {};
}

// A folder a merge removed: going back into the merge's source it is made again when absent
// (something else at its name fails); going forward it is removed again only when empty, since
// whatever is in it now (an entry that could not go, or something new) keeps it.
FileError remakeOrRemoveMergedFolder(const MovedPair &pair)
{
    const QByteArray to = pathOf(pair.source);
    const QByteArray from = pathOf(pair.destination);
    const QByteArray top = pathOf(pair.mergedFolder);
    if (FilePath::isSameOrInside(to, top)) {
        remakeMergedFoldersDownTo(pair, to);
        struct stat info;
        if (::lstat(to.constData(), &info) == 0)
            return S_ISDIR(info.st_mode) ? FileError() : FileError::system(EEXIST, to);
        const int error = errno;
        // Below a merged folder that could not come back, only that folder's failure is told.
        if (to != top && !isFolderAt(top))
            return {};
        return FileError::system(error, to);
    }
    if (FilePath::isSameOrInside(from, top) && ::rmdir(from.constData()) != 0 && errno != ENOENT
        && errno != ENOTEMPTY && errno != EEXIST)
        return FileError::system(errno, from);
    return {};
}

// Moves one entry of an undo or redo of a move from where it is to where it was.
// *sourceFolderKept: this step left special files in the folder it moved from.
FileError moveBack(const MovedPair &pair, const DataCopier::CancelCheck &isCancelled, bool *sourceFolderKept)
{
    const QByteArray from = pathOf(pair.destination);
    const QByteArray to = pathOf(pair.source);
    *sourceFolderKept = false;
    if (pair.removedByMerge)
        return remakeOrRemoveMergedFolder(pair);
    if (pair.sourceFolderKept && isFolderAt(to) && isFolderAt(from))
        return mergeBack(from, to, isCancelled, sourceFolderKept);
    const QList<QByteArray> made = remakeMergedFolders(pair, to);
    // An item going back into a Trash gets its record first, as every program that trashes
    // does, so that it is never there without one; a name whose record is taken (another
    // program's item on its way in) fails the step, and the item stays where it is.
    const bool intoTrash = !pair.trashRecord.isEmpty() && !Trash::recordPathFor(to).isEmpty();
    if (intoTrash) {
        if (const int code = Trash::writeRecord(to, pair.trashRecord)) {
            for (const QByteArray &folder : made)
                ::rmdir(folder.constData());
            return FileError::system(code, Trash::recordPathFor(to));
        }
    }
    ItemMover mover(isCancelled);
    const FileError error = mover.move(from, to);
    if (error) {
        if (intoTrash)
            Trash::forgetRecord(to); // the record written just now, which has no item
        for (const QByteArray &folder : made)
            ::rmdir(folder.constData()); // only what this made, only when empty
    }
    *sourceFolderKept = !mover.refused().empty();
    // An item that left a Trash loses its record.
    if (!error && !pair.trashRecord.isEmpty())
        Trash::forgetRecord(from);
    return error;
}

} // namespace

void FileOperationManager::postDirectoryChanged()
{
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

FileOperationManager &FileOperationManager::shared()
{
    static FileOperationManager *instance = [] {
        auto *manager = new FileOperationManager;
        return manager;
    }();
    return *instance;
}

FileOperationManager::FileOperationManager(QObject *parent) : QObject(parent)
{
    // Workers block on file systems, so the queue sets no practical limit.
    m_operationQueue.setMaxThreadCount(256);
    if (SystemClipboard::isAvailable())
        setClipboard(std::make_shared<SystemClipboard>());
    else
        setClipboard(std::make_shared<MemoryClipboard>());
    configureUndoManager();
}

FileOperationManager::~FileOperationManager()
{
    m_clipboard->setChangeHandler({});
    m_operationQueue.waitForDone();
}

void FileOperationManager::setConflictPrompter(std::shared_ptr<ConflictPrompter> prompter)
{
    m_prompter = std::move(prompter);
}

void FileOperationManager::setClipboard(std::shared_ptr<ClipboardAccess> clipboard)
{
    if (m_clipboard)
        m_clipboard->setChangeHandler({});
    m_clipboard = std::move(clipboard);
    m_clipboard->setChangeHandler([this] { forgetItemsOnceClipboardTaken(); });
}

void FileOperationManager::setOriginWindowProvider(std::function<std::optional<QUuid>()> provider)
{
    m_originWindowProvider = std::move(provider);
}

void FileOperationManager::setDropZoneRecordRemover(std::function<void(const QList<MovedPair> &)> remover)
{
    m_dropZoneRecordRemover = std::move(remover);
}

std::optional<QUuid> FileOperationManager::currentOriginWindowID() const
{
    if (!MainQueue::isMainThread() || !m_originWindowProvider)
        return std::nullopt;
    return m_originWindowProvider();
}

// ---- Undo manager ---------------------------------------------------------------------------

void FileOperationManager::configureUndoManager()
{
    m_undoManager.setLevelsOfUndo(20);
    Log::write(undoLog, QStringLiteral("Initialized with %1 levels").arg(m_undoManager.levelsOfUndo()));
}

void FileOperationManager::logUndoState() const
{
    Log::write(undoLog, QStringLiteral("canUndo: %1, canRedo: %2")
                            .arg(QVariant(m_undoManager.canUndo()).toString(), QVariant(m_undoManager.canRedo()).toString()));
    if (m_undoManager.canUndo())
        Log::write(undoLog, QStringLiteral("undoActionName: ") + m_undoManager.undoActionName());
    if (m_undoManager.canRedo())
        Log::write(undoLog, QStringLiteral("redoActionName: ") + m_undoManager.redoActionName());
}

// ---- Clipboard ------------------------------------------------------------------------------

void FileOperationManager::copyToClipboard(const QList<QUrl> &urls)
{
    const bool cutWasPending = m_clipboardOperation == ClipboardOperation::cut
                            && !QSet<QUrl>(m_clipboardURLs.begin(), m_clipboardURLs.end()).isEmpty();
    m_clipboardURLs = urls;
    m_clipboardOperation = ClipboardOperation::copy;
    m_clipboard->writeURLs(urls, false);
    if (cutWasPending)
        NotificationCenter::shared().post(AppNotification::cutStateChanged);
}

void FileOperationManager::cutToClipboard(const QList<QUrl> &urls)
{
    m_clipboardURLs = urls;
    m_clipboardOperation = ClipboardOperation::cut;
    m_clipboard->writeURLs(urls, true);
    NotificationCenter::shared().post(AppNotification::cutStateChanged);
}

std::shared_ptr<const QSet<QByteArray>> FileOperationManager::cutPaths() const
{
    if (m_clipboardOperation != ClipboardOperation::cut)
        return nullptr;
    // The list held is mostly the very one the set was made of, which compares at once.
    if (!m_cutPaths || m_clipboardURLs != m_cutPathsSource) {
        QSet<QByteArray> paths;
        paths.reserve(m_clipboardURLs.size());
        for (const QUrl &url : m_clipboardURLs)
            paths.insert(FilePath::fromUrl(url));
        m_cutPaths = std::make_shared<const QSet<QByteArray>>(std::move(paths));
        m_cutPathsSource = m_clipboardURLs;
    }
    return m_cutPaths;
}

// Only local file URLs are pasted: anything else on the clipboard (web addresses, other
// schemes) is not an item that can be copied or moved.
void FileOperationManager::pasteItems(const QUrl &destinationFolder, TransferCompletion completion)
{
    // The items this manager copied or cut are pasted only while the clipboard still holds
    // them: once another program has put something else there (text, an image), that is what
    // the user means to paste, and files copied long before must not appear instead.
    forgetItemsOnceClipboardTaken();
    const QList<QUrl> pasteboard = localFilesOnly(m_clipboard->readURLs());
    const bool cut = m_clipboardOperation == ClipboardOperation::cut;
    auto clearingCompletion = [this, completion, cutItems = m_clipboardURLs](bool success, const QList<QUrl> &urls) {
        clearClipboardAfterCutPaste(cutItems, success, urls, completion);
    };
    if (!pasteboard.isEmpty()) {
        if (cut && pasteboard == m_clipboardURLs)
            moveItems(pasteboard, destinationFolder, clearingCompletion);
        else
            copyItems(pasteboard, destinationFolder, std::move(completion));
        return;
    }
    if (m_clipboardURLs.isEmpty()) {
        // Nothing to paste: the caller still hears that nothing was pasted.
        if (completion)
            completion(false, {});
        return;
    }
    if (cut)
        moveItems(m_clipboardURLs, destinationFolder, clearingCompletion);
    else
        copyItems(m_clipboardURLs, destinationFolder, std::move(completion));
}

bool FileOperationManager::hasItemsToPaste() const
{
    return !localFilesOnly(m_clipboard->readURLs()).isEmpty()
           || (!m_clipboardURLs.isEmpty() && m_clipboard->holdsOwnContents());
}

void FileOperationManager::forgetItemsOnceClipboardTaken()
{
    if (m_clipboardURLs.isEmpty() || m_clipboard->holdsOwnContents())
        return;
    const bool cutWasPending = m_clipboardOperation == ClipboardOperation::cut;
    m_clipboardURLs.clear();
    m_clipboardOperation = ClipboardOperation::copy;
    // Items shown dimmed as cut are drawn normally again: nothing will move them.
    if (cutWasPending)
        NotificationCenter::shared().post(AppNotification::cutStateChanged);
}

void FileOperationManager::clearClipboardAfterCutPaste(const QList<QUrl> &cutItems, bool success,
                                                      const QList<QUrl> &urls, const TransferCompletion &completion)
{
    // Only the cut this paste moved ends with it: a cut made while it moved stays a cut.
    if (success && m_clipboardOperation == ClipboardOperation::cut && m_clipboardURLs == cutItems) {
        m_clipboardURLs.clear();
        m_clipboardOperation = ClipboardOperation::copy;
        NotificationCenter::shared().post(AppNotification::cutStateChanged);
    }
    if (completion)
        completion(success, urls);
}

// ---- Supporting operations --------------------------------------------------------------------

QList<ConflictInfo> FileOperationManager::findConflicts(const QList<QUrl> &urls, const QUrl &destinationFolder)
{
    return NameConflicts::findConflicts(urls, destinationFolder);
}

QUrl FileOperationManager::uniqueDestinationURL(const QUrl &url)
{
    return NameConflicts::uniqueDestinationURL(url);
}

qint64 FileOperationManager::totalByteCount(const QUrl &url)
{
    return qMax<qint64>(1, TreeSize::ofItems({pathOf(url)}).bytes);
}

ConflictPrompter::Answer FileOperationManager::promptConflictResolution(const ConflictInfo &conflict, int remainingCount)
{
    if (m_questionsAnsweredCancel) {
        Log::write(QStringLiteral("FileOperationManager"), QStringLiteral("quitting; conflict answered Cancel"));
        return {};
    }
    if (!m_prompter) {
        Log::write(QStringLiteral("FileOperationManager"), QStringLiteral("no conflict prompter; cancelling"));
        return {};
    }
    return m_prompter->promptConflictResolution(conflict, remainingCount);
}

ConflictResolution FileOperationManager::askFromWorker(const ConflictInfo &conflict)
{
    // A worker does not wait for a main queue that the end of the quit stops running.
    if (m_questionsAnsweredCancel)
        return ConflictResolution::cancel;
    if (MainQueue::isMainThread())
        return promptConflictResolution(conflict, 0).resolution;
    auto answer = std::make_shared<std::promise<ConflictResolution>>();
    std::future<ConflictResolution> future = answer->get_future();
    MainQueue::async(this, [this, answer, conflict] { answer->set_value(promptConflictResolution(conflict, 0).resolution); });
    return future.get();
}

FileOperationInfoPtr FileOperationManager::makeTrackedProgress(const QList<QUrl> &urls, const QString &operationType,
                                                               const std::optional<QUuid> &originWindowID)
{
    auto progress = Progress::create(urls.size());
    // These one-step operations never look at a cancel request: the popover offers none.
    progress->setCancellable(false);
    const QUuid id = QUuid::createUuid();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        id, operationType, false, progress, urls, fileNames(urls), QString(), QDateTime::currentDateTime(),
        originWindowID ? originWindowID : shared().currentOriginWindowID(), std::nullopt});
    FileOperationProgressTracker::shared().registerOperation(info);
    return info;
}

void FileOperationManager::unregisterDestinationOnMain(const QByteArray &path)
{
    MainQueue::async(nullptr, [path] { FileOperationProgressTracker::shared().unregisterDestination(path); });
}

// ---- Copy and move ----------------------------------------------------------------------------

namespace {

TransferPairsCompletion withoutPairs(TransferCompletion completion)
{
    if (!completion)
        return {};
    return [completion = std::move(completion)](bool success, const QList<MovedPair> &results) {
        QList<QUrl> urls;
        urls.reserve(results.size());
        for (const MovedPair &pair : results)
            urls << pair.destination;
        completion(success, urls);
    };
}

} // namespace

void FileOperationManager::copyItems(const QList<QUrl> &sources, const QUrl &destinationFolder, TransferCompletion completion)
{
    copyItemsReportingPairs(sources, destinationFolder, withoutPairs(std::move(completion)));
}

void FileOperationManager::moveItems(const QList<QUrl> &urls, const QUrl &destinationFolder, TransferCompletion completion)
{
    moveItemsReportingPairs(urls, destinationFolder, withoutPairs(std::move(completion)));
}

void FileOperationManager::copyItemsReportingPairs(const QList<QUrl> &sources, const QUrl &destinationFolder,
                                                   TransferPairsCompletion completion)
{
    startTransfer(TransferKind::copy, sources, destinationFolder, currentOriginWindowID(), std::move(completion));
}

void FileOperationManager::moveItemsReportingPairs(const QList<QUrl> &urls, const QUrl &destinationFolder,
                                                   TransferPairsCompletion completion)
{
    const std::optional<QUuid> origin = currentOriginWindowID();
    const QByteArray destination = pathOf(destinationFolder);
    QList<QUrl> remaining;
    for (const QUrl &url : urls)
        if (parentPath(url) != destination)
            remaining << url;
    if (remaining.isEmpty()) {
        if (completion)
            completion(true, {});
        return;
    }
    startTransfer(TransferKind::move, remaining, destinationFolder, origin, std::move(completion));
}

void FileOperationManager::startTransfer(TransferKind kind, const QList<QUrl> &items, const QUrl &destinationFolder,
                                         std::optional<QUuid> origin, TransferPairsCompletion completion)
{
    // Each name is looked up in the destination: for a paste of thousands that is a worker's work,
    // and the window keeps answering meanwhile.
    auto conflicts = std::make_shared<QList<ConflictInfo>>();
    QPointer<FileOperationManager> self(this);
    ++m_transfersBeingChecked;
    BackgroundRunner::pool().run(
        [conflicts, items, destinationFolder] { *conflicts = findConflicts(items, destinationFolder); },
        [self, conflicts, kind, items, destinationFolder, origin, completion = std::move(completion)]() mutable {
            if (!self)
                return;
            --self->m_transfersBeingChecked;
            if (self->m_conflictsChecked)
                self->m_conflictsChecked();
            // The quit has begun meanwhile and cancelled what runs: a transfer started now would
            // run unseen past its wait, into the process's end. It ends as cancelled, unstarted.
            if (self->m_questionsAnsweredCancel) {
                if (completion)
                    completion(false, {});
                return;
            }
            if (!conflicts->isEmpty()) {
                self->resolveConflicts(kind, items, *conflicts, destinationFolder, origin, completion);
                return;
            }
            QList<TransferPlanEntry> plan;
            plan.reserve(items.size());
            for (const QUrl &url : items)
                plan.append({url, ConflictResolution::keepBoth});
            self->queueTransfer(kind, plan, false, destinationFolder, origin, std::move(completion));
        });
}

void FileOperationManager::resolveConflicts(TransferKind kind, const QList<QUrl> &items, const QList<ConflictInfo> &conflicts,
                                            const QUrl &destinationFolder, std::optional<QUuid> origin,
                                            TransferPairsCompletion completion)
{
    QSet<QUrl> conflicting;
    for (const ConflictInfo &conflict : conflicts)
        conflicting.insert(conflict.sourceURL);
    QList<TransferPlanEntry> plan;
    for (const QUrl &url : items)
        if (!conflicting.contains(url))
            plan.append({url, ConflictResolution::keepBoth});
    std::optional<ConflictResolution> remembered;
    for (int i = 0; i < conflicts.size(); ++i) {
        ConflictResolution answer;
        if (remembered) {
            answer = *remembered;
        } else {
            const ConflictPrompter::Answer asked = promptConflictResolution(conflicts[i], int(conflicts.size()) - i - 1);
            answer = asked.resolution;
            if (answer != ConflictResolution::cancel && asked.applyToAll)
                remembered = answer;
        }
        if (answer == ConflictResolution::cancel) {
            recordCancelledAtQuestion(kind, items, destinationFolder, origin, completion);
            return;
        }
        plan.append({conflicts[i].sourceURL, answer});
    }
    queueTransfer(kind, plan, true, destinationFolder, origin, std::move(completion));
}

void FileOperationManager::recordCancelledAtQuestion(TransferKind kind, const QList<QUrl> &items, const QUrl &destinationFolder,
                                                     std::optional<QUuid> origin, const TransferPairsCompletion &completion)
{
    const QString type = L10n::text(kind == TransferKind::copy ? QStringLiteral("fileOp.type.copy")
                                                               : QStringLiteral("fileOp.type.move"));
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), type, false, Progress::create(1), items, fileNames(items), fileName(destinationFolder),
        QDateTime::currentDateTime(), origin, std::nullopt});
    auto &tracker = FileOperationProgressTracker::shared();
    tracker.registerOperation(info);
    tracker.completeOperation(info->id, 0, true, QDateTime::currentDateTime(), {}, {});
    if (completion)
        completion(false, {});
}

void FileOperationManager::queueTransfer(TransferKind kind, QList<TransferPlanEntry> plan, bool planned,
                                         const QUrl &destinationFolder, std::optional<QUuid> origin,
                                         TransferPairsCompletion completion)
{
    auto job = std::make_shared<TransferJob>(this, TransferJob::Request{kind, std::move(plan), planned, destinationFolder,
                                                                        origin, std::move(completion)});
    m_operationQueue.start([job] { job->run(); });
}

void FileOperationManager::finishTransfer(TransferKind kind, bool planned, const TransferJob::Outcome &outcome)
{
    const QList<QUrl> &results = outcome.resultURLs;
    FileOperationProgressTracker::shared().completeOperation(outcome.info->id, results.size(),
                                                              outcome.info->progress->isCancelled(),
                                                              QDateTime::currentDateTime(), outcome.relatedTargets);
    // A planned transfer keeps whatever it did undoable, also the entries a merge moved or
    // copied before it stopped.
    const bool hasUndoRecords = kind == TransferKind::copy ? !outcome.undoCopies.isEmpty() : !outcome.undoMoves.isEmpty();
    const bool registersUndo = planned ? !results.isEmpty() || hasUndoRecords : outcome.success && !results.isEmpty();
    if (registersUndo) {
        SystemSound::play(QStringLiteral("Volume Mount"));
        if (kind == TransferKind::copy) {
            const QList<QUrl> copies = outcome.undoCopies;
            m_undoManager.registerUndo(this, [this, copies] { deleteCopiesForUndo(copies, postDirectoryChanged); });
            m_undoManager.setActionName(L10n::text(QStringLiteral("menu.copy")));
        } else {
            const QList<MovedPair> moves = outcome.undoMoves;
            m_undoManager.registerUndo(this, [this, moves] { undoMove(moves); });
            m_undoManager.setActionName(L10n::text(QStringLiteral("prefs.pending.action.move")));
        }
        postDirectoryChanged();
    }
}

// ---- Drop forms of the move ---------------------------------------------------------------------

void FileOperationManager::moveItemsDroppedOnListView(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                                                      const QList<QUrl> &dropZoneURLs, QObject *view)
{
    moveDropped(urls, destinationFolder, fromDropZone, dropZoneURLs, view);
}

void FileOperationManager::moveItemsDroppedOnIconView(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                                                      const QList<QUrl> &dropZoneURLs, QObject *view)
{
    moveDropped(urls, destinationFolder, fromDropZone, dropZoneURLs, view);
}

void FileOperationManager::moveDropped(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                                       const QList<QUrl> &dropZoneURLs, QObject *view)
{
    // The items of this drop that came from the drop zone are known by their pairs; the list
    // given is what the view took from the drop zone. Their records go also when the drag held
    // other items (fromDropZone is then false): the pairs decide, one by one.
    Q_UNUSED(fromDropZone);
    QPointer<QObject> heldView(view);
    QSet<QByteArray> fromZone;
    for (const QUrl &url : dropZoneURLs)
        fromZone.insert(FilePath::standardized(FilePath::fromUrl(url)));
    moveItemsReportingPairs(urls, destinationFolder,
                            [this, heldView, fromZone](bool success, const QList<MovedPair> &moved) {
        if (!success)
            return;
        if (!fromZone.isEmpty() && m_dropZoneRecordRemover) {
            QList<MovedPair> left;
            for (const MovedPair &pair : moved)
                if (fromZone.contains(FilePath::standardized(FilePath::fromUrl(pair.source))))
                    left << pair;
            if (!left.isEmpty())
                m_dropZoneRecordRemover(left);
        }
        if (OperationSelectionReceiver *pane = paneOf(heldView.data())) {
            QList<QUrl> results;
            for (const MovedPair &pair : moved)
                results << pair.destination;
            pane->selectItemsAfterOperation(results);
        }
    });
}

void FileOperationManager::moveItemsDroppedOnColumnView(const QList<QUrl> &urls, const QUrl &destinationFolder,
                                                        QObject *columnDelegate)
{
    QPointer<QObject> delegate(columnDelegate);
    moveItems(urls, destinationFolder, [delegate](bool success, const QList<QUrl> &moved) {
        if (!success || !delegate)
            return;
        if (OperationSelectionReceiver *pane = paneOf(delegate.data()))
            pane->selectItemsAfterOperation(moved);
    });
}

// ---- Undo and redo ------------------------------------------------------------------------------

void FileOperationManager::undoMove(const QList<MovedPair> &items, std::function<void()> completion)
{
    runMoveStep(PendingItems<MovedPair>::known(items), std::move(completion), true);
}

void FileOperationManager::redoMove(const QList<MovedPair> &items, std::function<void()> completion)
{
    runMoveStep(PendingItems<MovedPair>::known(items), std::move(completion), false);
}

// Moves every item from destination back to source, never replacing anything, on the queue;
// the opposite step gets the items that moved.
//
// When the opposite step is registered: here, at once, before anything has moved. The undo
// manager calls this inside undo() (redo()), and only a registration made while it is there
// becomes the redo (undo) step: in the same group as the other steps of that undo, in the order
// the user undid things, and without clearing what can be redone. A registration when the work
// ends would come after undo() has returned: it would land on the undo list and clear the redo
// list, and two quick undos would be redone in the wrong order. So the step is registered now
// with items still to come (PendingItems): the run hands it the items it actually moved when it
// ends, and withdraws the step when it moved nothing, so an undo that moved nothing leaves
// nothing to redo. A step chosen before its items are known (Redo pressed while the undo still
// runs) registers its own opposite step at once in the same way and starts when they are known.
void FileOperationManager::runMoveStep(const Pending<MovedPair> &items, std::function<void()> completion, bool isUndo)
{
    if (!completion)
        completion = postDirectoryChanged;
    const auto handedOn = std::make_shared<PendingItems<MovedPair>>();
    QPointer<FileOperationManager> self(this);
    const UndoManager::ActionId opposite = m_undoManager.registerUndo(this, [self, handedOn, completion, isUndo] {
        if (self)
            self->runMoveStep(handedOn, completion, !isUndo);
    });
    m_undoManager.setActionName(L10n::text(QStringLiteral("prefs.pending.action.move")));
    const std::optional<QUuid> origin = currentOriginWindowID();
    const UndoRunLine::TurnPtr turn = m_undoRunLine.take();

    items->whenKnown([self, handedOn, opposite, completion, isUndo, origin, turn](const QList<MovedPair> &pairs) {
        if (!self)
            return;
        QueuedUndoRun<MovedPair>::Plan plan;
        plan.operationType = L10n::text(isUndo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo"));
        for (const MovedPair &pair : pairs)
            plan.recordURLs << pair.destination;
        // A folder a merge removed is made or removed, never moved: it has nothing to measure.
        plan.currentURL = [](const MovedPair &pair) { return pair.removedByMerge ? QUrl() : pair.destination; };
        plan.targetPath = [](const MovedPair &pair) { return pair.removedByMerge ? QByteArray() : pathOf(pair.source); };
        plan.perform = [isUndo](const MovedPair &pair, const DataCopier::CancelCheck &isCancelled, MovedPair *done) {
            bool sourceFolderKept = false;
            if (FileError error = moveBack(pair, isCancelled, &sourceFolderKept)) {
                if (!error.isCancelled())
                    Log::warning(QString(), (isUndo ? QStringLiteral("Undo move failed: ") : QStringLiteral("Redo move failed: "))
                               + error.description());
                return error;
            }
            // The merge's source folder goes along both ways: going back, the folders it removed
            // are made again below it; going forward, none is made (the target is not in it).
            *done = {pair.destination, pair.source, pair.mergedFolder, sourceFolderKept, pair.removedByMerge,
                     pair.trashRecord};
            Log::write(undoLog, (isUndo ? QStringLiteral("undoMove: moved %1 back to %2") : QStringLiteral("redoMove: moved %1 to %2"))
                                    .arg(fileName(pair.destination),
                                         FilePath::displayText(FilePath::lastComponent(parentPath(pair.source)))));
            return FileError();
        };
        const QString type = plan.operationType;
        plan.failureRow = [type](const MovedPair &pair, const QUuid &operationID, const FileError &error) {
            return FailedFileInfo{QUuid::createUuid(), operationID, pair.destination, pair.source, type,
                                  error.localizedDescription(), false, QDateTime::currentDateTime()};
        };
        plan.related = QueuedUndoRun<MovedPair>::relatedPlaces([](const MovedPair &pair) { return pair.destination; });
        plan.finish = [self, handedOn, opposite, completion, isUndo](const QList<MovedPair> &moved, bool cancelled,
                                                                   const FileOperationInfoPtr &record,
                                                                   const QList<OperationRelatedTarget> &related) {
            if (!self)
                return;
            UndoManager &undoManager = self->m_undoManager;
            if (moved.isEmpty()) {
                undoManager.withdraw(opposite);
            } else {
                SystemSound::play(QStringLiteral("Volume Mount"));
                Log::write(undoLog, (isUndo ? QStringLiteral("Registering redo for move: %1 items")
                                            : QStringLiteral("Registering undo for redo move: %1 items"))
                                        .arg(moved.size()));
                Log::write(undoLog, QStringLiteral("After %1 - canUndo: %2, canRedo: %3")
                                        .arg(isUndo ? QStringLiteral("undo") : QStringLiteral("redo"),
                                             QVariant(undoManager.canUndo()).toString(),
                                             QVariant(undoManager.canRedo()).toString()));
            }
            FileOperationProgressTracker::shared().completeOperation(record->id, moved.size(), cancelled,
                                                                      QDateTime::currentDateTime(), related);
            completion();
            handedOn->set(moved);
        };
        QueuedUndoRun<MovedPair>::start(*self, turn, origin, pairs, std::move(plan));
    });
}

// The undo of an operation that created items (new folder, copy, duplicate, alias): the items
// go to the Trash (or the undo stash), never away for good, so work done in them since is kept;
// and the redo brings them back, under the name of the operation undone.
void FileOperationManager::deleteCopiesForUndo(const QList<QUrl> &urls, std::function<void()> completion)
{
    QList<TrashedItem> items;
    for (const QUrl &url : urls)
        items.append(TrashedItem{url, {}, TrashStorageKind::systemTrash, {}});
    QString actionName = m_undoManager.runningActionName();
    if (actionName.isEmpty())
        actionName = L10n::text(QStringLiteral("menu.undo"));
    runMoveToTrashAgain(PendingItems<TrashedItem>::known(items), std::move(completion), actionName);
}
