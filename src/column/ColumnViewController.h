#pragma once

#include "browser/FileItem.h"
#include "browser/FolderListing.h"
#include "browser/LocationList.h"
#include "browser/SearchAttribute.h"
#include "browser/SearchScope.h"
#include "column/ColumnFolderListing.h"
#include "column/ColumnTableViewDelegate.h"
#include "fileops/OperationSelectionReceiver.h"
#include "panetabs/RuntimeColumnSnapshot.h"
#include "platform/Scheduler.h"
#include "tags/TagColor.h"
#include "views/FileItemCellServices.h"
#include "views/HeldKeys.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class BrowserViewModel;
class Clock;
class ColumnFolderWatchers;
class ColumnPreviewView;
class ColumnTableView;
class FileOperationProgressTracker;
class FileViewControllerDelegate;
class HorizontalScrollView;
class KeyHandlingTableView;
class QHBoxLayout;
struct Notification;

// What a column view runs on; tests replace the timers, the clock and the shared services.
struct ColumnViewEnvironment
{
    Scheduler *scheduler = nullptr; // null: the system scheduler
    const Clock *clock = nullptr;   // throttles; null: the steady clock
    FileItemCellSources cellServices;
};

// The column mode of a pane: its folder hierarchy laid out from left to right. Column 0 shows
// the pane's model's items; every further column lists the folder selected in the column to its
// left. Selecting a folder opens the next column, keys walk the hierarchy, the columns follow
// changes on disk, transfers and deletions while keeping their selections, and the pane can
// restore and read a path or a chain of selections.
//
// Folders are listed on a worker: a column is appended at once and filled when its listing
// arrives; a listing for a column that was trimmed or re-listed meanwhile is dropped. Whatever
// waits for a listing (a restore going one level deeper, Right into a new column, waiting for
// the columns to settle) goes on when it arrives; a newer restore ends an older one.
//
// The pane sets the model and itself as delegate before the view is loaded, calls
// rebuildFromCurrentDirectory() when its folder changes and reloadColumns() when its model
// publishes items. Main thread only.
class ColumnViewController : public QWidget, public ColumnTableViewDelegate, public OperationSelectionReceiver
{
    Q_OBJECT
public:
    using Environment = ColumnViewEnvironment;

    // The column state a pane tab keeps in memory (see RuntimeColumnSnapshot).
    using RuntimeColumnSnapshot = ::RuntimeColumnSnapshot;

    // A selected location and the folder that has the user's attention.
    struct FolderSelection
    {
        std::optional<QUrl> selectedURL;
        std::optional<QUrl> activeDirectory;
    };

    static constexpr int kActivationThrottleMs = 800;
    static constexpr int kActivationDelayMs = 200;
    static constexpr int kTransferThrottleMs = 1000;

    explicit ColumnViewController(QWidget *parent = nullptr, Environment environment = {});
    ~ColumnViewController() override;

    // The pane, held weakly: guard is the pane's object.
    void setDelegate(FileViewControllerDelegate *delegate, QObject *guard);
    FileViewControllerDelegate *delegate() const;
    void setViewModel(BrowserViewModel *model);
    BrowserViewModel *viewModel() const { return m_viewModel; }
    // Builds column 0 from the model, once (showing the view does it too).
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_isViewLoaded; }

    // The chain.
    const QList<ColumnTableView *> &columnViews() const { return m_columnViews; }
    const QList<FileItemList> &columnData() const { return m_columnData; }
    const QList<QUrl> &columnURLs() const { return m_columnURLs; }
    // The kept selection of each column, as URLs (made on each call).
    QList<QList<QUrl>> retainedSelectedURLsByColumn() const;
    HorizontalScrollView *scrollView() const { return m_scrollView; }
    QWidget *columnsStackView() const { return m_document; }
    FileItemCellServices &cellServices() { return m_cellServices; }
    ColumnPreviewView *previewView() const { return m_previewView; }

    void rebuildFromCurrentDirectory();
    void rebuildColumnViews(bool scrollToLeftEdge);
    ColumnTableView *appendColumn(const FileItemList &items, const QUrl &folder);
    void trimColumnsAfter(int columnIndex);
    void setRetainedSelection(const LocationList &selection, int columnIndex);
    void refreshColumnsLayout();
    void scrollColumnToVisible(QWidget *view);

    // Flags of the running operation (see the selection handler).
    bool isSelectingWithoutNavigation() const { return m_isSelectingWithoutNavigation; }
    void setSelectingWithoutNavigation(bool on) { m_isSelectingWithoutNavigation = on; }
    bool isRestoringSelections() const { return m_isRestoringSelections; }
    // While set, the columns' selection reports are muted (a pane tab's chain being restored);
    // clearing it tells the pane what the columns show and gives them the keys.
    void setSuppressTableSelectionDidChangeCallbacks(bool suppress);

    // Reloads.
    // Re-reads the columns keeping each one's selection: column 0 from the model's items (from
    // disk with rereadRoot), every other column from disk; onlyFolders limits it to the columns
    // listing those folders.
    void reloadColumns(bool rereadRoot = false, const std::optional<QList<QUrl>> &onlyFolders = std::nullopt);
    // The model read some of its items anew in place: column 0 takes them in place (changed rows,
    // or a new order that keeps the selection), nothing is listed and no other column changes.
    // Items that are not the entries column 0 shows are left to the listing that brings them.
    void refreshRootItems();
    // The deeper columns' folders, watched for changes other programs make there.
    const ColumnFolderWatchers &folderWatchers() const { return *m_folderWatchers; }
    // From the next turn on, every column takes what its folder holds now, the way a change there
    // reaches it: the first column the pane's items, the deeper ones a read of their folders;
    // rows come and go, selections stay where their items still are. For columns put back with
    // the rows they had when a pane tab was hidden.
    void readColumnsAgain();
    // Runs completion once every listing has arrived and every column's table has settled;
    // never during the call.
    void performAfterColumnsSettle(std::function<void()> completion);
    bool hasDeferredReloadWhileRenaming() const { return m_hasDeferredReloadWhileRenaming; }
    bool hasDeferredAppActiveReload() const { return m_hasDeferredAppActiveReload; }
    void handleDirectoryChanged(const Notification &notification);
    void handleCutStateChanged();
    void handleTransferStateChanged();
    void handleAppDidBecomeActive();
    void handleActivePaneURLChanged();

    // Selection chain and path restore.
    void restorePath(const QUrl &target);
    bool restoreSelectionChain(const QList<QUrl> &urls);
    QList<QUrl> selectedURLChain() const;
    QList<QUrl> effectiveSelectionChain() const;
    std::optional<FolderSelection> deepestSelection() const;
    FolderSelection currentFolderURL() const;

    // After file and archive operations; focus.
    void removeDeletedItems(const QList<QUrl> &urls);
    void clearSelectionForArchiveResult();
    void focusActiveColumn();
    ColumnTableView *focusedColumnWithSelection() const;
    bool makeTableFirstResponder(KeyHandlingTableView *table, bool retry);

    // Keys.
    bool handleEnterKey(ColumnTableView *column);
    bool moveFocusToPreviousColumn(ColumnTableView *column);
    bool moveFocusToNextColumn(ColumnTableView *column);
    void openSelectedFolderInNextColumn(const FileItemList &items, ColumnTableView *column);

    // Keys that wait for a column's rows (columnTableViewHoldsKey), in the order they came.
    qsizetype heldKeyCount() const { return m_heldKeys->size(); }

    // Selection from outside the columns (the pane). selectItems selects, in the one column that
    // holds most of the URLs (the leftmost on a tie), exactly their rows, tells the pane and
    // brings the columns right of it and the preview in line as a click would.
    void selectItems(const QList<QUrl> &urls, bool makeFirstResponder, bool animated);
    // selectItems, then (next turn) the chain is trimmed after the column that shows the URL as a
    // file, whose preview is shown.
    void selectItemAndTrimColumns(const QUrl &url, bool animated, bool focus);
    // selectItems with focus, then (next turn) the columns and the preview follow the selection
    // the deepest column holding a requested item really has.
    void selectItemsAndSyncColumns(const QList<QUrl> &urls, bool animated, bool focus);
    // The same for the places with these path keys.
    void selectItemsAndSyncColumns(const PathKeySet &keys, bool animated, bool focus);
    // Every row of the focused column (else the last column); no trimming, no preview change.
    void selectAllInFocusedColumn();

    // The preview column.
    void updatePreview();
    // updatePreview once no column has a table pass to come.
    void updatePreviewOnceColumnsShowTheirRows();
    void showPreviewForItem(const FileItemPtr &item);
    void showPreviewForItems(const FileItemList &items);
    void removePreview();
    int currentPreviewWidth() const { return m_currentPreviewWidth; }
    bool isInlinePreviewSuspendedByQuickLook() const { return m_isInlinePreviewSuspendedByQuickLook; }
    void setInlinePreviewSuspendedByQuickLook(bool suspended);
    // The selected rows of urls (else of the rightmost selection) in window coordinates.
    std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const;
    void refreshAfterTagChange();
    void toggleColorTagOnItems(TagColor color, bool wasOn, const QList<QUrl> &urls);
    void removeAllTagsFromItems(const QList<QUrl> &urls);

    // Inline rename.
    void beginInlineRename();
    void selectItemAndBeginRename(const QUrl &url);
    void reloadThenRenameNewItem(const QUrl &url);
    static constexpr int kRenameAfterSelectDelayMs = 100;

    // Runtime snapshots.
    std::optional<RuntimeColumnSnapshot> captureRuntimeSnapshot() const;
    bool restoreRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot);
    QList<LocationList> selectionsToRestore(const RuntimeColumnSnapshot &snapshot) const;
    void applyColumnSelections(const QList<LocationList> &selections, const QString &reason);
    void refreshPreviewAfterRuntimeRestore();
    // The pane's model takes the selection a runtime restore shows (the rightmost column's that
    // has one), as the program's; nothing is reported when it holds that selection already.
    void reportRuntimeRestoreSelection();
    // The end of a restore made with muted reports: the pane takes the selection the columns show
    // and the keys the view holds go to the deepest column that shows one.
    void takeUpMutedRestore();
    // A new view's first column selects what the pane's model holds selected in the root folder
    // (a selection made in the view the pane showed before), its preview following.
    void showModelSelection();

    // OperationSelectionReceiver: items a drop on a column produced, for the pane.
    void selectItemsAfterOperation(const QList<QUrl> &urls) override;

    // The folder a navigable folder item opens: an alias's target, else its own location.
    static QUrl openingURL(const FileItem &item);

    // ColumnTableViewDelegate
    void columnTableViewSelectionDidChange(ColumnTableView *column, const FileItemList &items, int columnIndex) override;
    void columnTableViewDidDoubleClickItem(const FileItemPtr &item) override;
    void columnTableViewDidClickEmptyArea(int columnIndex) override;
    bool columnTableViewHoldsKey(ColumnTableView *column, const QKeyEvent *event) override;
    bool columnTableViewHandleKeyDown(ColumnTableView *column, QKeyEvent *event) override;
    bool columnTableViewShouldBeginRenameOnClick(ColumnTableView *column) override;
    bool columnTableViewCanRename() const override;
    void columnTableViewDidEndInlineRename() override;
    void columnTableViewCommitRename(const FileItemPtr &item, const QString &newName) override;
    std::unique_ptr<QMenu> columnTableViewMenuForItems(const FileItemList &items, const QRect &anchor) override;
    void columnTableViewNeedsReload() override;
    void columnTableViewDidImportDroppedItems(const QList<QUrl> &urls) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A press on the strip or the preview where nothing takes the keys passes them on to a
    // column. The view itself takes none: a screen reader would announce it, an unnamed part of
    // the window, before the column.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // selectItems of the places with these path keys.
    void selectItemsWithKeys(const PathKeySet &keys, bool makeFirstResponder, bool animated);
    // A restore walking the chain one column at a time; it waits where a listing is in flight.
    struct ChainWalk
    {
        enum class Kind { path, chain };
        quint64 id = 0;
        Kind kind = Kind::path;
        QList<QUrl> urls; // path: the levels, target first; chain: one URL per column
        int column = 0;
        int remaining = 0;
        QPointer<ColumnTableView> waitingOn;
    };

    void registerObservers();
    ColumnTableView *makeColumnView(int index, const FileItemList &items, const std::optional<QUrl> &folder);
    void removeColumnView(ColumnTableView *column);
    bool holdsFocusInWindow() const;
    // Whether a selection the program makes may give a column the keys (or open an editor): only
    // in the pane the person works in.
    bool mayTakeKeys() const;
    // Once the new columns show, the keys the view held go to the column focusActiveColumn names.
    void focusActiveColumnOnceShown();
    // Whether a move of the keys the program makes into the view may happen now: not while an
    // open popup (or a menu bar in its keyboard mode) holds them. A move that must wait runs then
    // once they are free, after the pane has given its view the keys if it still acts.
    bool keysMayMoveNow(std::function<void()> then);
    // Whether a move that waited may still be made: the pane still acts and the window's keys are
    // in this view or nowhere (they went with the columns rebuilt meanwhile).
    bool keysStillBelongHere() const;
    // The window's keys leave the view for the open popup that holds them: a column Qt still
    // names as the focus widget would, when it hides, pass them along the window's chain.
    void leaveKeysToTheirHolder();
    // Opens the name editor of column's selected item, provided it is still the item with key.
    void beginRenameInColumn(ColumnTableView *column, const QByteArray &key);
    // The held keys wait for column's rows (or for the column to go).
    void deliverHeldKeysOnceShown(ColumnTableView *column);
    // Delivers the held keys in order to the column that holds the window's keys, until one
    // reaches a column whose rows are still being read; dropped when the keys left the columns.
    void deliverHeldKeys();
    // The held keys were given up (they waited too long, the person clicked, a popup opened): the
    // wait ends, and keys that come while the same listing runs (or the same folder entered is
    // awaited) act at once.
    void heldKeysGaveUp();
    // The folder the pane has entered while the first column does not show its rows yet (the
    // chain still shows the folder left, or was built anew before the folder had been read);
    // none once it shows them.
    std::optional<QUrl> awaitedFolder() const;
    // Whether a key that comes now waits for the folder entered: every key does until the first
    // column shows it, unless that wait was given up.
    bool keysWaitForEnteredFolder();
    // The first column has taken the pane's items: once they are the rows of the pane's folder,
    // keys that waited for them go to the column with the keys when its table shows them.
    void firstColumnTookPaneItems();
    // Follows the window's keys: the column that holds them, while one of this view's does.
    void noteKeysMovedTo(QWidget *holder);
    bool pressGivesKeysOnTheWay(const QWidget *pressed) const;
    void takeKeysAfterPress();
    bool isLive(const ColumnTableView *column) const;
    ColumnTableView *openFolderColumn(const QUrl &folder);
    FolderListing listingOf(const QUrl &folder, bool inPaneOrder) const;
    void startListing(ColumnTableView *column, const QUrl &folder, bool inPaneOrder,
                      std::function<void(const FileItemList &)> apply);
    std::unique_ptr<ColumnFolderWatchers> makeFolderWatchers();
    void followColumnFolders();
    FileItemList shownItemsOf(const QUrl &folder) const;
    void showFolderReadAgain(const FolderListing &listing, ColumnFolderListing::Result result);
    static FileItemList entriesReadAgain(const FileItemList &shown, const FileItemList &read);
    bool hasWorkInFlight() const;
    void onWorkMaybeFinished();
    bool keepsNextColumnFor(int columnIndex, const QUrl &folder) const;
    // rowsAreARead: the reload follows a read of the folders that found entries come or gone; the
    // pane hears of the rows it shows as of a read, so that what counts them counts the final ones.
    void reloadColumnsFiltered(bool rereadRoot, const std::optional<QSet<QByteArray>> &onlyFolders,
                               bool rowsAreARead = false);
    // The search whose results column 0 shows at the head of a chain cut back for them.
    struct ShownSearch
    {
        QString query;
        SearchScope scope = SearchScope::currentFolder;
        SearchAttribute attributes;
        bool operator==(const ShownSearch &) const = default;
    };
    std::optional<ShownSearch> modelSearch() const;
    // Whether the model's items that column 0 takes now are the first results of a search: the
    // chain still shows where the search began.
    bool takesNewSearchResults(bool readRoot) const;
    PathKeySet selectionToKeep(int columnIndex) const;
    void applyKeptSelection(ColumnTableView *column, const PathKeySet &keep);
    void checkPaneSelectionOnceSettled();
    void dropUnshownItemsFromPaneSelection();
    void dropUnshownItemsSoon();
    // The folder the column after columnIndex lists was gone from this column's rows (before) and
    // is listed again (after), made anew by another program: that column follows it again.
    void followNextFolderIfMadeAgain(int columnIndex, const FileItemList &before, const FileItemList &after);
    // Whether the column lists the folder row that the next column shows.
    bool leadsToNextColumn(int columnIndex) const;
    void scheduleAppActiveReload();
    void stepWalk();
    void resumeWalk(quint64 id);
    bool stepPathLevel(ChainWalk &walk, ColumnTableView *column);
    bool stepChainPosition(ChainWalk &walk, ColumnTableView *column);
    void sweepThumbnailRequests();
    ColumnPreviewView *makePreviewView();
    void showFreshPreviewOf(const FileItemPtr &item);
    FileOperationProgressTracker &tracker() const;

    Scheduler &m_scheduler;
    const Clock &m_clock;
    FileItemCellServices m_cellServices;
    FileOperationProgressTracker *m_tracker;
    FileViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    QPointer<BrowserViewModel> m_viewModel;
    HorizontalScrollView *m_scrollView = nullptr;
    QWidget *m_document = nullptr;
    QHBoxLayout *m_stack = nullptr;
    QList<ColumnTableView *> m_columnViews;
    QList<FileItemList> m_columnData;
    QList<QUrl> m_columnURLs;
    QList<LocationList> m_retainedSelectedURLsByColumn;
    ColumnPreviewView *m_previewView = nullptr;
    QPointer<ColumnTableView> m_columnHoldingKeys;
    QMetaObject::Connection m_focusChangeConnection;
    int m_currentPreviewWidth = 220;
    bool m_isInlinePreviewSuspendedByQuickLook = false;
    quint64 m_previewRefreshGeneration = 0;
    bool m_isViewLoaded = false;
    bool m_isSelectingWithoutNavigation = false;
    bool m_isRestoringSelections = false;
    bool m_paneSelectionCheckQueued = false;
    bool m_unshownItemsDropQueued = false;
    bool m_suppressActivationCallbacks = false;
    bool m_suppressSelectionDelegateCallbacks = false;
    bool m_suppressTableSelectionDidChangeCallbacks = false;
    bool m_needsScrollToLeftEdge = true;
    std::optional<ShownSearch> m_shownSearch;
    std::optional<QDateTime> m_lastTransferReloadTime;
    QSet<QByteArray> m_lastPresentationPaths;
    std::optional<Scheduler::TimerId> m_pendingAppActiveReload;
    bool m_hasDeferredAppActiveReload = false;
    std::optional<QDateTime> m_lastAppActiveReloadTime;
    bool m_hasDeferredReloadWhileRenaming = false;
    bool m_hasDeferredRootFileSystemReadWhileRenaming = false;
    std::optional<ChainWalk> m_walk;
    quint64 m_nextWalkId = 0;
    QList<std::function<void()>> m_settleWaiters;
    HeldKeys *m_heldKeys = nullptr;
    // The listing whose wait was given up: keys for its column no longer wait for it.
    QPointer<ColumnTableView> m_givenUpColumn;
    quint64 m_givenUpListing = 0;
    // Which wait for a column's rows the held keys are on; a delivery for an older one is stale.
    quint64 m_heldKeysWait = 0;
    QPointer<ColumnTableView> m_heldKeysColumn;
    bool m_isDeliveringHeldKey = false;
    // The first column was built for the pane's folder before the pane had read it: it shows the
    // rows of the folder left until the pane publishes the new ones.
    bool m_firstColumnAwaitsItems = false;
    // Keys wait for a folder entered only once the view has shown one: not while it starts.
    bool m_hasShownPaneFolder = false;
    // The folder entered whose wait was given up: keys no longer wait for it.
    std::optional<QUrl> m_givenUpFolder;
    bool m_thumbnailSweepQueued = false;
    QList<quint64> m_observerTokens;
    std::unique_ptr<ColumnFolderWatchers> m_folderWatchers;
};
