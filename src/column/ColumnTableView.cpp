#include "column/ColumnTableView.h"

#include "browser/FilePath.h"
#include "column/ColumnCellView.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableViewDelegate.h"
#include "column/KeyHandlingTableView.h"
#include "platform/MainQueue.h"
#include "views/FileViewContextMenu.h"

#include <QMenu>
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
}

ColumnTableView::~ColumnTableView()
{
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
}

void ColumnTableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(0, 4, std::max(0, width() - 1), std::max(0, height() - 8));
    m_borderView->setGeometry(width() - 1, 0, 1, height());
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

namespace {

// Whether path is already in standard form, so that it can serve as its own key (listed items
// are: the folder's standard path joined with a name).
bool isStandardPath(const QByteArray &path)
{
    if (!path.startsWith('/') || (path.size() > 1 && path.endsWith('/')))
        return false;
    return !path.contains("//") && !path.contains("/./") && !path.contains("/../") && !path.endsWith("/.")
           && !path.endsWith("/..");
}

} // namespace

QByteArray ColumnTableView::keyOf(const FileItem &item)
{
    return isStandardPath(item.path()) ? item.path() : FilePath::standardized(item.path());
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
        if (a[i] != b[i] && ColumnTableView::keyOf(*a[i]) != ColumnTableView::keyOf(*b[i]))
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

void ColumnTableView::updateItems(const FileItemList &items, const QList<QUrl> &selectURLs)
{
    if (sameLocations(items, m_items)) {
        m_preserveMatchingRowsForNextItemsUpdate = true;
        setItems(items);
        m_preserveMatchingRowsForNextItemsUpdate = false;
        return;
    }
    setSelectionURLsForNextReload(selectURLs);
    setItems(items);
}

// Selection

QList<int> ColumnTableView::selectedRows() const
{
    QList<int> rows;
    const int count = m_model->rowCount();
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedRows()) {
        if (index.row() < count)
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

FileItemList ColumnTableView::selectedItems() const
{
    FileItemList items;
    for (int row : selectedRows())
        items.append(m_model->itemAt(row));
    return items;
}

FileItemPtr ColumnTableView::validSelectedItem() const
{
    return m_model->itemAt(m_selectedRow);
}

QSet<QByteArray> ColumnTableView::keysAtSelectedRows() const
{
    QSet<QByteArray> keys;
    for (const FileItemPtr &item : selectedItems())
        keys.insert(keyOf(*item));
    return keys;
}

void ColumnTableView::selectRowsExclusively(const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_model->index(row);
        if (index.isValid())
            selection.merge(QItemSelection(index, index), QItemSelectionModel::Select);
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
    // The coming pass replaces the table's rows: it selects the item then.
    setSelectionURLsForNextReload({m_items.at(itemIndex)->url()});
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
    if (!m_isHandlingEmptyAreaClick && m_suppressSelectionDidChangeCount <= 0)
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
    if (m_suppressTableSelectionDidChangeCallbacks || m_isHandlingEmptyAreaClick || m_suppressSelectionDidChangeCount > 0)
        return;
    const FileItemList items = selectedItems();
    const QList<QByteArray> key = selectionKey(items);
    if (key == m_lastNotifiedSelectionKey)
        return;
    m_lastNotifiedSelectionKey = key;
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewSelectionDidChange(this, items, m_columnIndex);
}

void ColumnTableView::setSelectionURLsForNextReload(const QList<QUrl> &urls)
{
    QSet<QByteArray> keys;
    for (const QUrl &url : urls)
        keys.insert(keyOf(url));
    m_overrideSelectionForNextReload = keys;
    m_pendingSelectionForNextReload = keys;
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

void ColumnTableView::dropDeletedItemsFromSelection(const QSet<QByteArray> &deletedKeys)
{
    ++m_reportTicket;
    m_hasPendingReport = false;
    if (m_pendingSelectionForNextReload)
        m_pendingSelectionForNextReload->subtract(deletedKeys);
    if (m_overrideSelectionForNextReload)
        m_overrideSelectionForNextReload->subtract(deletedKeys);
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
}

void ColumnTableView::endSuppressSelectionDidChange(const QString &)
{
    // The muting lasts to the end of this turn, so the table's report of the caller's own
    // change is dropped too.
    MainQueue::async(this, [this] { m_suppressSelectionDidChangeCount = std::max(m_suppressSelectionDidChangeCount - 1, 0); });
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
        m_isTableReloadScheduled = false;
        performTableReload();
    });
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
}

void ColumnTableView::restoreSelection()
{
    const QSet<QByteArray> target = m_pendingSelectionForNextReload.value_or(QSet<QByteArray>());
    m_pendingSelectionForNextReload.reset();
    QList<int> rows;
    FileItemList items;
    if (!target.isEmpty()) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (target.contains(keyOf(*m_items[i]))) {
                rows.append(int(i));
                items.append(m_items[i]);
            }
        }
    }
    if (rows != selectedRows())
        selectRowsExclusively(rows);
    m_lastNotifiedSelectionKey = selectionKey(items);
}

void ColumnTableView::performAfterTableReloadSettles(std::function<void()> callback)
{
    if (isIdle()) {
        MainQueue::async(this, std::move(callback));
        return;
    }
    m_tableReloadSettledHandlers.append(std::move(callback));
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

void ColumnTableView::handleEmptyAreaClick()
{
    m_isHandlingEmptyAreaClick = true;
    m_tableView->selectionModel()->clearSelection();
    m_selectedRow = -1;
    m_isHandlingEmptyAreaClick = false;
    // A report of the empty selection already queued by the click finds nothing new.
    m_lastNotifiedSelectionKey.clear();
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
    const QModelIndex clicked = m_tableView->indexAt(viewportPos);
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
        m_isHandlingEmptyAreaClick = true;
        m_tableView->selectionModel()->clearSelection();
        m_selectedRow = -1;
        m_isHandlingEmptyAreaClick = false;
        m_lastNotifiedSelectionKey.clear();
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
    if (m_hasDeferredTableReloadWhileRenaming) {
        m_hasDeferredTableReloadWhileRenaming = false;
        scheduleTableReload();
    }
    if (ColumnTableViewDelegate *controller = delegate())
        controller->columnTableViewDidEndInlineRename();
}
