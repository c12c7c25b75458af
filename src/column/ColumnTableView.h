#pragma once

#include "browser/FileItem.h"
#include "browser/SpringLoadingController.h"
#include "column/ColumnCellViewDelegate.h"
#include "platform/PathKeySet.h"
#include "platform/Scheduler.h"

#include <QByteArray>
#include <QItemSelection>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ColumnCellView;
class ColumnItemModel;
class ColumnTableViewDelegate;
class FileItemCellServices;
class FileOperationProgressTracker;
class KeyHandlingTableView;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QPropertyAnimation;
class ResizeHandleView;

// One column of the column view: the items of one folder as a one-column table, with a 1-point
// separator on its trailing edge. It runs three pieces of machinery the controller relies on:
// - table reloads, coalesced to at most one pass per main-queue turn (a request during a queued
//   or running pass costs exactly one more pass), put off while a row's name is edited, and
//   announced to waiting callers once nothing is queued or running;
// - the selection carried across every reload by location;
// - selection reports to the controller, coalesced to one per turn, sent only when the selected
//   set really changed, and muted while programmatic selection changes run (a report already
//   queued stays muted to the end of the turn the muting was lifted in; a change made after the
//   lift is reported); a report that a pass overtakes goes out after the pass;
//   a report of a change the person's key or click made is delivered as that input.
// The table shows the rows of the last reload pass; `items` may be newer until the next pass.
// Main thread only.
class ColumnTableView : public QWidget, public ColumnCellViewDelegate, public SpringLoadingDelegate
{
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 220;
    static constexpr int kMinimumWidth = 120;
    static constexpr int kMaximumWidth = 400;
    static constexpr int kRowHeight = 23;
    static constexpr int kMinimumClickRenameDelayMs = 150;
    static constexpr int kSecondReloadAfterMoveDragMs = 500;

    ColumnTableView(int columnIndex, FileItemCellServices &cellServices, QWidget *parent = nullptr);
    ~ColumnTableView() override;

    int columnIndex() const { return m_columnIndex; }
    const std::optional<QUrl> &directoryURL() const { return m_directoryURL; }
    void setDirectoryURL(const std::optional<QUrl> &url) { m_directoryURL = url; }

    // The controller, held weakly: guard is its object.
    void setDelegate(ColumnTableViewDelegate *delegate, QObject *guard);
    ColumnTableViewDelegate *delegate() const;

    // The column's items; every assignment runs the items observer (a reload, or a refresh of
    // the visible rows when the same locations come again through updateItems).
    const FileItemList &items() const { return m_items; }
    void setItems(const FileItemList &items);
    // New items; the items of these path keys (keyOf) are selected after the reload unless the
    // locations are unchanged.
    void updateItems(const FileItemList &items, PathKeySet selectKeys);
    // The same entries with some read anew (perhaps in a new order): the table's rows change in
    // place, keeping the selection, the scroll position and an open name editor; a pass still to
    // come shows them instead. False, with nothing changed, when they are not the column's entries.
    bool refreshItems(const FileItemList &items);

    KeyHandlingTableView *tableView() const { return m_tableView; }
    ColumnItemModel *itemModel() const { return m_model; }
    ColumnCellView *cellView() const { return m_cellView; }
    int currentWidth() const { return m_currentWidth; }
    // The column's width, kept within 120...400 (the drag of its handle sets it).
    void setCurrentWidth(int width);
    ResizeHandleView *resizeHandle() const { return m_resizeHandle; }
    // Timers of the click rename and of the reload after a drag; the system's by default.
    void setScheduler(Scheduler &scheduler);
    void setProgressTracker(FileOperationProgressTracker *tracker) { m_tracker = tracker; }

    // Selection, as the table shows it. The selected row is the last row added to the
    // selection (-1: none).
    int selectedRow() const { return m_selectedRow; }
    QList<int> selectedRows() const;
    FileItemList selectedItems() const;
    // What the table selects once the pass still to come has run, of the newest items; what it
    // selects now when no pass is to come.
    FileItemList selectionAfterPendingReload() const;
    // The first selected item in row order (null: none) and whether it is the only one, read
    // without listing a selection of thousands.
    struct SelectionHead
    {
        FileItemPtr first;
        bool isOnly = false;
    };
    SelectionHead selectionHead() const;
    // The item of the selected row, when that row is valid.
    FileItemPtr validSelectedItem() const;
    // Programmatic: exactly these rows (none: nothing) become the selection; the last one is
    // the selected row. Reported like a user's change unless the caller mutes reports.
    void selectRowsExclusively(const QList<int> &rows);
    // Selects the one item at index of `items`: at once when the table shows `items`, else
    // through the selection of the pending reload.
    void selectItemExclusively(int itemIndex);

    void setSelectionURLsForNextReload(const QList<QUrl> &urls);
    // The same by keys (keyOf) already made.
    void setSelectionKeysForNextReload(PathKeySet keys);
    // The selection the program has just made: the table's own coming report of it still goes
    // out (the controller follows it like any other), marked as the program's, so it does not
    // make the pane active. A selection the user makes before the report is the user's again.
    void markSelectionProgrammatic() { m_programmaticSelectionKey = selectionKey(selectedItems()); }
    // True while the report of such a selection is being delivered.
    bool isReportingProgrammaticSelection() const { return m_isReportingProgrammaticSelection; }
    // Drops the deleted locations (standardised path keys) from the selection and from the
    // selections waiting for the next reload, without a report.
    void dropDeletedItemsFromSelection(const PathKeySet &deletedKeys);

    // Runs callback once no reload is queued, running or wanted; never during the call.
    void performAfterTableReloadSettles(std::function<void()> callback);
    // The callbacks still waiting for this column's reloads; the column keeps none.
    QList<std::function<void()>> takeSettledHandlers() { return std::exchange(m_tableReloadSettledHandlers, {}); }
    void beginSuppressSelectionDidChange(const QString &reason);
    void endSuppressSelectionDidChange(const QString &reason);
    void scheduleTableReload();
    // A key must act on the rows the column is about to show, not on those a queued pass is
    // replacing: the queued pass runs now.
    void runScheduledTableReloadNow();
    // Keys that arrive together (a held key, a busy moment) reach the column before the queue
    // has run what the earlier one set going: each key must find the column as it would after
    // the queue drained. The queued pass, then the callbacks waiting for it to settle (Right's
    // selection of a new column's first row), then the queued report of the selection (which
    // opens the folder's column) run now, in that order, as the queue would have run them.
    void catchUpBeforeKey();

    bool isTableReloadScheduled() const { return m_isTableReloadScheduled; }
    bool isTableReloadInProgress() const { return m_isTableReloadInProgress; }
    bool needsTableReloadAfterCurrentPass() const { return m_needsTableReloadAfterCurrentPass; }
    bool hasDeferredTableReloadWhileRenaming() const { return m_hasDeferredTableReloadWhileRenaming; }
    // Any of the four reload flags.
    bool hasPendingTableReload() const;
    // No table pass is scheduled or running; a reload held back for a name edit does not count,
    // as it waits for the edit, not for a pass.
    bool isIdle() const;
    int suppressSelectionDidChangeCount() const { return m_suppressSelectionDidChangeCount; }
    const QList<QByteArray> &lastNotifiedSelectionKey() const { return m_lastNotifiedSelectionKey; }
    // Number of reload passes run (the table's rows were replaced).
    int reloadPassCount() const { return m_reloadPassCount; }

    bool suppressTableSelectionDidChangeCallbacks() const { return m_suppressTableSelectionDidChangeCallbacks; }
    void setSuppressTableSelectionDidChangeCallbacks(bool suppress) { m_suppressTableSelectionDidChangeCallbacks = suppress; }

    // Repaints the visible rows (tags, cut and transfer state) without a reload.
    void refreshVisibleColumnCells();
    void refreshVisibleCellTransferStates();
    // The rows on screen.
    QList<int> visibleRows() const;

    // The folder listing the controller started for this column: a new listing makes every
    // earlier one stale.
    quint64 beginListing() { m_isListing = true; return ++m_listingGeneration; }
    bool isListingCurrent(quint64 generation) const { return m_isListing && generation == m_listingGeneration; }
    void endListing() { m_isListing = false; }
    bool isListing() const { return m_isListing; }
    // Listings started for this column so far.
    quint64 listingGeneration() const { return m_listingGeneration; }
    // Runs fn once the column shows its contents: at once when no listing or reload is pending,
    // else after the listing has arrived and the table has settled. Dropped with the column.
    void performWhenContentsShown(std::function<void()> fn);
    // The listing arrived: callbacks waiting for it now wait for the table to settle.
    void contentsArrived();

    // Interaction.
    void handleSingleClick();
    void handleDoubleClick(int row);
    void handleEmptyAreaClick();
    void showContextMenu(const QPoint &viewportPos, const QPoint &globalPos);
    void menuNeedsUpdate(const QPoint &viewportPos);
    QMenu *contextMenu() const { return m_contextMenu; }
    void scrollToRow(int row, bool animated);
    QPropertyAnimation *scrollAnimation() const { return m_scrollAnimation; }

    // Inline rename. beginEditing opens the editor of a row's name now, unless nobody can take a
    // rename, the row has no item, a name is already edited, or an operation still writes the
    // item; true when the editor opened.
    bool beginEditing(int row);
    bool beginEditingSelectedRow() { return beginEditing(m_selectedRow); }
    // The click rename: the selected row's editor opens after the double-click interval (at
    // least 0.15 s), unless a double click, a drag, a selection change or a cancel comes first.
    void scheduleInlineRename();
    bool isInlineRenameScheduled() const { return m_pendingInlineRename.has_value(); }
    // Cancels the click rename and ends every edit of the column without commit.
    void cancelInlineRename();
    bool isEditingName() const { return m_editingItem != nullptr; }

    // Drag and drop. The folder a drop at row goes into (onRow: onto the row, else between
    // rows): a folder row or an alias to one gives that folder, a file row nothing, the space
    // between rows the column's folder.
    std::optional<QUrl> dropTarget(int row, bool onRow) const;
    // What the drag would do there; none refuses it. Updates the spring-loading hover.
    Qt::DropAction validateDrop(const QMimeData &data, Qt::KeyboardModifiers modifiers, int row, bool onRow);
    // The drop itself; false when refused.
    bool acceptDrop(const QMimeData &data, Qt::KeyboardModifiers modifiers, int row, bool onRow);
    // A drag that started in this column ended with action.
    void draggingSessionEnded(Qt::DropAction action);
    // The rows' locations for a drag of the selection (items still being written left out).
    std::unique_ptr<QMimeData> makeDragData() const;
    void willBeginDrag();
    void cancelSpringLoading();
    SpringLoadingController &springLoadingController() { return *m_springLoadingController; }
    int springLoadingRow() const { return m_springLoadingRow; }
    bool isSpringLoadBlinkOn() const { return m_isSpringLoadBlinkOn; }
    // Whether two locations lie on one volume (unreadable: yes).
    static bool isSameVolume(const QUrl &first, const QUrl &second);

    // SpringLoadingDelegate
    void springLoadingBlink(bool on) override;
    void springLoadingActivate(const FileItemPtr &folder) override;
    void springLoadingClear() override;

    // ColumnCellViewDelegate
    void columnCellViewDidBeginEditing(const FileItemPtr &item) override;
    void columnCellViewDidCommitRename(const FileItemPtr &item, const QString &newName) override;
    void columnCellViewDidEndEditing(const FileItemPtr &item) override;

    static QByteArray keyOf(const QUrl &url);
    static QByteArray keyOf(const FileItem &item);
    static QList<QByteArray> selectionKey(const FileItemList &items);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    void setupResizeHandle();
    void copyResolvedDropItems(const QList<QUrl> &resolved, const std::function<void()> &cleanup, const QUrl &target);
    void clearSpringLoadingRow();
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    // Empties the selection for a click on empty space, which tells the controller itself.
    void clearSelectionUnreported();
    void scheduleSelectionDidChangeReport();
    // The change the coming report tells of was made by the input being delivered, if any.
    void notePersonsInput();
    void runSelectionDidChangeReport(quint64 ticket);
    void prepareSelection(const FileItemList &previous);
    void performTableReload();
    void restoreSelection();
    // The rows of the items with these keys, in order.
    QList<int> rowsWithKeys(const PathKeySet &keys) const;
    // Whether the report with ticket is muted by the caller's change it would tell of.
    bool mutesReport(quint64 ticket) const;
    void runSettledHandlersIfIdle();
    PathKeySet keysAtSelectedRows() const;

    const int m_columnIndex;
    FileItemCellServices &m_cellServices;
    ColumnTableViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    std::optional<QUrl> m_directoryURL;
    bool m_preserveMatchingRowsForNextItemsUpdate = false;
    FileItemList m_items;
    KeyHandlingTableView *m_tableView = nullptr;
    ColumnItemModel *m_model = nullptr;
    ColumnCellView *m_cellView = nullptr;
    QWidget *m_borderView = nullptr;
    QMenu *m_contextMenu = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    int m_currentWidth = kDefaultWidth;
    int m_selectedRow = -1;
    bool m_isHandlingEmptyAreaClick = false;
    FileItemPtr m_editingItem;
    quint64 m_reportTicket = 0;
    // The newest report ticket when a muting of the caller's changes last ended: reports up to it
    // stay muted to the end of that turn.
    quint64 m_mutedReportTicket = 0;
    bool m_hasPendingReport = false;
    // A selection change whose report a table pass took over: reported once the pass has run.
    bool m_reportOwedAfterPass = false;
    // The person's input (UserInputMonitor) that made the change the coming report tells of;
    // 0: the program made it.
    quint64 m_reportInput = 0;
    QList<QByteArray> m_lastNotifiedSelectionKey;
    std::optional<QList<QByteArray>> m_programmaticSelectionKey;
    bool m_isReportingProgrammaticSelection = false;
    Scheduler *m_scheduler = &Scheduler::system();
    FileOperationProgressTracker *m_tracker = nullptr;
    ResizeHandleView *m_resizeHandle = nullptr;
    std::optional<Scheduler::TimerId> m_pendingInlineRename;
    SpringLoadingController *m_springLoadingController = nullptr;
    int m_springLoadingRow = -1;
    bool m_isSpringLoadBlinkOn = false;
    bool m_isTableReloadScheduled = false;
    bool m_isTableReloadInProgress = false;
    bool m_needsTableReloadAfterCurrentPass = false;
    bool m_suppressTableSelectionDidChangeCallbacks = false;
    std::optional<PathKeySet> m_pendingSelectionForNextReload;
    std::optional<PathKeySet> m_overrideSelectionForNextReload;
    int m_suppressSelectionDidChangeCount = 0;
    // Mutings whose caller has not ended them yet; the count above also holds those whose end
    // waits for the next turn.
    int m_openSuppressionCount = 0;
    QList<std::function<void()>> m_tableReloadSettledHandlers;
    bool m_hasDeferredTableReloadWhileRenaming = false;
    int m_reloadPassCount = 0;
    quint64 m_listingGeneration = 0;
    bool m_isListing = false;
    QList<std::function<void()>> m_afterListing;
};
