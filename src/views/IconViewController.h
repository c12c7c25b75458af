#pragma once

#include "browser/BrowserViewModel.h"
#include "browser/FileItem.h"
#include "browser/SpringLoadingController.h"
#include "fileops/OperationSelectionReceiver.h"
#include "platform/Scheduler.h"
#include "views/CollectionViewDropDelegate.h"
#include "views/FileItemCellServices.h"
#include "views/FileViewDropHandler.h"
#include "views/IconGridKeyDelegate.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class FileViewControllerDelegate;
class EnteredFolderKeys;
class IconGridView;
class IconItemModel;
class QItemSelection;
class QMenu;
class QMimeData;
class QVariantAnimation;
struct Notification;

// The icon view of one pane: the folder's items as a grid at the one global icon size, with
// coalesced reloads that keep the selection by URL, size changes by pinch, Ctrl+wheel and the
// setting, marquee and click handling, keys, the context menu, selection by URL, inline rename
// and the paused preview over a movie or sound file under the pointer. It reaches its pane only
// through FileViewControllerDelegate.
class IconViewController : public QWidget,
                           private IconGridKeyDelegate,
                           public CollectionViewDropDelegate,
                           public SpringLoadingDelegate,
                           public OperationSelectionReceiver
{
    Q_OBJECT
public:
    // The overlay that previews a media file over its icon.
    struct PreviewOverlay
    {
        QWidget *widget = nullptr;
        std::function<void(const QUrl &)> showPreview;
        std::function<void()> clearPreview;
    };
    struct Services
    {
        Scheduler *scheduler = nullptr; // none: the system scheduler
        FileItemCellSources cellSources; // null members: the shared instances
        // Makes the hover preview overlay as a child of parent; none: the inline Quick Look host.
        std::function<PreviewOverlay(QWidget *parent)> makePreviewOverlay;
        // Volumes of dragged items and destinations (null: the file system's).
        DragVolumes::Probe volumeProbe;
        // Whether a drop's drag started in one of our views (null: Qt's source of the drag).
        FileViewDropHandler::SourceTest dragSourceIsOwnView;
    };
    // How far from an item's centre a drag still targets it.
    static constexpr qreal kDropTargetReach = 60;

    static constexpr qreal kMinimumIconSize = 32;
    static constexpr qreal kMaximumIconSize = 384;
    static constexpr int kHoverPreviewDelayMs = 180;
    static constexpr int kRenameAfterCreationDelayMs = 100;
    static constexpr int kScrollAnimationMs = 180;

    explicit IconViewController(QWidget *parent = nullptr);
    IconViewController(Services services, QWidget *parent = nullptr);
    ~IconViewController() override;

    // The pane's model; the grid shows its items after the next reloadItems.
    void setViewModel(BrowserViewModel *model);
    BrowserViewModel *viewModel() const { return m_viewModel; }
    // The pane; lifetime is an object that dies with it (the view then stops calling it).
    void setDelegate(FileViewControllerDelegate *delegate, QObject *lifetime);

    IconGridView *gridView() const { return m_grid; }
    IconItemModel *itemModel() const { return m_model; }
    qreal iconDisplaySize() const { return m_iconDisplaySize; }

    // Sizes and reloads.
    void applyIconDisplaySize(qreal size);
    void scheduleReload();
    // Shows the model's items anew, keeping the selection. While a name is being edited in the
    // same folder, the reload waits until the editing ends.
    void reloadItems();
    // The model read some of its items anew in place: only those rows change, the editor stays.
    void refreshItems();
    bool hasReloadWaitingForRename() const { return m_hasDeferredReloadWhileRenaming; }
    const std::optional<QSet<QByteArray>> &selectionPathsForNextReload() const { return m_selectionPathsForNextReload; }
    // Standardised paths to select after the next reload instead of the current selection.
    void setSelectionURLsForNextReload(const QList<QUrl> &urls);

    // Selection operations of the pane.
    void selectItems(const QList<QUrl> &urls, bool focus, bool animated);
    void selectItem(const QUrl &url, bool animated, bool focus);
    void selectAllItems();
    void scrollItemToMiddle(int row, bool animated);
    // In window coordinates; none when no anchor was found.
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const;

    // Inline rename.
    void beginInlineRename();
    void cancelInlineRename();
    void selectItemAndBeginRename(const QUrl &url);
    bool isRenamePending() const { return m_pendingRename != 0; }
    bool isEditing() const;

    // Keys of the view (also reachable for tests).
    bool handleEnterKey();
    void moveSelectedItemsToTrash();

    // The context menu for a secondary click at a point of the grid's viewport.
    std::unique_ptr<QMenu> makeContextMenu(const QPoint &viewportPoint);

    // Hover preview.
    bool isMediaPreviewShowing() const;
    bool isMediaPreviewPending() const { return m_pendingPreview != 0; }
    std::optional<int> previewedRow() const;
    QWidget *mediaPreviewOverlay() const { return m_overlay.widget; }
    void requestMediaPreview(int row);
    void dismissMediaPreview();
    void scheduleMediaPreviewDismissal();
    bool mediaPreviewContainsPoint(const QPointF &contentPoint) const;

    // The items of the grid's selection, in row order; rows beyond the model's items are left out.
    FileItemList selectedFileItems() const;

    // Drags: what a drag of the selection carries (file URLs of the selected items that are not
    // still being written); none when nothing can be dragged.
    std::unique_ptr<QMimeData> makeDragData() const;
    // The visible item whose cell holds the content point, else the nearest one whose centre is
    // within reach.
    std::optional<int> dropTargetRow(const QPointF &contentPoint) const;
    void setDropTargetHighlight(std::optional<int> row);
    std::optional<int> highlightedDropTargetRow() const { return m_highlightedDropTargetRow; }
    const FileItemPtr &currentDropTargetFolder() const { return m_currentDropTargetFolder; }
    SpringLoadingController &springLoadingController() { return *m_springLoading; }

    // CollectionViewDropDelegate
    Qt::DropAction collectionViewDraggingUpdated(QDragMoveEvent *event) override;
    void collectionViewDraggingExited() override;
    bool collectionViewPerformDragOperation(QDropEvent *event) override;

    // SpringLoadingDelegate
    void springLoadingBlink(bool on) override;
    void springLoadingActivate(const FileItemPtr &folder) override;
    void springLoadingClear() override;

    // OperationSelectionReceiver: the results of a drop go to the pane.
    void selectItemsAfterOperation(const QList<QUrl> &urls) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct PreviewTarget
    {
        int row = -1;
        FileItemPtr file;
        bool operator==(const PreviewTarget &other) const { return row == other.row && file == other.file; }
    };

    // IconGridKeyDelegate
    bool gridKeyDown(QKeyEvent *event) override;
    bool gridMagnify(qreal magnification, const QPointF &point) override;
    void gridMouseDown(const QPointF &point) override;
    void gridClickOnSelectedItem() override;
    void gridClickedEmptySpace() override;
    void gridMarqueeSelectionChanged(const QSet<int> &rows) override;
    void gridDoubleClicked(int row) override;
    void gridStartDrag() override;
    void resetDropTarget();
    QUrl dropDestination() const;

    FileViewControllerDelegate *pane() const;
    // Whether a selection the program makes may give the grid the keys (or open an editor): only
    // in the pane the person works in.
    bool mayTakeKeys() const;
    // Opens the editor of the item the program made or renamed (path), if it is still the first
    // selected; while a popup holds the keys it waits for the popup to close.
    void beginRenameOfNewItem(const QByteArray &path);
    // Whether an editor that waited for a popup may still open: the pane still acts and the
    // window's keys are in this view or nowhere.
    bool keysStillBelongHere() const;
    void setupObservers();
    void handleCutStateChanged();
    void handleTransferStateChanged();
    void handleGlobalIconDisplaySizeChanged(const Notification &notification);
    void handleUserSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void reportSelection(const FileItemList &items);
    // The folder the pane entered whose rows the grid does not show yet (keys wait for them).
    std::optional<QUrl> awaitedFolder() const;
    void reselect(const QSet<QByteArray> &paths);
    // The first reload selects the model's selected items.
    void showModelSelection();
    // A newer listing of the folder shown in which entries only left or came: their cells go and
    // come in place. False when the listing needs a full reload.
    bool showListingChangesInPlace();
    FileItemList itemsAtRows(const QSet<int> &rows) const;
    QSet<QByteArray> selectedStandardizedPaths() const;
    std::optional<int> firstSelectedRow() const;
    void scheduleClickRename();
    void cancelPendingRename();
    void handleRenameCommitted(int row, const QString &text);
    void runReloadDeferredForRename();
    void showListingWaitingForRename();
    bool mustWaitForRename() const;
    bool previewTargetIsCurrent(const PreviewTarget &target) const;
    void showPreviewStage(const PreviewTarget &target, bool second);
    void scheduleMediaPreviewScrollCheck();
    void updateMediaPreviewFrame();
    QRect windowRectOfRow(int row) const;

    Scheduler &m_scheduler;
    IconGridView *m_grid = nullptr;
    IconItemModel *m_model = nullptr;
    QPointer<BrowserViewModel> m_viewModel;
    FileViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateLifetime;
    bool m_hasDelegateLifetime = false;

    qreal m_iconDisplaySize = 48;
    std::optional<QSet<QByteArray>> m_selectionPathsForNextReload;
    QSet<QByteArray> m_lastPresentationPaths;
    bool m_reloadScheduled = false;
    bool m_hasShownItems = false;
    // Cut or transfer state changed: the next reload draws every cell anew.
    bool m_mustReloadFully = false;
    bool m_muteSelectionReports = false;
    int m_pendingReselects = 0;
    // Counts the selections the person made: a reselect queued before the latest one is void.
    quint64 m_personSelections = 0;

    Scheduler::TimerId m_pendingRename = 0;
    QString m_renameOriginalName;
    QByteArray m_renamePath;
    // A reload that met a name being edited, and the folder and search state it was for.
    bool m_hasDeferredReloadWhileRenaming = false;
    QUrl m_shownFolder;
    bool m_shownSearchMode = false;
    EnteredFolderKeys *m_enteredFolderKeys = nullptr;

    PreviewOverlay m_overlay;
    std::optional<PreviewTarget> m_previewTarget;
    Scheduler::TimerId m_pendingPreview = 0;
    QPointer<QVariantAnimation> m_scrollAnimation;

    SpringLoadingController *m_springLoading = nullptr;
    FileViewDropHandler m_dropHandler;
    FileItemPtr m_currentDropTargetFolder;
    std::optional<int> m_highlightedDropTargetRow;
};
