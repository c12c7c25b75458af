#pragma once

#include "browser/FileItem.h"
#include "browser/SpringLoadingController.h"
#include "fileops/OperationSelectionReceiver.h"
#include "platform/Scheduler.h"
#include "views/FileViewDropHandler.h"
#include "views/FileItemCellServices.h"
#include "views/FileItemCellViewDelegate.h"
#include "views/KeyHandlingOutlineView.h"

#include <QItemSelection>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "browser/BrowserViewModel.h"
class FileItemCellDelegate;
class FileViewControllerDelegate;
class ListItemModel;
class QMenu;
class QMimeData;
class QPropertyAnimation;

// What a list view runs on; tests replace the timers and the sources of the cells.
class EnteredFolderKeys;

struct ListViewEnvironment
{
    Scheduler *scheduler = nullptr; // null: the system scheduler
    FileItemCellSources cellServices;
    // Volumes of dragged items and destinations (null: the file system's).
    DragVolumes::Probe volumeProbe;
    // Whether a drop's drag started in one of our views (null: Qt's source of the drag).
    FileViewDropHandler::SourceTest dragSourceIsOwnView;
};

// The list mode of a pane: the pane's items as an outline with columns, folders that open in
// place (remembered in the pane's model, so they outlive this view), sorting by a header click
// and a Location column in search mode. The pane sets the model and itself as delegate, and calls
// updateLocationColumn() and reloadItems() on every publication of the items; the view reports
// selection, activation, opening and renames back through the delegate. Main thread only.
class ListViewController : public QWidget,
                           public KeyHandlingOutlineViewDelegate,
                           public FileItemCellViewDelegate,
                           public SpringLoadingDelegate,
                           public OperationSelectionReceiver
{
    Q_OBJECT
public:
    using Environment = ListViewEnvironment;

    explicit ListViewController(QWidget *parent = nullptr, Environment environment = {});
    ~ListViewController() override;

    // The pane, held weakly: guard is the pane's object, whose death ends the calls.
    void setDelegate(FileViewControllerDelegate *delegate, QObject *guard);
    FileViewControllerDelegate *delegate() const;
    void setViewModel(BrowserViewModel *model);
    BrowserViewModel *viewModel() const { return m_viewModel; }

    KeyHandlingOutlineView *outlineView() const { return m_outlineView; }
    ListItemModel *itemModel() const { return m_model; }
    FileItemCellDelegate *cellDelegate() const { return m_cellDelegate; }
    FileItemCellServices &cellServices() { return m_cellServices; }
    QMenu *contextMenu() const { return m_contextMenu; }

    // Driven by the pane.
    void updateLocationColumn();
    // Shows the model's items again, keeping open folders and the selection (by URL). While a
    // name is being edited in the same folder, the reload waits until the editing ends.
    void reloadItems();
    // The model read some of its items anew in place: only those rows change; the selection,
    // open folders, scroll position and an open name editor stay.
    void refreshItems();
    bool hasReloadWaitingForRename() const { return m_hasDeferredReloadWhileRenaming; }
    // Repaints the rows on screen (cut, tag and transfer changes) without touching the outline.
    void refreshVisibleRows();
    void handleCutStateChanged();
    void handleTransferStateChanged();

    // Selection by URL.
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const;
    void scrollRowToMiddle(const QModelIndex &row, bool animated);
    bool trySelectItems(const QList<QUrl> &urls, bool animated, bool focus);
    void selectItems(const QList<QUrl> &urls, bool focus, bool animated);
    void selectAllItems();
    // The items of the selected rows in row order.
    FileItemList selectedFileItems() const;
    // The row the keys act on: the current row when selected, else the last selected one.
    QModelIndex selectedRow() const;
    // Every row in display order (open folders' children included).
    QModelIndexList allRows() const;
    QPropertyAnimation *scrollAnimation() const { return m_scrollAnimation; }

    // Inline rename.
    void beginInlineRename();
    void selectItemAndBeginRename(const QUrl &url);
    void cancelInlineRename();
    bool hasPendingClickRename() const { return m_pendingRename.has_value(); }

    // Keys.
    bool handleEnterKey();

    // Fills the context menu for a secondary click at pos (viewport coordinates).
    void menuNeedsUpdate(const QPoint &viewportPos);

    // KeyHandlingOutlineViewDelegate
    bool outlineViewKeyDown(QKeyEvent *event) override;
    void handleSingleClick() override;
    void handleDoubleClick(const QModelIndex &clicked) override;
    void scheduleClickRename() override;
    bool hasPane() const override { return delegate() != nullptr; }
    bool isPaneActive() const override;
    void showContextMenu(const QPoint &viewportPos, const QPoint &globalPos) override;

    void outlineViewStartDrag() override;
    void outlineViewDragUpdated(QDragMoveEvent *event, const QModelIndex &proposedItem, bool entered) override;
    void outlineViewDragEnded() override;
    void outlineViewDrop(QDropEvent *event, const QModelIndex &proposedItem) override;

    // FileItemCellViewDelegate
    void didCommitRename(const FileItemPtr &item, const QString &newName) override;

    // Drags: what a drag of the selection carries (file URLs of the selected items that are not
    // still being written); none when nothing can be dragged.
    std::unique_ptr<QMimeData> makeDragData() const;
    SpringLoadingController &springLoadingController() { return *m_springLoading; }
    QPersistentModelIndex springLoadingRow() const { return m_springLoadingRow; }
    void clearSpringLoadingRow();

    // SpringLoadingDelegate
    void springLoadingBlink(bool on) override;
    void springLoadingActivate(const FileItemPtr &folder) override;
    void springLoadingClear() override;

    // OperationSelectionReceiver: the results of a drop go to the pane.
    void selectItemsAfterOperation(const QList<QUrl> &urls) override;

private:
    void setupOutlineView();
    void setupColumns();
    void onSelectionChanged();
    void afterSelectionChange();
    // Whether a selection the program makes may give the list the keys (or open an editor): only
    // in the pane the person works in.
    bool mayTakeKeys() const;
    // Opens the editor of the item the program made or renamed (path), if it is still the one
    // selected; while a popup holds the keys it waits for the popup to close.
    void beginRenameOfNewItem(const QByteArray &path);
    // Whether an editor that waited for a popup may still open: the pane still acts and the
    // window's keys are in this view or nowhere.
    bool keysStillBelongHere() const;
    void reportSelection(const FileItemList &items);
    // The folder the pane entered whose rows the list does not show yet (keys wait for them).
    std::optional<QUrl> awaitedFolder() const;
    void onExpanded(const QModelIndex &index);
    void onCollapsed(const QModelIndex &index);
    void onChildItemsLoaded(const FileItemPtr &item);
    void restoreExpandedFolders(const QModelIndex &parent);
    void applyPendingReselection(const QModelIndex &parent);
    void finishReselectionIfDone();
    void restoreScrollValueOnceRowsAreBack();
    // The first reload selects the model's selected items.
    void showModelSelection();
    // A newer listing of the folder shown, with no folder open, in which entries only left or
    // came: their rows go and come in place. False when the listing needs a full reload.
    bool showListingChangesInPlace();
    qsizetype selectedRowCount() const;
    QModelIndexList selectedRowsInDisplayOrder() const;
    void scrollIntoViewOnceShown(const QModelIndex &row);
    bool hasOpenFolderBeingRead() const;
    // The pane's guard that keeps a selection the list makes itself from activating the pane.
    std::shared_ptr<void> programmaticSelection() const;
    void onHeaderClicked(int logicalIndex);
    void cancelPendingClickRename();
    bool mustWaitForRename() const;
    void runReloadDeferredForRename();
    void showListingWaitingForRename();
    void editName(const QModelIndex &row);
    void selectRowsMuted(const QItemSelection &selection, QItemSelectionModel::SelectionFlags flags);
    void selectSingleRow(const QModelIndex &row);
    bool isRowOnScreen(const QModelIndex &row) const;
    QModelIndexList visibleRows() const;
    void keepVisibleThumbnailRequests();
    void collectRows(const QModelIndex &parent, QModelIndexList &rows) const;
    QSet<QByteArray> expandedPaths() const;
    static QItemSelection selectionOf(const QModelIndexList &rows, int lastColumn);
    QUrl dropDestination(const QModelIndex &proposedItem) const;

    Scheduler &m_scheduler;
    FileItemCellServices m_cellServices;
    FileViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    QPointer<BrowserViewModel> m_viewModel;
    KeyHandlingOutlineView *m_outlineView = nullptr;
    ListItemModel *m_model = nullptr;
    FileItemCellDelegate *m_cellDelegate = nullptr;
    QMenu *m_contextMenu = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    std::optional<Scheduler::TimerId> m_pendingRename;
    QSet<QByteArray> m_lastPresentationPaths;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_muteSelectionReport = false;
    bool m_mustReloadFully = false;
    bool m_hasShownItems = false;
    // A reload that met a name being edited, and the folder and search state the list shows.
    bool m_hasDeferredReloadWhileRenaming = false;
    QUrl m_shownFolder;
    // Reselection after a reload that waits for the children of open folders.
    QSet<QByteArray> m_pendingReselect;
    // The scroll value a full reload of the same folder takes back once its open folders are read.
    std::optional<int> m_pendingScrollValue;
    bool m_reselectReportOwed = false;
    bool m_applyingReselection = false;
    bool m_thumbnailSweepQueued = false;
    SpringLoadingController *m_springLoading = nullptr;
    QPersistentModelIndex m_springLoadingRow;
    FileViewDropHandler m_dropHandler;
    EnteredFolderKeys *m_enteredFolderKeys = nullptr;
};
