#include "views/ListViewController.h"

#include "platform/L10n.h"
#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "model/AppNotification.h"
#include "model/EnterKeyBehavior.h"
#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/FileItemCellDelegate.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewControllerDelegate.h"
#include "views/FocusSelectionLook.h"
#include "views/EnteredFolderKeys.h"
#include "views/FileViewKeyMap.h"
#include "views/FileViewIdentity.h"
#include "views/ListColumns.h"
#include "views/ListItemModel.h"

#include "fileops/DropImportPasteboard.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kMinimumClickRenameDelayMs = 150;
constexpr int kRenameAfterSelectDelayMs = 100;
constexpr int kScrollAnimationMs = 180;

// The chain of rows from the top level down to index: display order is the order of these.
QList<int> rowPath(QModelIndex index)
{
    QList<int> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

void sortInDisplayOrder(QModelIndexList &rows)
{
    QList<std::pair<QList<int>, QModelIndex>> keyed;
    keyed.reserve(rows.size());
    for (const QModelIndex &row : std::as_const(rows))
        keyed.append({rowPath(row), row});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    rows.clear();
    for (const auto &entry : std::as_const(keyed))
        rows.append(entry.second);
}

} // namespace

ListViewController::ListViewController(QWidget *parent, Environment environment)
    : QWidget(parent),
      m_scheduler(environment.scheduler ? *environment.scheduler : Scheduler::system()),
      m_cellServices(environment.cellServices),
      m_dropHandler(FileViewDropHandler::Flavor::list,
                    environment.volumeProbe ? environment.volumeProbe : DragVolumes::systemProbe(),
                    environment.dragSourceIsOwnView)
{
    m_springLoading = new SpringLoadingController(m_scheduler, this);
    m_springLoading->setDelegate(this, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setupOutlineView();
    m_enteredFolderKeys = new EnteredFolderKeys(m_scheduler, m_outlineView, [this] { return awaitedFolder(); }, this);
    layout->addWidget(m_outlineView);
    setupColumns();

    NotificationCenter::shared().addObserver(AppNotification::cutStateChanged, this,
                                             [this](const Notification &) { handleCutStateChanged(); });
    NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, this,
                                             [this](const Notification &) { handleTransferStateChanged(); });
    connect(&m_cellServices, &FileItemCellServices::rowNeedsRepaint, this, [this](const QPersistentModelIndex &row) {
        if (row.isValid())
            m_model->refreshRows({QModelIndex(row)});
    });
}

ListViewController::~ListViewController()
{
    // Told while this view is whole: the controller's clear reaches a live outline.
    m_springLoading->cancel();
    m_scheduler.cancel(m_pendingRename.value_or(0));
    // The tree and its editor still paint and lay out while they go, through the cell
    // services that are members here: they go first.
    disconnect(m_outlineView->selectionModel(), nullptr, this, nullptr);
    disconnect(m_outlineView, nullptr, this, nullptr);
    delete m_outlineView;
}

void ListViewController::setupOutlineView()
{
    m_outlineView = new KeyHandlingOutlineView(this);
    // A screen reader names each file view by what it shows, as the icon view is named.
    m_outlineView->setAccessibleName(L10n::text(QStringLiteral("paneMode.list")));
    m_model = new ListItemModel(this);
    m_cellDelegate = new FileItemCellDelegate(m_cellServices, this);
    m_cellDelegate->setEditDelegate(this, this);
    m_outlineView->setModel(m_model);
    m_outlineView->setItemDelegate(m_cellDelegate);
    m_outlineView->setKeyDelegate(this, this);
    m_outlineView->setUniformRowHeights(true);
    m_outlineView->setAlternatingRowColors(true);
    m_outlineView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setExpandsOnDoubleClick(false);
    m_outlineView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    m_outlineView->setAllColumnsShowFocus(true);
    m_outlineView->setIndentation(16);
    m_outlineView->setDragEnabled(true);
    m_outlineView->setAcceptDrops(true);
    m_outlineView->viewport()->setAcceptDrops(true);
    m_outlineView->setDragDropMode(QAbstractItemView::DragDrop);
    m_outlineView->setDropIndicatorShown(true);
    m_contextMenu = new QMenu(this);

    m_scrollAnimation = new QPropertyAnimation(m_outlineView->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(kScrollAnimationMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListViewController::onSelectionChanged);
    connect(m_outlineView, &QTreeView::expanded, this, &ListViewController::onExpanded);
    connect(m_outlineView, &QTreeView::collapsed, this, &ListViewController::onCollapsed);
    connect(m_outlineView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_thumbnailSweepQueued)
            return;
        m_thumbnailSweepQueued = true;
        QMetaObject::invokeMethod(this, &ListViewController::keepVisibleThumbnailRequests, Qt::QueuedConnection);
    });
    connect(m_outlineView, &KeyHandlingOutlineView::nameEditingEnded, this,
            &ListViewController::runReloadDeferredForRename);
    connect(m_cellDelegate, &FileItemCellDelegate::editingCancelledByUser, this, [this] {
        // Escape gives the keys back to the list that was renaming: arrows, Ctrl+Down and typed
        // names go on working without a click.
        m_outlineView->setFocus(Qt::OtherFocusReason);
    });
}

void ListViewController::setupColumns()
{
    QHeaderView *header = m_outlineView->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(ListColumn::of(ListColumn::size).minimumWidth);
    for (int id = 0; id < ListColumn::kFixedCount; ++id)
        header->resizeSection(id, ListColumn::of(ListColumn::Id(id)).width);
    connect(header, &QHeaderView::sectionClicked, this, &ListViewController::onHeaderClicked);
    connect(header, &QHeaderView::sectionResized, this, [header](int logical, int, int size) {
        if (logical > ListColumn::location)
            return;
        const int minimum = ListColumn::of(ListColumn::Id(logical)).minimumWidth;
        if (size < minimum)
            header->resizeSection(logical, minimum);
    });
}

void ListViewController::setDelegate(FileViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

FileViewControllerDelegate *ListViewController::delegate() const
{
    return m_delegateGuard ? m_delegate : nullptr;
}

void ListViewController::setViewModel(BrowserViewModel *model)
{
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = model;
    if (model)
        connect(model, &BrowserViewModel::childItemsLoaded, this, &ListViewController::onChildItemsLoaded);
}

// Columns

void ListViewController::updateLocationColumn()
{
    const bool wanted = m_viewModel && m_viewModel->isSearchMode();
    if (wanted == m_model->isLocationColumnShown())
        return;
    // A row counts as selected only with every column selected: a column that comes would leave
    // the selected rows selected in part, and the reload that follows would find nothing to
    // keep, nor tell the pane. They are selected whole again, without a report.
    QList<QPersistentModelIndex> selected;
    for (const QModelIndex &row : m_outlineView->selectionModel()->selectedRows(0))
        selected.append(row);
    m_model->setLocationColumnShown(wanted);
    if (!selected.isEmpty()) {
        QModelIndexList rows;
        for (const QPersistentModelIndex &row : std::as_const(selected))
            rows.append(row);
        selectRowsMuted(selectionOf(rows, m_model->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
    }
    if (!wanted)
        return;
    QHeaderView *header = m_outlineView->header();
    const ListColumn &location = ListColumn::of(ListColumn::location);
    header->resizeSection(ListColumn::location, location.width);
    // Second from the left, whatever the user has put first.
    header->moveSection(header->visualIndex(ListColumn::location), 1);
}

void ListViewController::onHeaderClicked(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex > ListColumn::location)
        return;
    const std::optional<SortDescriptor> &prototype = ListColumn::of(ListColumn::Id(logicalIndex)).sortPrototype;
    QHeaderView *header = m_outlineView->header();
    if (!prototype) {
        // Not sortable: keep the indicator where it was.
        if (m_sortColumn >= 0)
            header->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    m_sortAscending = m_sortColumn == logicalIndex ? !m_sortAscending : prototype->ascending;
    m_sortColumn = logicalIndex;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(logicalIndex, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (m_viewModel)
        m_viewModel->applySortDescriptor(SortDescriptor{prototype->key, m_sortAscending});
    reloadItems();
}

// Reloading

QSet<QByteArray> ListViewController::expandedPaths() const
{
    QSet<QByteArray> paths;
    if (!m_viewModel)
        return paths;
    for (const QUrl &url : m_viewModel->expandedFolders())
        paths.insert(FileViewIdentity::plainKey(url));
    return paths;
}

void ListViewController::collectRows(const QModelIndex &parent, QModelIndexList &rows) const
{
    const int count = m_model->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        rows.append(index);
        if (m_model->isOpen(index))
            collectRows(index, rows);
    }
}

QModelIndexList ListViewController::allRows() const
{
    QModelIndexList rows;
    rows.reserve(m_model->rowCount());
    collectRows({}, rows);
    return rows;
}

QItemSelection ListViewController::selectionOf(const QModelIndexList &rows, int lastColumn)
{
    // One range per run of neighbouring siblings, so selecting thousands of rows is one call.
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1].parent() == rows[i].parent() && rows[j + 1].row() == rows[j].row() + 1)
            ++j;
        selection.append(QItemSelectionRange(rows[i].siblingAtColumn(0), rows[j].siblingAtColumn(lastColumn)));
        i = j + 1;
    }
    return selection;
}

void ListViewController::selectRowsMuted(const QItemSelection &selection, QItemSelectionModel::SelectionFlags flags)
{
    const bool wasMuted = m_muteSelectionReport;
    m_muteSelectionReport = true;
    m_outlineView->selectionModel()->select(selection, flags | QItemSelectionModel::Rows);
    m_muteSelectionReport = wasMuted;
}

std::shared_ptr<void> ListViewController::programmaticSelection() const
{
    FileViewControllerDelegate *pane = delegate();
    return pane ? pane->programmaticSelection() : nullptr;
}

// A rename being typed is never thrown away by a listing of the same folder: the listing is
// shown once the editing ends (committed or not). Another folder, or search results, end it.
bool ListViewController::mustWaitForRename() const
{
    if (!m_outlineView->isEditingName() || !m_viewModel)
        return false;
    return m_viewModel->isSearchMode() == m_model->isSearchMode()
           && FilePath::standardizedUrl(m_viewModel->currentURL()) == m_shownFolder;
}

void ListViewController::runReloadDeferredForRename()
{
    if (!m_hasDeferredReloadWhileRenaming)
        return;
    QPointer<ListViewController> self(this);
    MainQueue::async(this, [self] {
        if (self && self->m_hasDeferredReloadWhileRenaming && !self->m_outlineView->isEditingName()) {
            self->updateLocationColumn();
            self->reloadItems();
        }
    });
}

// The program selects items it made or renamed itself, which only a listing that waits for a
// rename shows: the name being edited gives way (without commit, as it does to the window's
// commands) and that listing is shown first.
void ListViewController::showListingWaitingForRename()
{
    if (!m_hasDeferredReloadWhileRenaming)
        return;
    cancelInlineRename();
    updateLocationColumn();
    reloadItems();
}

void ListViewController::refreshItems()
{
    if (m_viewModel && !m_hasDeferredReloadWhileRenaming && m_model->isSearchMode() == m_viewModel->isSearchMode()
        && m_model->refreshItems(m_viewModel->items())) {
        keepVisibleThumbnailRequests();
        return;
    }
    updateLocationColumn();
    reloadItems();
}

void ListViewController::reloadItems()
{
    const auto shown = qScopeGuard([this] { m_enteredFolderKeys->rowsShown(); });
    if (mustWaitForRename()) {
        m_hasDeferredReloadWhileRenaming = true;
        return;
    }
    m_hasDeferredReloadWhileRenaming = false;
    if (showListingChangesInPlace())
        return;
    const QUrl folderBefore = m_shownFolder;
    if (m_viewModel)
        m_shownFolder = FilePath::standardizedUrl(m_viewModel->currentURL());
    // Keeping the selection across a reload is the list's own doing: the pane hears of it but
    // does not become active (a pane whose folder changed in the background must not take the
    // commands away from the pane the user works in).
    const std::shared_ptr<void> programmatic = programmaticSelection();
    // A new list starts from the selection the pane's model holds (made in the view the pane
    // showed before); every later reload keeps the list's own.
    const bool firstShow = !std::exchange(m_hasShownItems, true);
    QSet<QByteArray> wanted;
    if (!firstShow) {
        for (const FileItemPtr &item : selectedFileItems())
            wanted.insert(item->path());
    }
    const bool hadSelection = !wanted.isEmpty();
    // The same folder listed anew (another program changed it) keeps its place: the model's
    // reset puts the list back at the top.
    m_pendingScrollValue.reset();
    if (!firstShow && m_shownFolder == folderBefore)
        m_pendingScrollValue = m_outlineView->verticalScrollBar()->value();

    m_model->setSearchMode(m_viewModel && m_viewModel->isSearchMode());
    m_model->setItems(m_viewModel ? m_viewModel->items() : FileItemList());
    m_pendingReselect = wanted;
    m_reselectReportOwed = false;
    if (m_viewModel)
        restoreExpandedFolders({});

    if (firstShow) {
        showModelSelection();
        finishReselectionIfDone();
        keepVisibleThumbnailRequests();
        return;
    }
    QModelIndexList marked;
    // Nothing to select again: a large folder's rows are not walked for nothing.
    for (const QModelIndex &row : hadSelection ? allRows() : QModelIndexList()) {
        const FileItemPtr item = m_model->itemAt(row);
        if (item && m_pendingReselect.remove(item->path()))
            marked.append(row);
    }
    if (!marked.isEmpty()) {
        m_applyingReselection = true;
        m_outlineView->selectionModel()->select(selectionOf(marked, m_model->columnCount() - 1),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_outlineView->selectionModel()->setCurrentIndex(marked.constLast(), QItemSelectionModel::NoUpdate);
        m_applyingReselection = false;
    } else if (hadSelection) {
        // The reset emptied the view's selection without a word; the pane must hear of it, or
        // its model would keep items that are no longer shown selected.
        m_reselectReportOwed = true;
    }
    finishReselectionIfDone();
    restoreScrollValueOnceRowsAreBack();
    keepVisibleThumbnailRequests();
}

void ListViewController::restoreScrollValueOnceRowsAreBack()
{
    // The open folders' rows come as their folders are read; the place is taken back once all
    // are there, and the rows reselected meanwhile stay in sight.
    if (!m_pendingScrollValue || hasOpenFolderBeingRead())
        return;
    const int value = *std::exchange(m_pendingScrollValue, std::nullopt);
    m_outlineView->doItemsLayout(); // the scroll range follows the rows now, not a turn later
    m_outlineView->verticalScrollBar()->setValue(value);
    const QModelIndex current = m_outlineView->currentIndex();
    if (current.isValid() && m_outlineView->selectionModel()->isRowSelected(current.row(), current.parent()))
        m_outlineView->scrollTo(current, QAbstractItemView::EnsureVisible);
}

// While a job empties or fills a large folder, its listing comes again several times a second:
// rebuilding every row and selecting thousands again each time would keep the window from
// answering. Rows that left take their selection with them; the pane hears of the smaller
// selection once per listing.
bool ListViewController::showListingChangesInPlace()
{
    // Open folders are listed again by a full reload, which also selects again what was
    // selected inside them once their new children come.
    if (!m_viewModel || !m_hasShownItems || !m_pendingReselect.isEmpty() || m_reselectReportOwed
        || m_mustReloadFully || m_model->hasOpenFolders() || m_model->isSearchMode() != m_viewModel->isSearchMode()
        || FilePath::standardizedUrl(m_viewModel->currentURL()) != m_shownFolder)
        return false;
    const std::shared_ptr<void> programmatic = programmaticSelection();
    const qsizetype selectedBefore = selectedRowCount();
    const bool wasMuted = std::exchange(m_muteSelectionReport, true);
    const bool updated = m_model->updateItems(m_viewModel->items());
    m_muteSelectionReport = wasMuted;
    if (!updated)
        return false;
    restoreExpandedFolders({});
    // The pane's model takes the newer readings of the selected items too, or none when they left.
    if (selectedBefore > 0) {
        afterSelectionChange();
        reportSelection(selectedFileItems());
    }
    keepVisibleThumbnailRequests();
    return true;
}

qsizetype ListViewController::selectedRowCount() const
{
    const int lastColumn = m_model->columnCount() - 1;
    qsizetype count = 0;
    for (const QItemSelectionRange &range : m_outlineView->selectionModel()->selection())
        if (range.left() == 0 && range.right() == lastColumn)
            count += range.height();
    return count;
}

void ListViewController::showModelSelection()
{
    const FileItemList selected = m_viewModel ? m_viewModel->selectedItems().items() : FileItemList();
    if (selected.isEmpty())
        return;
    const QModelIndexList rows = allRows();
    FileItemList listed;
    listed.reserve(rows.size());
    for (const QModelIndex &row : rows)
        listed.append(m_model->itemAt(row));
    const FileViewIdentity::SelectionMatch match = FileViewIdentity::matchSelection(selected, listed);
    QModelIndexList marked;
    marked.reserve(match.positions.size());
    for (const qsizetype position : match.positions)
        marked.append(rows[position]);
    // The model holds this selection already, and the window shows it: the rows are selected
    // without a report, so the pane neither becomes active nor publishes it again.
    if (!marked.isEmpty()) {
        selectRowsMuted(selectionOf(marked, m_model->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
        m_outlineView->selectionModel()->setCurrentIndex(marked.constLast(), QItemSelectionModel::NoUpdate);
        scrollIntoViewOnceShown(marked.constFirst());
    }
    if (match.missing.isEmpty())
        return;
    // Items of open folders still being read are selected when their rows come, as after a
    // reload. Any other item this list cannot show: the model gives it up (as the program's
    // change), so that the commands act only on what is shown selected.
    for (const FileItemPtr &item : match.missing)
        m_pendingReselect.insert(item->path());
    if (marked.isEmpty()) {
        m_reselectReportOwed = true; // finishReselectionIfDone reports once nothing is read
    } else if (!hasOpenFolderBeingRead()) {
        m_pendingReselect.clear();
        reportSelection(selectedFileItems());
    }
}

void ListViewController::scrollIntoViewOnceShown(const QModelIndex &row)
{
    // A view just put into the pane gets its size a turn later; scrolling before would measure
    // a viewport that is not the one shown.
    const QPersistentModelIndex target(row);
    QPointer<ListViewController> self(this);
    MainQueue::async(this, [self, target] {
        if (self && target.isValid())
            self->m_outlineView->scrollTo(target, QAbstractItemView::EnsureVisible);
    });
}

bool ListViewController::hasOpenFolderBeingRead() const
{
    for (const QModelIndex &row : allRows()) {
        const FileItemPtr item = m_model->itemAt(row);
        if (item && m_model->isOpen(row) && !item->cachedChildren())
            return true;
    }
    return false;
}

void ListViewController::restoreExpandedFolders(const QModelIndex &parent)
{
    if (!m_viewModel || m_viewModel->expandedFolders().isEmpty() || m_model->isSearchMode())
        return;
    const QSet<QByteArray> expanded = expandedPaths();
    const int count = m_model->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        const FileItemPtr item = m_model->itemAt(index);
        if (item && expanded.contains(item->path()))
            m_outlineView->expand(index); // onExpanded opens it and goes on below it
    }
}

void ListViewController::onExpanded(const QModelIndex &index)
{
    const FileItemPtr item = m_model->itemAt(index);
    if (!m_viewModel || !item || m_model->isOpen(index))
        return;
    m_viewModel->markFolderExpanded(item);
    m_model->openFolder(index, m_viewModel->childItems(item));
    restoreExpandedFolders(index);
    applyPendingReselection(index);
}

void ListViewController::onCollapsed(const QModelIndex &index)
{
    const FileItemPtr item = m_model->itemAt(index);
    if (!m_viewModel || !item)
        return;
    // Forgets the folder and every open folder below it, and drops their rows, so that opening
    // it again shows its subfolders closed.
    m_viewModel->markFolderCollapsed(item);
    m_model->closeFolder(index);
}

void ListViewController::onChildItemsLoaded(const FileItemPtr &item)
{
    if (!m_viewModel || !item)
        return;
    const QModelIndex folder = m_model->indexOfOpenFolder(item.get());
    if (!folder.isValid())
        return;
    m_model->setChildren(item.get(), m_viewModel->childItems(item));
    restoreExpandedFolders(folder);
    applyPendingReselection(folder);
    finishReselectionIfDone();
    restoreScrollValueOnceRowsAreBack();
}

void ListViewController::applyPendingReselection(const QModelIndex &parent)
{
    if (m_pendingReselect.isEmpty())
        return;
    QModelIndexList found;
    QModelIndexList rows;
    collectRows(parent, rows);
    for (const QModelIndex &row : std::as_const(rows)) {
        const FileItemPtr item = m_model->itemAt(row);
        if (item && m_pendingReselect.remove(item->path()))
            found.append(row);
    }
    if (found.isEmpty())
        return;
    const std::shared_ptr<void> programmatic = programmaticSelection();
    const QItemSelectionModel::SelectionFlags flags =
        m_reselectReportOwed ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select;
    m_reselectReportOwed = false;
    m_applyingReselection = true;
    m_outlineView->selectionModel()->select(selectionOf(found, m_model->columnCount() - 1),
                                            flags | QItemSelectionModel::Rows);
    // The keys go on from the rows selected again, not from the top the reset left them at.
    m_outlineView->selectionModel()->setCurrentIndex(found.constLast(), QItemSelectionModel::NoUpdate);
    m_applyingReselection = false;
}

void ListViewController::finishReselectionIfDone()
{
    if (!m_reselectReportOwed)
        return;
    // Children of open folders still being read may hold the selected items.
    if (!m_pendingReselect.isEmpty() && hasOpenFolderBeingRead())
        return;
    m_reselectReportOwed = false;
    m_pendingReselect.clear();
    const std::shared_ptr<void> programmatic = programmaticSelection();
    afterSelectionChange();
    reportSelection(selectedFileItems());
}

void ListViewController::refreshVisibleRows()
{
    const QModelIndexList rows = visibleRows();
    if (!rows.isEmpty())
        m_model->refreshRows(rows);
}

QModelIndexList ListViewController::visibleRows() const
{
    QModelIndexList rows;
    const int height = m_outlineView->viewport()->height();
    // A point inside the name column's content, never on a disclosure triangle.
    const QHeaderView *header = m_outlineView->header();
    const int x = std::max(0, header->sectionViewportPosition(ListColumn::name) + header->sectionSize(ListColumn::name) - 2);
    for (QModelIndex row = m_outlineView->indexAt(QPoint(x, 1)).siblingAtColumn(0); row.isValid();
         row = m_outlineView->indexBelow(row)) {
        if (m_outlineView->visualRect(row).top() >= height)
            break;
        rows.append(row);
    }
    return rows;
}

bool ListViewController::isRowOnScreen(const QModelIndex &row) const
{
    const QRect rect = m_outlineView->visualRect(row);
    return rect.isValid() && rect.intersects(m_outlineView->viewport()->rect());
}

void ListViewController::keepVisibleThumbnailRequests()
{
    m_thumbnailSweepQueued = false;
    QSet<QByteArray> paths;
    for (const QModelIndex &row : visibleRows()) {
        if (const FileItemPtr item = m_model->itemAt(row))
            paths.insert(item->path());
    }
    m_cellServices.keepThumbnailRequestsOnly(paths);
}

void ListViewController::handleCutStateChanged()
{
    m_cellServices.refreshCutPaths();
    refreshVisibleRows();
}

void ListViewController::handleTransferStateChanged()
{
    const QSet<QByteArray> paths = FileOperationProgressTracker::shared().presentationDestinationPaths();
    if (paths == m_lastPresentationPaths) {
        refreshVisibleRows();
        return;
    }
    m_lastPresentationPaths = paths;
    // Destinations appeared or finished: their rows inside open folders come or go. A full
    // reload here also keeps the open folders and the selection (a bare reset would lose both).
    m_mustReloadFully = true;
    reloadItems();
    m_mustReloadFully = false;
}

// Selection

void ListViewController::onSelectionChanged()
{
    if (m_muteSelectionReport)
        return;
    // A selection the user makes ends the wait for items still to be reselected, and for the
    // place the list had before the reload: the list is where the person took it.
    if (!m_applyingReselection) {
        m_pendingReselect.clear();
        m_reselectReportOwed = false;
        m_pendingScrollValue.reset();
    }
    afterSelectionChange();
    // The person's click or key changed the rows (the list's own selections are muted or
    // reselections): the pane may become the one the person works in.
    FileViewControllerDelegate *pane = delegate();
    if (pane && !m_applyingReselection)
        pane->fileViewDidBecomeActive();
    reportSelection(selectedFileItems());
}

void ListViewController::afterSelectionChange()
{
    cancelPendingClickRename();
}

bool ListViewController::mayTakeKeys() const
{
    const FileViewControllerDelegate *pane = delegate();
    return !pane || pane->isActivePane();
}

void ListViewController::reportSelection(const FileItemList &items)
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->fileViewSelectionDidChange(items);
}

FileItemList ListViewController::selectedFileItems() const
{
    QModelIndexList rows = selectedRowsInDisplayOrder();
    FileItemList items;
    items.reserve(rows.size());
    for (const QModelIndex &row : std::as_const(rows)) {
        if (FileItemPtr item = m_model->itemAt(row))
            items.append(item);
    }
    return items;
}

// Read off the selection's ranges: asking the selection model row by row costs a look through
// every range for each of thousands of selected rows.
QModelIndexList ListViewController::selectedRowsInDisplayOrder() const
{
    const int lastColumn = m_model->columnCount() - 1;
    QModelIndexList rows;
    bool nested = false;
    for (const QItemSelectionRange &range : m_outlineView->selectionModel()->selection()) {
        if (range.left() != 0 || range.right() != lastColumn || range.model() != m_model)
            continue;
        nested = nested || range.parent().isValid();
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(m_model->index(row, 0, range.parent()));
    }
    if (nested) {
        sortInDisplayOrder(rows);
    } else {
        std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    }
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QModelIndex ListViewController::selectedRow() const
{
    const QItemSelectionModel *selection = m_outlineView->selectionModel();
    const QModelIndex current = selection->currentIndex().siblingAtColumn(0);
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current;
    const QModelIndexList rows = selection->selectedRows(0);
    return rows.isEmpty() ? QModelIndex() : rows.constLast();
}

void ListViewController::selectSingleRow(const QModelIndex &row)
{
    m_outlineView->selectionModel()->setCurrentIndex(row.siblingAtColumn(0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_outlineView->scrollTo(row, QAbstractItemView::EnsureVisible);
}

std::optional<QRect> ListViewController::selectionAnchorRect(const QList<QUrl> &urls) const
{
    const ByteArraySet wanted = FileViewIdentity::pathKeys(urls);
    QModelIndex anchor;
    if (!wanted.empty()) {
        for (const QModelIndex &row : allRows()) {
            const FileItemPtr item = m_model->itemAt(row);
            if (item && wanted.contains(FileViewIdentity::pathKey(*item))) {
                anchor = row;
                break;
            }
        }
    }
    if (!anchor.isValid()) {
        QModelIndexList selected = m_outlineView->selectionModel()->selectedRows(0);
        sortInDisplayOrder(selected);
        if (selected.isEmpty())
            return std::nullopt;
        anchor = selected.constLast();
    }
    const QRect rect = m_outlineView->visualRect(anchor);
    const QRect row(0, rect.top(), m_outlineView->viewport()->width(), rect.height());
    return FileViewContextMenu::toWindow(*m_outlineView->viewport(), row);
}

void ListViewController::scrollRowToMiddle(const QModelIndex &row, bool animated)
{
    if (!row.isValid())
        return;
    m_scrollAnimation->stop();
    QScrollBar *bar = m_outlineView->verticalScrollBar();
    const QRect rect = m_outlineView->visualRect(row);
    if (!animated || rect.height() <= 0) {
        m_outlineView->scrollTo(row, QAbstractItemView::EnsureVisible);
        return;
    }
    const int current = bar->value();
    const double midY = rect.center().y() + 0.5 + current; // in content coordinates
    const double visible = m_outlineView->viewport()->height();
    const double content = bar->maximum() + visible;
    const double target = std::min(std::max(midY - visible * 0.5, 0.0), std::max(content - visible, 0.0));
    if (std::abs(target - current) <= 1.0) {
        m_outlineView->scrollTo(row, QAbstractItemView::EnsureVisible);
        return;
    }
    m_scrollAnimation->setStartValue(current);
    m_scrollAnimation->setEndValue(int(std::lround(target)));
    m_scrollAnimation->start();
}

bool ListViewController::trySelectItems(const QList<QUrl> &urls, bool animated, bool focus)
{
    showListingWaitingForRename();
    const ByteArraySet wanted = FileViewIdentity::pathKeys(urls);
    const QModelIndexList shown = allRows();
    // A listing still on its way holds fewer rows than are wanted: no path need be looked at.
    if (wanted.empty() || shown.size() < qsizetype(wanted.size()))
        return false;
    QModelIndexList rows;
    FileItemList items;
    ByteArraySet found;
    found.reserve(wanted.size());
    for (const QModelIndex &row : shown) {
        const FileItemPtr item = m_model->itemAt(row);
        if (!item)
            continue;
        const QByteArray key = FileViewIdentity::pathKey(*item);
        if (wanted.contains(key)) {
            rows.append(row);
            items.append(item);
            found.insert(key);
        }
    }
    // All or nothing, by the paths themselves: a path shown twice must not stand in for one
    // that is missing (found holds wanted paths only, so as many means the same).
    if (found.size() != wanted.size())
        return false;
    selectRowsMuted(selectionOf(rows, m_model->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
    m_outlineView->selectionModel()->setCurrentIndex(rows.constLast(), QItemSelectionModel::NoUpdate);
    afterSelectionChange();
    scrollRowToMiddle(rows.constLast(), animated);
    if (focus && mayTakeKeys())
        m_outlineView->setFocus(Qt::OtherFocusReason);
    reportSelection(items);
    return true;
}

void ListViewController::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    showListingWaitingForRename();
    if (!m_viewModel)
        return;
    const ByteArraySet wanted = FileViewIdentity::pathKeys(urls);
    QModelIndexList rows;
    FileItemList items;
    const FileItemList &listing = m_model->topLevelItems();
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (wanted.contains(FileViewIdentity::pathKey(*listing[i]))) {
            rows.append(m_model->index(int(i), 0));
            items.append(listing[i]);
        }
    }
    if (rows.isEmpty())
        return;
    selectRowsMuted(selectionOf(rows, m_model->columnCount() - 1), QItemSelectionModel::ClearAndSelect);
    m_outlineView->selectionModel()->setCurrentIndex(rows.constLast(), QItemSelectionModel::NoUpdate);
    afterSelectionChange();
    scrollRowToMiddle(rows.constLast(), animated);
    reportSelection(items);
    if (focus && mayTakeKeys())
        m_outlineView->setFocus(Qt::OtherFocusReason);
}

void ListViewController::selectAllItems()
{
    if (!m_viewModel || m_model->topLevelItems().isEmpty())
        return;
    const int count = m_model->rowCount();
    const QItemSelection all(m_model->index(0, 0), m_model->index(count - 1, m_model->columnCount() - 1));
    selectRowsMuted(all, QItemSelectionModel::ClearAndSelect);
    afterSelectionChange();
    reportSelection(m_model->topLevelItems());
}

// Clicks and rename

bool ListViewController::isPaneActive() const
{
    const FileViewControllerDelegate *pane = delegate();
    return pane && pane->isActivePane();
}

void ListViewController::handleSingleClick()
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->fileViewDidBecomeActive();
}

void ListViewController::handleDoubleClick(const QModelIndex &clicked)
{
    cancelPendingClickRename();
    const FileItemPtr item = m_model->itemAt(clicked);
    FileViewControllerDelegate *pane = delegate();
    if (!item || !pane)
        return;
    if (item->isNavigableFolder())
        pane->navigateIntoItem(item);
    else
        pane->openItem(item);
}

void ListViewController::scheduleClickRename()
{
    cancelPendingClickRename();
    const int delay = std::max(QApplication::doubleClickInterval(), kMinimumClickRenameDelayMs);
    QPointer<ListViewController> self(this);
    m_pendingRename = m_scheduler.after(delay, this, [self] {
        if (self)
            self->beginInlineRename();
    });
}

void ListViewController::cancelPendingClickRename()
{
    if (m_pendingRename)
        m_scheduler.cancel(*m_pendingRename);
    m_pendingRename.reset();
}

void ListViewController::beginInlineRename()
{
    const QModelIndex row = selectedRow();
    // Only a row on screen has a cell to edit in, and only the pane the person works in edits:
    // the editor takes the keys.
    if (!row.isValid() || !isRowOnScreen(row) || m_outlineView->isEditingName() || !mayTakeKeys())
        return;
    editName(row);
}

void ListViewController::editName(const QModelIndex &row)
{
    m_outlineView->edit(row.siblingAtColumn(ListColumn::name));
    m_cellDelegate->selectInitialRange();
}

void ListViewController::selectItemAndBeginRename(const QUrl &url)
{
    showListingWaitingForRename();
    if (!m_viewModel)
        return;
    // In a pane the person has left meanwhile the item is only selected: the rename would take
    // the keys, and the name the person types next, from the pane they chose.
    if (!mayTakeKeys()) {
        selectItems({url}, false, false);
        return;
    }
    const QByteArray wanted = FileViewIdentity::plainKey(url);
    const FileItemList &listing = m_model->topLevelItems();
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (listing[i]->path() != wanted)
            continue;
        selectSingleRow(m_model->index(int(i), 0));
        QPointer<ListViewController> self(this);
        m_scheduler.after(kRenameAfterSelectDelayMs, this, [self, wanted] {
            if (self)
                self->beginRenameOfNewItem(wanted);
        });
        return;
    }
}

void ListViewController::beginRenameOfNewItem(const QByteArray &path)
{
    const QModelIndex row = selectedRow();
    const FileItemPtr item = row.isValid() ? m_model->itemAt(row) : nullptr;
    if (!item || item->path() != path || !mayTakeKeys())
        return;
    QPointer<ListViewController> self(this);
    FileViewControllerDelegate *owner = delegate();
    if (owner && !owner->mayMoveKeysIntoViewNow(this, [self, path] {
            if (self && self->keysStillBelongHere())
                self->beginRenameOfNewItem(path);
        }))
        return;
    beginInlineRename();
}

bool ListViewController::keysStillBelongHere() const
{
    return mayTakeKeys() && FocusSelectionLook::windowKeysInOrNowhere(*this);
}

void ListViewController::cancelInlineRename()
{
    cancelPendingClickRename();
    m_outlineView->endEditingWithoutCommit(m_cellDelegate->editor());
    if (qobject_cast<QLineEdit *>(QApplication::focusWidget()) && isAncestorOf(QApplication::focusWidget()))
        m_outlineView->setFocus(Qt::OtherFocusReason);
}

void ListViewController::didCommitRename(const FileItemPtr &item, const QString &newName)
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->commitInlineRename(item, newName);
}

// Keys

bool ListViewController::outlineViewKeyDown(QKeyEvent *event)
{
    if (m_enteredFolderKeys->holds(*event))
        return true;
    const FileViewKeyMap::Command command = FileViewKeyMap::command(*event);
    if (command == FileViewKeyMap::Command::quickLook) {
        if (FileViewControllerDelegate *pane = delegate())
            pane->toggleQuickLook();
        return true;
    }
    if (command == FileViewKeyMap::Command::enter)
        return handleEnterKey();
    const QModelIndex row = selectedRow();
    const FileItemPtr item = m_model->itemAt(row);
    switch (command) {
    case FileViewKeyMap::Command::openSelectedFolder:
        // Only a folder is entered; on anything else the key does nothing, where the tree's own
        // Ctrl+Down would move the current row on past the selection.
        if (FileViewControllerDelegate *pane = delegate(); pane && item && item->isNavigableFolder())
            pane->navigateIntoItem(item);
        return true;
    case FileViewKeyMap::Command::right:
        if (!item || !item->isNavigableFolder())
            return false;
        if (!m_outlineView->isExpanded(row)) {
            m_outlineView->expand(row);
            return true;
        }
        if (m_viewModel && m_model->rowCount(row) > 0)
            selectSingleRow(m_model->index(0, 0, row));
        return true;
    case FileViewKeyMap::Command::left:
        if (!item)
            return false;
        if (item->isNavigableFolder() && m_outlineView->isExpanded(row)) {
            m_outlineView->collapse(row);
            return true;
        }
        if (const QModelIndex parent = row.parent(); parent.isValid())
            selectSingleRow(parent);
        return true;
    default:
        return false;
    }
}

bool ListViewController::handleEnterKey()
{
    const QModelIndex row = selectedRow();
    const FileItemPtr item = m_model->itemAt(row);
    if (!item)
        return false;
    const auto stored = Settings::shared().defaults().integerForKey(QStringLiteral("enterKeyBehavior"));
    switch (enterKeyBehaviorFromRawValue(stored).value_or(EnterKeyBehavior::rename)) {
    case EnterKeyBehavior::rename:
        if (isRowOnScreen(row) && !m_outlineView->isEditingName())
            editName(row);
        break;
    case EnterKeyBehavior::open:
        if (FileViewControllerDelegate *pane = delegate()) {
            if (item->isNavigableFolder())
                pane->navigateIntoItem(item);
            else
                pane->openItem(item);
        }
        break;
    case EnterKeyBehavior::nextRow: {
        const QModelIndex below = m_outlineView->indexBelow(row.siblingAtColumn(0));
        selectSingleRow(below.isValid() ? below : row);
        break;
    }
    case EnterKeyBehavior::none:
        break;
    }
    return true;
}

// Context menu

void ListViewController::menuNeedsUpdate(const QPoint &viewportPos)
{
    m_contextMenu->clear();
    const QModelIndex clicked = FileViewContextMenu::namesPlace(*m_outlineView->viewport(), viewportPos)
                                    ? m_outlineView->indexAt(viewportPos).siblingAtColumn(0)
                                    : QModelIndex();
    QItemSelectionModel *selection = m_outlineView->selectionModel();
    auto rowAnchor = [this](const QModelIndex &row) {
        const QRect rect = m_outlineView->visualRect(row);
        return FileViewContextMenu::toWindow(*m_outlineView->viewport(),
                                             QRect(0, rect.top(), m_outlineView->viewport()->width(), rect.height()));
    };
    FileItemList items;
    QRect anchor;
    if (!clicked.isValid()) {
        QModelIndexList selected = selection->selectedRows(0);
        sortInDisplayOrder(selected);
        anchor = selected.isEmpty() ? FileViewContextMenu::pointerAnchor(*m_outlineView) : rowAnchor(selected.constLast());
        // The menu is about no items and the pane empties its model's selection: the view shows
        // none selected either.
        selectRowsMuted(QItemSelection(), QItemSelectionModel::Clear);
    } else if (selection->isRowSelected(clicked.row(), clicked.parent())) {
        items = selectedFileItems();
        anchor = rowAnchor(clicked);
    } else {
        if (const FileItemPtr item = m_model->itemAt(clicked))
            items.append(item);
        anchor = rowAnchor(clicked);
        // The menu's items become the model's selection: the view shows the same.
        selectRowsMuted(QItemSelection(clicked, clicked.siblingAtColumn(m_model->columnCount() - 1)),
                        QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    }
    cancelPendingClickRename();
    if (FileViewControllerDelegate *pane = delegate())
        FileViewContextMenu::fill(*m_contextMenu, pane->makeItemContextMenu(items, anchor));
}

void ListViewController::showContextMenu(const QPoint &viewportPos, const QPoint &globalPos)
{
    menuNeedsUpdate(viewportPos);
    m_contextMenu->popup(globalPos);
}

// Drag and drop

std::unique_ptr<QMimeData> ListViewController::makeDragData() const
{
    return FileViewDropHandler::dragData(selectedFileItems());
}

void ListViewController::outlineViewStartDrag()
{
    std::unique_ptr<QMimeData> data = makeDragData();
    if (!data)
        return;
    cancelPendingClickRename();
    auto *drag = new QDrag(m_outlineView);
    drag->setMimeData(data.release());
    const QModelIndexList rows = m_outlineView->selectionModel()->selectedRows(0);
    if (!rows.isEmpty()) {
        const QIcon icon = rows.constFirst().data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            drag->setPixmap(icon.pixmap(32, 32));
    }
    // Spring loading may navigate the pane while the drag runs; this view may be gone after it.
    QPointer<ListViewController> self(this);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    if (!self)
        return;
    m_springLoading->cancel();
    clearSpringLoadingRow();
}

QUrl ListViewController::dropDestination(const QModelIndex &proposedItem) const
{
    const FileItemPtr item = m_model->itemAt(proposedItem);
    if (item && item->isNavigableFolder()) {
        if (item->isAlias())
            if (const std::optional<QUrl> resolved = item->resolvedURL())
                return *resolved;
        return item->url();
    }
    return m_viewModel ? m_viewModel->currentURL() : QUrl();
}

void ListViewController::outlineViewDragUpdated(QDragMoveEvent *event, const QModelIndex &proposedItem, bool entered)
{
    if (entered)
        m_dropHandler.beginDrag();
    const QMimeData &data = *event->mimeData();
    if (!m_viewModel || !FileViewDropHandler::isAcceptable(data)) {
        m_springLoading->updateHoverFolder(nullptr, {});
        m_springLoadingRow = QPersistentModelIndex();
        event->ignore();
        return;
    }
    const FileItemPtr item = m_model->itemAt(proposedItem);
    const bool folderLike = item && item->isNavigableFolder();
    const QList<QUrl> dragged = FileViewDropHandler::draggedFiles(data);
    // A drop-zone pane and items taken out of the drop zone have no folder to spring open.
    const bool springs = !m_viewModel->isDropZoneMode()
                         && !DropDecision::allInDropZone(dragged, DropZoneManager::shared().dropZoneFolderPath());
    if (springs) {
        // A clear caused here still finds the row that was blinking.
        m_springLoading->updateHoverFolder(folderLike ? item : nullptr, DropImportResolver::fileURLs(data));
        m_springLoadingRow = folderLike ? QPersistentModelIndex(proposedItem.siblingAtColumn(0)) : QPersistentModelIndex();
    }
    const DropDecision::Operation operation = m_dropHandler.decide(*event, dropDestination(proposedItem), m_viewModel);
    if (operation == DropDecision::Operation::none) {
        // A drag enters over the item it carries: refusing the entry would end this view's part
        // in the whole drag, so the entry is taken and only the place refused.
        if (entered) {
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    event->setDropAction(DropDecision::dropAction(operation));
    event->accept();
}

void ListViewController::outlineViewDragEnded()
{
    m_springLoading->cancel();
    clearSpringLoadingRow();
}

void ListViewController::outlineViewDrop(QDropEvent *event, const QModelIndex &proposedItem)
{
    m_springLoading->cancel();
    clearSpringLoadingRow();
    const QUrl destination = dropDestination(proposedItem);
    const DropDecision::Operation operation =
        m_viewModel ? m_dropHandler.decide(*event, destination, m_viewModel) : DropDecision::Operation::none;
    if (operation == DropDecision::Operation::none || !m_dropHandler.perform(*event, destination, m_viewModel, this)) {
        event->ignore();
        return;
    }
    // This view carries out the move itself, and removes the items only once they are safe at
    // their new place: the drag's source must remove nothing.
    event->setDropAction(operation == DropDecision::Operation::move ? Qt::CopyAction
                                                                     : DropDecision::dropAction(operation));
    event->accept();
}

void ListViewController::clearSpringLoadingRow()
{
    if (m_springLoadingRow.isValid())
        m_outlineView->setBlink(m_springLoadingRow, KeyHandlingOutlineView::BlinkState::none);
    m_springLoadingRow = QPersistentModelIndex();
}

void ListViewController::springLoadingBlink(bool on)
{
    if (!m_springLoadingRow.isValid())
        return;
    m_outlineView->setBlink(m_springLoadingRow, on ? KeyHandlingOutlineView::BlinkState::blinkOn
                                                   : KeyHandlingOutlineView::BlinkState::blinkOff);
}

void ListViewController::springLoadingActivate(const FileItemPtr &folder)
{
    clearSpringLoadingRow();
    if (FileViewControllerDelegate *pane = delegate())
        pane->navigateIntoItem(folder);
}

void ListViewController::springLoadingClear()
{
    clearSpringLoadingRow();
}

void ListViewController::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->selectItemsAfterOperation(urls);
}

std::optional<QUrl> ListViewController::awaitedFolder() const
{
    // Until the view shows the rows of the pane's folder, not only while the folder is read: the
    // model publishes the rows as it stops loading, and the view shows them a turn later.
    if (!m_viewModel || !m_hasShownItems || m_viewModel->isSearchMode())
        return std::nullopt;
    const QUrl folder = FilePath::standardizedUrl(m_viewModel->currentURL());
    return folder != m_shownFolder ? std::optional(folder) : std::nullopt;
}
