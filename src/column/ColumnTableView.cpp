#include "column/ColumnTableView.h"

#include "platform/L10n.h"
#include "browser/RefreshedRows.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnCellView.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableViewDelegate.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "column/ResizeHandleView.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/DragVolumes.h"
#include "fileops/DraggingInfo.h"
#include "fileops/DropDecision.h"
#include "fileops/DropImportPasteboard.h"
#include "fileops/DropImportResolver.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/UserInputMonitor.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewDropHandler.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int kScrollAnimationMs = 180;

// The 1-point separator on the column's trailing edge.
class ColumnBorderView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
    }
};

} // namespace

ColumnTableView::ColumnTableView(int columnIndex, FileItemCellServices &cellServices, QWidget *parent)
    : QWidget(parent), m_columnIndex(columnIndex), m_cellServices(cellServices)
{
    setupViews();
    setupResizeHandle();
}

ColumnTableView::~ColumnTableView()
{
    if (m_pendingInlineRename)
        m_scheduler->cancel(*m_pendingInlineRename);
    // The table and its painter still paint while they go; they go before the members they use.
    disconnect(m_tableView->selectionModel(), nullptr, this, nullptr);
    delete m_tableView;
}

void ColumnTableView::setupViews()
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFixedWidth(kDefaultWidth);

    m_model = new ColumnItemModel(this);
    m_cellView = new ColumnCellView(m_cellServices, this);
    m_tableView = new KeyHandlingTableView(this);
    m_tableView->setAccessibleName(L10n::text(QStringLiteral("paneMode.column")));
    m_tableView->setColumnTableView(this);
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(m_cellView);
    m_tableView->setUniformItemSizes(true);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setTextElideMode(Qt::ElideMiddle);
    m_borderView = new ColumnBorderView(this);
    m_contextMenu = new QMenu(this);
    m_scrollAnimation = new QPropertyAnimation(m_tableView->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(kScrollAnimationMs);
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ColumnTableView::onSelectionChanged);
    m_cellView->setEditDelegate(this, this);
    connect(m_cellView, &ColumnCellView::editingCancelledByUser, this, [this] {
        // Escape gives the keys back to the column that was renaming: arrows and typed names go
        // on working without a click.
        m_tableView->setFocus(Qt::OtherFocusReason);
    });
    m_springLoadingController = new SpringLoadingController(Scheduler::system(), this);
    m_springLoadingController->setDelegate(this, this);
}

void ColumnTableView::setupResizeHandle()
{
    m_resizeHandle = new ResizeHandleView(this);
    QPointer<ColumnTableView> self(this);
    m_resizeHandle->setTarget({[self] { return self ? self->m_currentWidth : kDefaultWidth; },
                               [self](int width) {
                                   if (self)
                                       self->setCurrentWidth(width);
                               },
                               kMinimumWidth, kMaximumWidth});
    m_resizeHandle->placeAlongTrailingEdge();
}

void ColumnTableView::setScheduler(Scheduler &scheduler)
{
    m_scheduler = &scheduler;
    // Spring loading times its hover on the same clock.
    m_springLoadingController->cancel();
    delete m_springLoadingController;
    m_springLoadingController = new SpringLoadingController(scheduler, this);
    m_springLoadingController->setDelegate(this, this);
}

void ColumnTableView::setCurrentWidth(int width)
{
    m_currentWidth = std::clamp(width, kMinimumWidth, kMaximumWidth);
    setFixedWidth(m_currentWidth);
    // The strip follows the pointer at once.
    if (QWidget *strip = parentWidget())
        if (strip->layout())
            strip->layout()->activate();
}

void ColumnTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(0, 4, std::max(0, width() - 1), std::max(0, height() - 8));
    m_borderView->setGeometry(width() - 1, 0, 1, height());
    if (m_resizeHandle)
        m_resizeHandle->placeAlongTrailingEdge();
}

void ColumnTableView::setDelegate(ColumnTableViewDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

ColumnTableViewDelegate *ColumnTableView::delegate() const
{
    return m_delegateGuard ? m_delegate : nullptr;
}

// Identity

QByteArray ColumnTableView::keyOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QByteArray ColumnTableView::keyOf(const FileItem &item)
{
    return item.pathKey();
}

QList<QByteArray> ColumnTableView::selectionKey(const FileItemList &items)
{
    QList<QByteArray> key;
    key.reserve(items.size());
    for (const FileItemPtr &item : items)
        key.append(keyOf(*item));
    std::sort(key.begin(), key.end());
    return key;
}

namespace {

bool sameLocations(const FileItemList &a, const FileItemList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Equal paths are equal keys; only a path that differs needs its key made.
        if (a[i] != b[i] && a[i]->path() != b[i]->path()
            && ColumnTableView::keyOf(*a[i]) != ColumnTableView::keyOf(*b[i]))
            return false;
    }
    return true;
}

} // namespace

// Items

void ColumnTableView::setItems(const FileItemList &items)
{
    const FileItemList previous = m_items;
    m_items = items;
    if (m_preserveMatchingRowsForNextItemsUpdate && sameLocations(previous, m_items)) {
        // The table shows these locations already (unless a pass is still to come, which shows
        // the new items anyway): fresh attributes, same rows, same selection.
        if (!hasPendingTableReload() && sameLocations(m_model->items(), m_items))
            m_model->replaceInPlace(m_items);
        refreshVisibleColumnCells();
        return;
    }
    prepareSelection(previous);
    scheduleTableReload();
}

void ColumnTableView::updateItems(const FileItemList &items, PathKeySet selectKeys)
{
    if (sameLocations(items, m_items)) {
        m_preserveMatchingRowsForNextItemsUpdate = true;
        setItems(items);
        m_preserveMatchingRowsForNextItemsUpdate = false;
        return;
    }
    setSelectionKeysForNextReload(std::move(selectKeys));
    setItems(items);
}

bool ColumnTableView::refreshItems(const FileItemList &items)
{
    if (hasPendingTableReload()) {
        if (!RefreshedRows::between(m_items, items))
            return false;
        m_items = items;
        return true;
    }
    if (!sameLocations(m_model->items(), m_items))
        return false;
    const std::optional<RefreshedRows> change = RefreshedRows::between(m_model->items(), items);
    if (!change)
        return false;
    m_items = items;
    m_model->refreshItems(items, *change);
    if (change->isReordered() && m_selectedRow >= 0 && m_selectedRow < change->newRowOfOldRow().size())
        m_selectedRow = change->newRowOfOldRow()[m_selectedRow];
    return true;
}

// Selection

QList<int> ColumnTableView::selectedRows() const
{
    // Read from the selection's ranges: the selection model's own list of selected rows looks
    // each row up among all ranges, which thousands of selected rows pay for at every reload.
    // The table has one column, so a row in a range is a selected row.
    QList<int> rows;
    const int count = m_model->rowCount();
    const QItemSelection selection = m_tableView->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        if (range.parent().isValid())
            continue;
        for (int row = std::max(0, range.top()); row <= std::min(range.bottom(), count - 1); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

FileItemList ColumnTableView::selectedItems() const
{
    FileItemList items;
    for (int row : selectedRows())
        items.append(m_model->itemAt(row));
    return items;
}

FileItemList ColumnTableView::selectionAfterPendingReload() const
{
    if (!hasPendingTableReload())
        return selectedItems();
    FileItemList items;
    for (int row : rowsWithKeys(m_pendingSelectionForNextReload.value_or(PathKeySet())))
        items.append(m_items[row]);
    return items;
}

QList<int> ColumnTableView::rowsWithKeys(const PathKeySet &keys) const
{
    QList<int> rows;
    if (keys.isEmpty())
        return rows;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (keys.contains(keyOf(*m_items[i])))
            rows.append(int(i));
    }
    return rows;
}

ColumnTableView::SelectionHead ColumnTableView::selectionHead() const
{
    const int count = m_model->rowCount();
    int first = -1;
    int last = -1;
    for (const QItemSelectionRange &range : m_tableView->selectionModel()->selection()) {
        const int top = std::max(0, range.top());
        const int bottom = std::min(range.bottom(), count - 1);
        if (range.parent().isValid() || top > bottom)
            continue;
        first = first < 0 ? top : std::min(first, top);
        last = std::max(last, bottom);
    }
    if (first < 0)
        return {};
    return {m_model->itemAt(first), first == last};
}

FileItemPtr ColumnTableView::validSelectedItem() const
{
    return m_model->itemAt(m_selectedRow);
}

PathKeySet ColumnTableView::keysAtSelectedRows() const
{
    const FileItemList items = selectedItems();
    QList<QByteArray> keys;
    keys.reserve(items.size());
    for (const FileItemPtr &item : items)
        keys.append(keyOf(*item));
    return PathKeySet(std::move(keys));
}

void ColumnTableView::selectRowsExclusively(const QList<int> &rows)
{
    // One range per run of neighbouring rows: merging row by row compares each new row with
    // every range so far, which a whole large folder's rows make take minutes.
    QList<int> sorted;
    sorted.reserve(rows.size());
    const int count = m_model->rowCount();
    for (int row : rows) {
        if (row >= 0 && row < count)
            sorted.append(row);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QItemSelection selection;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        selection.append(QItemSelectionRange(m_model->index(sorted[i]), m_model->index(sorted[j])));
        i = j + 1;
    }
    QItemSelectionModel *model = m_tableView->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty() && m_model->index(rows.constLast()).isValid()) {
        model->setCurrentIndex(m_model->index(rows.constLast()), QItemSelectionModel::NoUpdate);
        m_selectedRow = rows.constLast();
    } else {
        m_selectedRow = -1;
    }
}

void ColumnTableView::selectItemExclusively(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return;
    if (!hasPendingTableReload() && sameLocations(m_model->items(), m_items)) {
        selectRowsExclusively({itemIndex});
        return;
    }
    // The coming pass replaces the table's rows: it selects the item then, and the selection is
    // reported after it, as it would have been now (a muted caller's stays unreported).
    setSelectionURLsForNextReload({m_items.at(itemIndex)->url()});
    if (!m_isHandlingEmptyAreaClick && m_openSuppressionCount <= 0) {
        m_reportOwedAfterPass = true;
        notePersonsInput();
    }
}

void ColumnTableView::notePersonsInput()
{
    if (const quint64 input = UserInputMonitor::shared().currentInput())
        m_reportInput = input;
}

void ColumnTableView::onSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    QItemSelectionModel *model = m_tableView->selectionModel();
    int newest = -1;
    if (!selected.isEmpty()) {
        const QModelIndex current = model->currentIndex();
        newest = current.isValid() && selected.contains(current) ? current.row() : selected.constLast().bottom();
    }
    if (newest >= 0) {
        m_selectedRow = newest;
    } else if (m_selectedRow >= 0 && !model->isRowSelected(m_selectedRow)) {
        const QList<int> rows = selectedRows();
        m_selectedRow = rows.isEmpty() ? -1 : rows.constLast();
    }
    cancelInlineRename();
    // Only the muted caller's own change goes unreported: a key or click handled after the caller
    // has returned, in the same turn, is the person's and is reported.
    if (m_isHandlingEmptyAreaClick || m_openSuppressionCount > 0)
        return;
    // A change made on the rows a pass is about to replace (a key, a click) is newer than what
    // the pass was told to select: the pass keeps it.
    if (hasPendingTableReload())
        setSelectionKeysForNextReload(keysAtSelectedRows());
    notePersonsInput();
    scheduleSelectionDidChangeReport();
}

void ColumnTableView::scheduleSelectionDidChangeReport()
{
    const quint64 ticket = ++m_reportTicket;
    m_hasPendingReport = true;
    MainQueue::async(this, [this, ticket] { runSelectionDidChangeReport(ticket); });
}

void ColumnTableView::runSelectionDidChangeReport(quint64 ticket)
{
    if (ticket != m_reportTicket || !m_hasPendingReport)
        return;
    m_hasPendingReport = false;
    const quint64 input = std::exchange(m_reportInput, 0);
    if (m_suppressTableSelectionDidChangeCallbacks || m_isHandlingEmptyAreaClick || mutesReport(ticket))
        return;
    const FileItemList items = selectedItems();
    const QList<QByteArray> key = selectionKey(items);
    const bool programmatic = m_programmaticSelectionKey == key;
    m_programmaticSelectionKey.reset();
    if (key == m_lastNotifiedSelectionKey)
        return;
    m_lastNotifiedSelectionKey = key;
    ColumnTableViewDelegate *controller = delegate();
    if (!controller)
        return;
    QPointer<ColumnTableView> self(this);
    m_isReportingProgrammaticSelection = programmatic;
    {
        // The person's key or click made this change a turn ago: the report is still that input,
        // so a pane tab's restore sees the person's doing in it, not a drift to undo. A change
        // the program made is its own also when a key runs its report early (catchUpBeforeKey):
        // it must not count as the person's choice.
        std::optional<UserInputMonitor::ProgramsOwn> programs;
        if (input == 0)
            programs.emplace();
        const UserInputMonitor::Resumption resumed(input);
        controller->columnTableViewSelectionDidChange(this, items, m_columnIndex);
    }
    if (self)
        m_isReportingProgrammaticSelection = false;
}

void ColumnTableView::setSelectionURLsForNextReload(const QList<QUrl> &urls)
{
    QList<QByteArray> keys;
    keys.reserve(urls.size());
    for (const QUrl &url : urls)
        keys.append(keyOf(url));
    setSelectionKeysForNextReload(PathKeySet(std::move(keys)));
}

void ColumnTableView::setSelectionKeysForNextReload(PathKeySet keys)
{
    m_overrideSelectionForNextReload = keys;
    m_pendingSelectionForNextReload = std::move(keys);
}

void ColumnTableView::prepareSelection(const FileItemList &)
{
    if (m_overrideSelectionForNextReload) {
        m_pendingSelectionForNextReload = std::move(m_overrideSelectionForNextReload);
        m_overrideSelectionForNextReload.reset();
        return;
    }
    // The rows the table shows are those of the last pass, which `previous` may already have
    // replaced: the selected locations are read from the table's own rows.
    m_pendingSelectionForNextReload = keysAtSelectedRows();
}

void ColumnTableView::dropDeletedItemsFromSelection(const PathKeySet &deletedKeys)
{
    ++m_reportTicket;
    m_hasPendingReport = false;
    if (!m_reportOwedAfterPass)
        m_reportInput = 0;
    for (std::optional<PathKeySet> *waiting : {&m_pendingSelectionForNextReload, &m_overrideSelectionForNextReload})
        if (*waiting)
            **waiting = (*waiting)->without(deletedKeys);
    const QList<int> rows = selectedRows();
    QList<int> kept;
    FileItemList keptItems;
    for (int row : rows) {
        const FileItemPtr item = m_model->itemAt(row);
        if (!deletedKeys.contains(keyOf(*item))) {
            kept.append(row);
            keptItems.append(item);
        }
    }
    if (kept != rows) {
        beginSuppressSelectionDidChange(QStringLiteral("deleted_items"));
        selectRowsExclusively(kept);
        endSuppressSelectionDidChange(QStringLiteral("deleted_items"));
    }
    m_lastNotifiedSelectionKey = selectionKey(keptItems);
}

void ColumnTableView::beginSuppressSelectionDidChange(const QString &)
{
    ++m_suppressSelectionDidChangeCount;
    ++m_openSuppressionCount;
}

void ColumnTableView::endSuppressSelectionDidChange(const QString &)
{
    m_openSuppressionCount = std::max(m_openSuppressionCount - 1, 0);
    // A report already queued before the caller's change still finds the muting to the end of
    // this turn, so it does not tell of the caller's change either.
    m_mutedReportTicket = m_reportTicket;
    MainQueue::async(this, [this] { m_suppressSelectionDidChangeCount = std::max(m_suppressSelectionDidChangeCount - 1, 0); });
}

bool ColumnTableView::mutesReport(quint64 ticket) const
{
    // A report queued after the muting ended is the person's own change (a key's, a click's), also
    // when a key runs it before this turn has ended (catchUpBeforeKey).
    return m_openSuppressionCount > 0 || (m_suppressSelectionDidChangeCount > 0 && ticket <= m_mutedReportTicket);
}

// Reloads

bool ColumnTableView::hasPendingTableReload() const
{
    return m_isTableReloadScheduled || m_isTableReloadInProgress || m_needsTableReloadAfterCurrentPass
           || m_hasDeferredTableReloadWhileRenaming;
}

bool ColumnTableView::isIdle() const
{
    return !m_isTableReloadScheduled && !m_isTableReloadInProgress && !m_needsTableReloadAfterCurrentPass;
}

void ColumnTableView::scheduleTableReload()
{
    if (!MainQueue::isMainThread()) {
        MainQueue::async(this, [this] { scheduleTableReload(); });
        return;
    }
    if (m_isTableReloadInProgress || m_isTableReloadScheduled) {
        m_needsTableReloadAfterCurrentPass = true;
        return;
    }
    m_isTableReloadScheduled = true;
    MainQueue::async(this, [this] {
        // A key may have run the pass already.
        if (std::exchange(m_isTableReloadScheduled, false))
            performTableReload();
    });
}

void ColumnTableView::runScheduledTableReloadNow()
{
    if (!m_isTableReloadScheduled || m_isTableReloadInProgress)
        return;
    m_isTableReloadScheduled = false;
    performTableReload();
}

void ColumnTableView::catchUpBeforeKey()
{
    QPointer<ColumnTableView> self(this);
    runScheduledTableReloadNow();
    runSettledHandlersIfIdle();
    if (self && m_hasPendingReport)
        runSelectionDidChangeReport(m_reportTicket);
}

void ColumnTableView::performTableReload()
{
    if (m_isTableReloadInProgress) {
        m_needsTableReloadAfterCurrentPass = true;
        return;
    }
    if (isEditingName()) {
        m_hasDeferredTableReloadWhileRenaming = true;
        return;
    }
    m_hasDeferredTableReloadWhileRenaming = false;
    m_isTableReloadInProgress = true;
    // A change not reported yet (a key's, a click's) is reported after the pass, of the rows the
    // pass leaves selected; the pass's own selection alone is never reported.
    m_reportOwedAfterPass = m_reportOwedAfterPass || m_hasPendingReport;
    if (!m_reportOwedAfterPass)
        m_reportInput = 0;
    ++m_reportTicket;
    m_hasPendingReport = false;
    beginSuppressSelectionDidChange(QStringLiteral("reload"));
    m_scrollAnimation->stop();
    m_model->resetItems(m_items);
    m_selectedRow = -1;
    restoreSelection();
    endSuppressSelectionDidChange(QStringLiteral("reload"));
    ++m_reloadPassCount;
    m_isTableReloadInProgress = false;
    if (m_needsTableReloadAfterCurrentPass) {
        m_needsTableReloadAfterCurrentPass = false;
        m_pendingSelectionForNextReload = keysAtSelectedRows();
        scheduleTableReload();
    } else {
        MainQueue::async(this, [this] { runSettledHandlersIfIdle(); });
    }
    // After the pass's muting has ended; a further pass takes the report over again.
    if (std::exchange(m_reportOwedAfterPass, false))
        scheduleSelectionDidChangeReport();
}

void ColumnTableView::restoreSelection()
{
    const PathKeySet target = std::move(m_pendingSelectionForNextReload).value_or(PathKeySet());
    m_pendingSelectionForNextReload.reset();
    const QList<int> rows = rowsWithKeys(target);
    FileItemList items;
    items.reserve(rows.size());
    for (int row : rows)
        items.append(m_items[row]);
    if (rows != selectedRows())
        selectRowsExclusively(rows);
    if (!m_reportOwedAfterPass)
        m_lastNotifiedSelectionKey = selectionKey(items);
}

void ColumnTableView::performAfterTableReloadSettles(std::function<void()> callback)
{
    // Kept with the column also when it is idle: a column removed before the next turn hands its
    // waiting callbacks to the controller, where a callback queued on the column would be
    // dropped with it, and whoever waits for every column to settle would wait for ever.
    m_tableReloadSettledHandlers.append(std::move(callback));
    if (isIdle())
        MainQueue::async(this, [this] { runSettledHandlersIfIdle(); });
}

void ColumnTableView::runSettledHandlersIfIdle()
{
    if (!isIdle())
        return;
    const QList<std::function<void()>> handlers = std::exchange(m_tableReloadSettledHandlers, {});
    for (const auto &handler : handlers)
        handler();
}

void ColumnTableView::performWhenContentsShown(std::function<void()> fn)
{
    if (m_isListing)
        m_afterListing.append(std::move(fn));
    else if (!isIdle())
        performAfterTableReloadSettles(std::move(fn));
    else
        fn();
}

void ColumnTableView::contentsArrived()
{
    const QList<std::function<void()>> waiting = std::exchange(m_afterListing, {});
    for (const auto &fn : waiting)
        performAfterTableReloadSettles(fn);
}

void ColumnTableView::refreshVisibleColumnCells()
{
    m_tableView->viewport()->update();
}

void ColumnTableView::refreshVisibleCellTransferStates()
{
    m_tableView->viewport()->update();
}

QList<int> ColumnTableView::visibleRows() const
{
    QList<int> rows;
    const QWidget *viewport = m_tableView->viewport();
    const QModelIndex first = m_tableView->indexAt(QPoint(1, 1));
    if (!first.isValid())
        return rows;
    const int count = m_model->rowCount();
    for (int row = first.row(); row < count; ++row) {
        const QRect rect = m_tableView->visualRect(m_model->index(row));
        if (rect.top() >= viewport->height())
            break;
        rows.append(row);
    }
    return rows;
}

// Interaction

void ColumnTableView::handleSingleClick()
{
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewSelectionDidChange(this, selectedItems(), m_columnIndex);
}

void ColumnTableView::handleDoubleClick(int row)
{
    cancelInlineRename();
    const FileItemPtr item = m_model->itemAt(row);
    if (!item)
        return;
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewDidDoubleClickItem(item);
}

void ColumnTableView::clearSelectionUnreported()
{
    m_isHandlingEmptyAreaClick = true;
    m_tableView->selectionModel()->clearSelection();
    m_selectedRow = -1;
    m_isHandlingEmptyAreaClick = false;
    // A report of the empty selection already queued by the click finds nothing new.
    m_lastNotifiedSelectionKey.clear();
    // A pass still to come would select again what the click has just emptied.
    if (hasPendingTableReload())
        setSelectionKeysForNextReload({});
}

void ColumnTableView::handleEmptyAreaClick()
{
    clearSelectionUnreported();
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewDidClickEmptyArea(m_columnIndex);
}

void ColumnTableView::showContextMenu(const QPoint &viewportPos, const QPoint &globalPos)
{
    menuNeedsUpdate(viewportPos);
    m_contextMenu->popup(globalPos);
}

void ColumnTableView::menuNeedsUpdate(const QPoint &viewportPos)
{
    m_contextMenu->clear();
    QWidget *viewport = m_tableView->viewport();
    auto rowAnchor = [this, viewport](int row) {
        const QRect rect = m_tableView->visualRect(m_model->index(row));
        return FileViewContextMenu::toWindow(*viewport, QRect(0, rect.top(), viewport->width(), rect.height()));
    };
    const QModelIndex clicked =
        FileViewContextMenu::namesPlace(*viewport, viewportPos) ? m_tableView->indexAt(viewportPos) : QModelIndex();
    FileItemList items;
    QRect anchor;
    if (clicked.isValid()) {
        if (!m_tableView->selectionModel()->isRowSelected(clicked.row()))
            selectRowsExclusively({clicked.row()});
        items = selectedItems();
        anchor = rowAnchor(clicked.row());
    } else {
        const QList<int> rows = selectedRows();
        anchor = rows.isEmpty() ? FileViewContextMenu::pointerAnchor(*viewport) : rowAnchor(rows.constFirst());
        // The menu is about no items, and the pane hears of an empty selection: the rows show
        // none selected either (without a second report).
        clearSelectionUnreported();
        if (ColumnTableViewDelegate *controller = delegate())
            controller->columnTableViewSelectionDidChange(this, {}, m_columnIndex);
    }
    if (ColumnTableViewDelegate *controller = delegate())
        FileViewContextMenu::fill(*m_contextMenu, controller->columnTableViewMenuForItems(items, anchor));
}

void ColumnTableView::scrollToRow(int row, bool animated)
{
    const QModelIndex index = m_model->index(row);
    if (row < 0 || !index.isValid())
        return;
    m_scrollAnimation->stop();
    const QRect rect = m_tableView->visualRect(index);
    if (!animated || rect.height() <= 0) {
        m_tableView->scrollTo(index, QAbstractItemView::EnsureVisible);
        return;
    }
    QScrollBar *bar = m_tableView->verticalScrollBar();
    const int current = bar->value();
    const double middle = rect.top() + rect.height() / 2.0 + current;
    const double visible = m_tableView->viewport()->height();
    const double document = bar->maximum() + visible;
    const double target = std::min(std::max(middle - visible * 0.5, 0.0), std::max(document - visible, 0.0));
    if (std::abs(target - current) <= 1.0) {
        m_tableView->scrollTo(index, QAbstractItemView::EnsureVisible);
        return;
    }
    m_scrollAnimation->setStartValue(current);
    m_scrollAnimation->setEndValue(int(std::lround(target)));
    m_scrollAnimation->start();
}

// Name editing

bool ColumnTableView::beginEditing(int row)
{
    const FileItemPtr item = m_model->itemAt(row);
    ColumnTableViewDelegate *controller = delegate();
    // Nobody to commit to (a package window): no editor at all.
    if (!item || !controller || !controller->columnTableViewCanRename() || isEditingName()
        || m_tableView->isEditingName())
        return false;
    // An item an operation still writes keeps its name.
    if (item->isInProgress())
        return false;
    FileOperationProgressTracker &tracker = m_tracker ? *m_tracker : FileOperationProgressTracker::shared();
    if (tracker.destinationFraction(item->path()))
        return false;
    const QModelIndex index = m_model->index(row);
    m_tableView->scrollTo(index, QAbstractItemView::EnsureVisible);
    m_tableView->edit(index);
    if (!isEditingName())
        return false;
    m_cellView->selectInitialRange();
    return true;
}

void ColumnTableView::scheduleInlineRename()
{
    if (m_pendingInlineRename)
        m_scheduler->cancel(*m_pendingInlineRename);
    const int delay = std::max(QApplication::doubleClickInterval(), kMinimumClickRenameDelayMs);
    QPointer<ColumnTableView> self(this);
    m_pendingInlineRename = m_scheduler->after(delay, this, [self] {
        if (!self)
            return;
        self->m_pendingInlineRename.reset();
        self->beginEditingSelectedRow();
    });
}

void ColumnTableView::cancelInlineRename()
{
    if (m_pendingInlineRename) {
        m_scheduler->cancel(*m_pendingInlineRename);
        m_pendingInlineRename.reset();
    }
    if (QLineEdit *editor = m_cellView->editor(); editor && m_tableView->isEditingName()) {
        const bool hadFocus = editor->hasFocus();
        m_tableView->endEditingWithoutCommit(editor);
        // An editor that had the keyboard hands it back to its table.
        if (hadFocus)
            m_tableView->setFocus(Qt::OtherFocusReason);
    }
}

void ColumnTableView::columnCellViewDidBeginEditing(const FileItemPtr &item)
{
    m_editingItem = item;
}

void ColumnTableView::columnCellViewDidCommitRename(const FileItemPtr &item, const QString &newName)
{
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewCommitRename(item, newName);
}

void ColumnTableView::columnCellViewDidEndEditing(const FileItemPtr &item)
{
    if (m_editingItem && item && m_editingItem->path() == item->path())
        m_editingItem.reset();
    // The row paints the item's real name again.
    m_tableView->viewport()->update();
    if (m_hasDeferredTableReloadWhileRenaming) {
        m_hasDeferredTableReloadWhileRenaming = false;
        scheduleTableReload();
    }
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewDidEndInlineRename();
}

// Drag and drop

std::optional<QUrl> ColumnTableView::dropTarget(int row, bool onRow) const
{
    if (onRow && row >= 0 && row < m_items.size()) {
        const FileItemPtr &item = m_items.at(row);
        if (!item->isNavigableFolder())
            return std::nullopt; // a file row is refused, not redirected to the column's folder
        return ColumnViewController::openingURL(*item);
    }
    return m_directoryURL;
}

namespace {

DropDecision::Input decisionInput(const QMimeData &data, const QList<QUrl> &existing, const QUrl &target,
                                  Qt::KeyboardModifiers modifiers)
{
    DropDecision::Input input;
    input.draggedFiles = existing;
    input.canImport = existing.isEmpty() && DropImportResolver::canResolve(data);
    input.destination = target;
    input.modifiers = modifiers;
    input.aliasAndDropZoneRules = true;
    return input;
}

// The volumes of one drag; every drag begins with a fresh read.
DragVolumes &dragVolumes()
{
    static DragVolumes volumes;
    return volumes;
}

QString pathText(const QUrl &url)
{
    return QFile::decodeName(FilePath::fromUrl(url));
}

} // namespace

Qt::DropAction ColumnTableView::validateDrop(const QMimeData &data, Qt::KeyboardModifiers modifiers, int row, bool onRow)
{
    const QList<QUrl> fileURLs = DropImportResolver::fileURLs(data);
    if (fileURLs.isEmpty() && !DropImportResolver::canResolve(data)) {
        m_springLoadingController->updateHoverFolder(nullptr, {});
        clearSpringLoadingRow();
        return Qt::IgnoreAction;
    }
    const std::optional<QUrl> target = dropTarget(row, onRow);
    if (!target) {
        m_springLoadingController->updateHoverFolder(nullptr, fileURLs);
        clearSpringLoadingRow();
        return Qt::IgnoreAction;
    }
    const bool fromFolderRow = onRow && row >= 0 && row < m_items.size();
    const FileItemPtr hovered = fromFolderRow ? m_items.at(row) : nullptr;
    if (m_springLoadingRow != (fromFolderRow ? row : -1))
        clearSpringLoadingRow();
    m_springLoadingRow = fromFolderRow ? row : -1;
    m_springLoadingController->updateHoverFolder(hovered, fileURLs);
    const QList<QUrl> existing = DropImportResolver::existingFileURLs(data);
    const DropDecision::Operation operation = DropDecision::decide(
        decisionInput(data, existing, *target, modifiers), dragVolumes(), DropZoneManager::shared().dropZoneFolderPath());
    return DropDecision::dropAction(operation);
}

bool ColumnTableView::acceptDrop(const QMimeData &data, Qt::KeyboardModifiers modifiers, int row, bool onRow)
{
    cancelSpringLoading();
    const std::optional<QUrl> target = dropTarget(row, onRow);
    if (!target)
        return false;
    const QList<QUrl> existing = DropImportResolver::existingFileURLs(data);
    // One decision: the same rule as the drag's feedback, over the whole drag.
    const DropDecision::Operation operation = DropDecision::decide(
        decisionInput(data, existing, *target, modifiers), dragVolumes(), DropZoneManager::shared().dropZoneFolderPath());
    if (operation == DropDecision::Operation::none)
        return false;
    if (existing.isEmpty()) {
        const QString targetText = pathText(*target);
        Log::plain(QStringLiteral("[DropDebug] ColumnView: resolve requested target=") + targetText);
        QPointer<ColumnTableView> self(this);
        const QUrl folder = *target;
        DropImportResolver::resolveURLs(data, &DraggingInfo::none(),
                                        [self, folder, targetText](const QList<QUrl> &resolved, bool,
                                                                   const DropImportResolver::Cleanup &cleanup) {
            Log::plain(QStringLiteral("[DropDebug] ColumnView: resolve callback count=") + QString::number(resolved.size())
                       + QStringLiteral(" target=") + targetText);
            if (resolved.isEmpty())
                return;
            if (self) {
                self->copyResolvedDropItems(resolved, cleanup, folder);
            } else {
                // The column went meanwhile: the files still land, nothing is selected.
                FileOperationManager::shared().copyItems(resolved, folder, [cleanup, resolved](bool success, const QList<QUrl> &copied) {
                    if (cleanup) {
                        if (success && copied.size() == resolved.size())
                            cleanup();
                        else
                            FileViewDropHandler::removeAtQuit(cleanup);
                    }
                });
            }
        });
        Log::plain(QStringLiteral("[DropDebug] ColumnView: resolve dispatched target=") + targetText);
        return true;
    }
    FileOperationManager &operations = FileOperationManager::shared();
    QPointer<ColumnTableView> self(this);
    auto completion = [self](bool success, const QList<QUrl> &urls) {
        if (!success || !self)
            return;
        if (ColumnTableViewDelegate *controller = self->delegate())
            controller->columnTableViewDidImportDroppedItems(urls);
    };
    switch (operation) {
    case DropDecision::Operation::alias:
        operations.makeAliasesInFolder(existing, *target, completion);
        break;
    case DropDecision::Operation::copy:
        operations.copyItems(existing, *target, completion);
        break;
    case DropDecision::Operation::move:
        // The controller passes the moved items on to its pane once (also none, when
        // everything already was in the folder).
        operations.moveItemsDroppedOnColumnView(existing, *target, m_delegateGuard.data());
        break;
    case DropDecision::Operation::none:
        break;
    }
    return true;
}

void ColumnTableView::copyResolvedDropItems(const QList<QUrl> &resolved, const std::function<void()> &cleanup,
                                            const QUrl &target)
{
    QPointer<ColumnTableView> self(this);
    const QString targetText = pathText(target);
    FileOperationManager::shared().copyItems(resolved, target, [self, cleanup, resolved, targetText](bool success,
                                                                                                  const QList<QUrl> &copied) {
        if (cleanup) {
            if (success && copied.size() == resolved.size())
                cleanup();
            else
                FileViewDropHandler::removeAtQuit(cleanup); // staged files never stay behind
        }
        Log::plain(QStringLiteral("[DropDebug] ColumnView: copy target=") + targetText + QStringLiteral(" success=")
                   + (success ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" count=")
                   + QString::number(resolved.size()));
        if (success && self) {
            if (ColumnTableViewDelegate *controller = self->delegate())
                controller->columnTableViewDidImportDroppedItems(copied);
        }
    });
}

std::unique_ptr<QMimeData> ColumnTableView::makeDragData() const
{
    return FileViewDropHandler::dragData(selectedItems());
}

void ColumnTableView::willBeginDrag()
{
    if (m_pendingInlineRename) {
        m_scheduler->cancel(*m_pendingInlineRename);
        m_pendingInlineRename.reset();
    }
    dragVolumes().reset();
}

void ColumnTableView::draggingSessionEnded(Qt::DropAction action)
{
    cancelSpringLoading();
    if (action != Qt::MoveAction && action != Qt::TargetMoveAction)
        return;
    // The items left this column: it shows so now, and once more when the move has settled.
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewNeedsReload();
    QPointer<ColumnTableView> self(this);
    m_scheduler->after(kSecondReloadAfterMoveDragMs, this, [self] {
        if (!self)
            return;
        if (ColumnTableViewDelegate *controller = self->delegate())
            controller->columnTableViewNeedsReload();
    });
}

bool ColumnTableView::isSameVolume(const QUrl &first, const QUrl &second)
{
    DragVolumes volumes;
    // An unreadable volume counts as another one, so a plain drop copies (never moves).
    return volumes.allOnVolumeOf({first}, second);
}

// Spring loading

void ColumnTableView::clearSpringLoadingRow()
{
    if (m_springLoadingRow >= 0)
        m_tableView->setBlink(-1, KeyHandlingTableView::BlinkState::none);
    m_springLoadingRow = -1;
    m_isSpringLoadBlinkOn = false;
}

void ColumnTableView::springLoadingBlink(bool on)
{
    if (m_springLoadingRow < 0)
        return;
    m_isSpringLoadBlinkOn = on;
    m_tableView->setBlink(m_springLoadingRow, on ? KeyHandlingTableView::BlinkState::blinkOn
                                                 : KeyHandlingTableView::BlinkState::blinkOff);
}

void ColumnTableView::springLoadingClear()
{
    clearSpringLoadingRow();
}

void ColumnTableView::springLoadingActivate(const FileItemPtr &folder)
{
    clearSpringLoadingRow();
    if (!folder)
        return;
    const QByteArray wanted = keyOf(*folder);
    const FileItemList &rows = m_model->items();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (keyOf(*rows[row]) == wanted) {
            // The ordinary selection report opens the folder's column.
            selectRowsExclusively({int(row)});
            return;
        }
    }
}

void ColumnTableView::cancelSpringLoading()
{
    m_springLoadingController->cancel();
    clearSpringLoadingRow();
}
