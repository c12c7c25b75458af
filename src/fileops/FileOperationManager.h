#pragma once

#include "fileops/ClipboardAccess.h"
#include "fileops/ConflictPrompter.h"
#include "fileops/NameConflicts.h"
#include "fileops/TransferJob.h"
#include "fileops/TransferTypes.h"
#include "fileops/TrashedItem.h"
#include "fileops/UndoRunLine.h"
#include "platform/UndoManager.h"
#include "progress/FailedFileInfo.h"
#include "progress/FileOperationInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class FileError;
template <typename Item>
class PendingItems;

// The one engine through which every window changes files: clipboard, copy and move (with
// their conflict questions, tracked progress and undo), and the undo history of the whole
// application.
//
// Threads: every public function is called on the main thread; transfers run on
// operationQueue() and report back through the main queue. The shared instance lives for the
// whole process.
class FileOperationManager : public QObject
{
    Q_OBJECT
public:
    using ConflictInfo = ::ConflictInfo;
    using ConflictResolution = ::ConflictResolution;
    enum class ClipboardOperation { copy, cut };

    static FileOperationManager &shared();

    // Owns its queue, undo manager and clipboard state; tests may make their own.
    explicit FileOperationManager(QObject *parent = nullptr);
    ~FileOperationManager() override;

    QThreadPool &operationQueue() { return m_operationQueue; }
    // Copies and moves whose names are still being looked for in their destination: they are
    // neither on operationQueue() nor tracked yet, and are queued a moment later.
    int transfersBeingChecked() const { return m_transfersBeingChecked; }
    UndoManager &undoManager() { return m_undoManager; }
    // Where undo and redo runs wait for the runs chosen before them (see QueuedUndoRun).
    UndoRunLine &undoRunLine() { return m_undoRunLine; }

    // Replaceable services: where conflict questions go, which clipboard is used, and which
    // window started the current action. The manager shares ownership of what it is given.
    void setConflictPrompter(std::shared_ptr<ConflictPrompter> prompter);
    // Once the quit has begun, every conflict question an operation would ask (a name taken at
    // the destination, a merge's clash of a folder and a file, a put back's taken name) is
    // answered Cancel at once and nothing is shown: the quit's bounded wait for the cancelled
    // operations runs the main queue, where a question's own event loop would hold the quit with
    // no window left. A copy or move still looking for its names then never starts. The quit sets
    // it for good; a test that quits puts the questions back.
    void setQuestionsAnsweredCancel(bool answered) { m_questionsAnsweredCancel = answered; }
    void setClipboard(std::shared_ptr<ClipboardAccess> clipboard);
    void setOriginWindowProvider(std::function<std::optional<QUuid>()> provider);
    // Removes the drop-zone records of items a drop moved out of the drop zone ({where it was,
    // where it is}) with one save. The shared drop zone sets it for its records when it is made
    // (a drop from the zone has asked it for the zone first); none: no records are kept.
    void setDropZoneRecordRemover(std::function<void(const QList<MovedPair> &moved)> remover);

    void configureUndoManager();
    void logUndoState() const;

    // Clipboard.
    QList<QUrl> clipboardURLs() const { return m_clipboardURLs; }
    ClipboardOperation clipboardOperation() const { return m_clipboardOperation; }
    // The path bytes of the items cut to the clipboard (none after a copy), made once for every
    // view that marks them: a cut of thousands is not decoded again by each view at each listing.
    // None when the clipboard holds no cut.
    std::shared_ptr<const QSet<QByteArray>> cutPaths() const;
    void copyToClipboard(const QList<QUrl> &urls);
    void cutToClipboard(const QList<QUrl> &urls);
    void pasteItems(const QUrl &destinationFolder, TransferCompletion completion);
    // Paste has something to paste: local files on the system clipboard, or the items this
    // manager copied or cut while the clipboard still holds them.
    bool hasItemsToPaste() const;
    void clearClipboardAfterCutPaste(const QList<QUrl> &cutItems, bool success, const QList<QUrl> &urls,
                                     const TransferCompletion &completion);

    // Transfers into one folder; each returns at once and completes on the main queue (a move
    // with nothing to move completes before it returns).
    void copyItems(const QList<QUrl> &sources, const QUrl &destinationFolder, TransferCompletion completion);
    void moveItems(const QList<QUrl> &urls, const QUrl &destinationFolder, TransferCompletion completion);
    // The same, completing with each result paired with the item it came from.
    void copyItemsReportingPairs(const QList<QUrl> &sources, const QUrl &destinationFolder,
                                 TransferPairsCompletion completion);
    void moveItemsReportingPairs(const QList<QUrl> &urls, const QUrl &destinationFolder,
                                 TransferPairsCompletion completion);
    // The moves of a drop on a list or icon view (view: the view whose parent is its pane, held
    // until the move ends) and on a column (columnDelegate: the column view's controller, held
    // weakly, whose parent is the pane).
    void moveItemsDroppedOnListView(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                                    const QList<QUrl> &dropZoneURLs, QObject *view);
    void moveItemsDroppedOnIconView(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                                    const QList<QUrl> &dropZoneURLs, QObject *view);
    void moveItemsDroppedOnColumnView(const QList<QUrl> &urls, const QUrl &destinationFolder, QObject *columnDelegate);

    // Undo and redo of moves. Each registers its opposite step before it returns, then moves the
    // items as a tracked, cancellable operation on operationQueue() and calls completion (by
    // default: post directoryChanged) on the main thread at its end.
    void undoMove(const QList<MovedPair> &items, std::function<void()> completion = {});
    void redoMove(const QList<MovedPair> &items, std::function<void()> completion = {});
    // Undo of operations that created items: puts them into the Trash (never deletes them).
    void deleteCopiesForUndo(const QList<QUrl> &urls, std::function<void()> completion);

    // Supporting operations.
    static QList<ConflictInfo> findConflicts(const QList<QUrl> &urls, const QUrl &destinationFolder);
    static QUrl uniqueDestinationURL(const QUrl &url);
    // Bytes of an item (a folder's contents summed), at least 1; links are not followed.
    static qint64 totalByteCount(const QUrl &url);
    ConflictPrompter::Answer promptConflictResolution(const ConflictInfo &conflict, int remainingCount);
    // A registered tracked operation of one step per URL, not cancellable.
    static FileOperationInfoPtr makeTrackedProgress(const QList<QUrl> &urls, const QString &operationType,
                                                    const std::optional<QUuid> &originWindowID = std::nullopt);
    static void unregisterDestinationOnMain(const QByteArray &path);

    std::optional<QUuid> currentOriginWindowID() const;

    // ---- Trash, permanent delete, new folder, rename, aliases, duplicate, retry ----
    using TrashedItem = ::TrashedItem;
    using TrashStorageKind = ::TrashStorageKind;
    // Called once on the main thread with the success flag and the item made, if any.
    using ItemCompletion = std::function<void(bool success, const std::optional<QUrl> &url)>;

    // Whether the volume holding a path (bytes) is local (none: cannot tell, counts as local);
    // the system's mount table by default.
    void setVolumeLocality(std::function<std::optional<bool>(const QByteArray &path)> locality);

    // Moves one item to the Trash of its volume; an item on a volume that is not local, or
    // that has no usable Trash, goes into the undo stash instead. Any thread. isCancelled stops
    // a move into the stash that copies across volumes (nothing partial is left).
    FileError trashItem(const QUrl &url, TrashedItem *trashed, const std::function<bool()> &isCancelled = {}) const;
    // The undo stash folder, created when missing. Any thread.
    static FileError undoStashDirectory(QString *path);
    // Moves an item into the undo stash: into a new folder of its own, or to stashURL exactly
    // (the place it held before). *stored: where it now is. Any thread.
    static FileError moveToUndoStash(const QUrl &url, const std::optional<QUrl> &stashURL, QUrl *stored,
                                     const std::function<bool()> &isCancelled = {},
                                     const DataCopier::DataArrived &dataArrived = {});
    // Called on the worker once a file's data has arrived in a move across volumes into or out
    // of the Trash or the undo stash, before the copy gets its name: where a test holds a copy
    // in flight. None by default.
    void setCopyDataArrived(DataCopier::DataArrived dataArrived) { m_copyDataArrived = std::move(dataArrived); }
    // Called on the main thread once a copy's or move's names were looked for in its destination
    // (on a worker), before it is queued or its conflicts are asked about: where a test takes a
    // name after the check. None by default.
    void setConflictsChecked(std::function<void()> checked) { m_conflictsChecked = std::move(checked); }
    // Called on the worker once an item of a permanent delete was found to lie in a Trash, just
    // before it is removed: where a test changes the folders on its way. None by default.
    void setPermanentDeleteChecked(std::function<void(const QByteArray &path)> checked)
    {
        m_permanentDeleteChecked = std::move(checked);
    }
    // The Delete command outside the Trash: a tracked worker; undo brings the items back. An item
    // that lies inside another listed item (by its path) goes with that item: it is left out of
    // the run, its record, its failures and its undo step, here and in a permanent delete.
    void moveItemsToTrash(const QList<QUrl> &urls, std::function<void(bool success)> completion);
    // Undo and redo of a move to the Trash; queued, tracked and cancellable like undoMove.
    void restoreFromTrash(const QList<TrashedItem> &items, std::function<void()> completion = {});
    void moveToTrashAgain(const QList<TrashedItem> &items, std::function<void()> completion = {});
    // Delete inside the Trash and Empty Trash: removes the items for good (and their Trash
    // records); an item inside another listed item goes with it. Cannot be undone.
    void deleteItemsPermanently(const QList<QUrl> &urls, std::function<void(bool success)> completion);

    // A new empty folder at url, or at the first free numbered name next to it.
    void createNewFolder(const QUrl &url, ItemCompletion completion);
    // Renames one item in its folder; with operationID, the caller's tracked operation owns it.
    // Synchronous: the completion has run when it returns.
    void renameItem(const QUrl &url, const QString &newName, const std::optional<QUuid> &operationID,
                    ItemCompletion completion);
    // name: the item's earlier name, in bytes.
    void undoRename(const QUrl &url, const QByteArray &name);
    // Aliases are absolute symbolic links to their source.
    void makeAliases(const QUrl &source, const QUrl &destinationFolder, ItemCompletion completion);
    void makeAliasesInFolder(const QList<QUrl> &sources, const QUrl &destinationFolder,
                             TransferCompletion completion);
    // A copy of one item next to it, named from "common.copyOfFormat".
    void duplicateItems(const QUrl &url, ItemCompletion completion);
    // Runs the transfer of one retryable failure row again, as an operation of its own.
    void retryFailedItems(const FailedFileInfo &failedItem, std::function<void(bool success)> completion);
    static bool isMoveOperationType(const QString &operationType);

private:
    // Tells every pane that folders changed (a post without an object: reload all).
    static void postDirectoryChanged();
    // Once another program has written the clipboard, the items copied or cut here are no
    // longer pasteable: they are forgotten, and a pending cut ends (cutStateChanged).
    void forgetItemsOnceClipboardTaken();

    friend class TransferJob;

    void startTransfer(TransferKind kind, const QList<QUrl> &items, const QUrl &destinationFolder,
                       std::optional<QUuid> origin, TransferPairsCompletion completion);
    void resolveConflicts(TransferKind kind, const QList<QUrl> &items, const QList<ConflictInfo> &conflicts,
                          const QUrl &destinationFolder, std::optional<QUuid> origin,
                          TransferPairsCompletion completion);
    void recordCancelledAtQuestion(TransferKind kind, const QList<QUrl> &items, const QUrl &destinationFolder,
                                   std::optional<QUuid> origin, const TransferPairsCompletion &completion);
    void queueTransfer(TransferKind kind, QList<TransferPlanEntry> plan, bool planned, const QUrl &destinationFolder,
                       std::optional<QUuid> origin, TransferPairsCompletion completion);
    void moveDropped(const QList<QUrl> &urls, const QUrl &destinationFolder, bool fromDropZone,
                     const QList<QUrl> &dropZoneURLs, QObject *view);
    template <typename Item>
    using Pending = std::shared_ptr<PendingItems<Item>>;
    void runMoveStep(const Pending<MovedPair> &items, std::function<void()> completion, bool isUndo);
    // actionName names both steps in the menu: the trashing they undo and redo, or the
    // operation whose created items they put away and bring back.
    void runRestoreFromTrash(const Pending<TrashedItem> &items, std::function<void()> completion,
                             const QString &actionName);
    void runMoveToTrashAgain(const Pending<TrashedItem> &items, std::function<void()> completion,
                             const QString &actionName);
    // "Undo" or "Redo", as the undo manager runs the step being started.
    QString undoStepType() const;
    // Ends the record of an undone or redone rename that was cancelled before it renamed,
    // withdrawing its opposite step.
    void endCancelledUndoRename(const FileOperationInfoPtr &record, UndoManager::ActionId opposite);

    // Called by the transfer workers (through the main queue where noted).
    ConflictResolution askFromWorker(const ConflictInfo &conflict);
    void finishTransfer(TransferKind kind, bool planned, const TransferJob::Outcome &outcome);

    QThreadPool m_operationQueue;
    UndoManager m_undoManager;
    UndoRunLine m_undoRunLine;
    QList<QUrl> m_clipboardURLs;
    ClipboardOperation m_clipboardOperation = ClipboardOperation::copy;
    mutable QList<QUrl> m_cutPathsSource; // the clipboard URLs m_cutPaths was made of
    mutable std::shared_ptr<const QSet<QByteArray>> m_cutPaths;
    std::shared_ptr<ClipboardAccess> m_clipboard;
    std::shared_ptr<ConflictPrompter> m_prompter;
    // Read by the workers that ask from a running merge.
    std::atomic_bool m_questionsAnsweredCancel = false;
    std::function<std::optional<QUuid>()> m_originWindowProvider;
    std::function<void(const QList<MovedPair> &)> m_dropZoneRecordRemover;
    std::function<std::optional<bool>(const QByteArray &)> m_volumeLocality;
    DataCopier::DataArrived m_copyDataArrived;
    std::function<void()> m_conflictsChecked;
    int m_transfersBeingChecked = 0;
    std::function<void(const QByteArray &path)> m_permanentDeleteChecked;
};
