#include "column/ColumnViewController.h"
#include "views/ScreenReaderFocus.h"

#include "browser/BrowserViewModel.h"
#include "browser/DropZoneFolder.h"
#include "column/ColumnFolderListing.h"
#include "column/ColumnFolderWatchers.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/HorizontalScrollView.h"
#include "column/KeyHandlingTableView.h"
#include "model/AppNotification.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SteadyClock.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/FileViewControllerDelegate.h"
#include "views/FocusSelectionLook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QThreadPool>
#include <QVBoxLayout>

ColumnViewController::ColumnViewController(QWidget *parent, Environment environment)
    : QWidget(parent),
      m_scheduler(environment.scheduler ? *environment.scheduler : Scheduler::system()),
      m_clock(environment.clock ? *environment.clock : SteadyClock::shared()),
      m_cellServices(environment.cellServices),
      m_tracker(environment.cellServices.tracker ? environment.cellServices.tracker : &FileOperationProgressTracker::shared())
{
    // It takes the keys itself only while its columns are built anew, to keep them from going
    // along the window's chain; a screen reader hears of the column that takes them next.
    setFocusPolicy(Qt::NoFocus);
    ScreenReaderFocus::holdsKeysOnlyInPassing(*this);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new HorizontalScrollView(this);
    m_scrollView->setWidgetResizable(true);
    layout->addWidget(m_scrollView);
    m_document = new QWidget;
    m_stack = new QHBoxLayout(m_document);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(1);
    m_stack->addStretch(1);
    m_scrollView->setWidget(m_document);
    connect(&m_cellServices, &FileItemCellServices::rowNeedsRepaint, this, [this] {
        for (ColumnTableView *column : std::as_const(m_columnViews))
            column->refreshVisibleColumnCells();
    });
    m_folderWatchers = makeFolderWatchers();
    m_heldKeys = new HeldKeys(m_scheduler, [this] { heldKeysGaveUp(); }, this);
    m_focusChangeConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { noteKeysMovedTo(now); });
    // Removed with this view.
    qApp->installEventFilter(this);
}

ColumnViewController::~ColumnViewController()
{
    // The columns about to go move the keys; this view no longer follows them.
    disconnect(m_focusChangeConnection);
    m_folderWatchers.reset();
    if (m_pendingAppActiveReload)
        m_scheduler.cancel(*m_pendingAppActiveReload);
    for (quint64 token : std::as_const(m_observerTokens))
        NotificationCenter::shared().removeObserver(token);
    delete m_previewView;
    m_previewView = nullptr;
    // Columns paint through the cell services, a member here: they go first.
    for (ColumnTableView *column : std::as_const(m_columnViews))
        delete column;
    m_columnViews.clear();
}

void ColumnViewController::setDelegate(FileViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

FileViewControllerDelegate *ColumnViewController::delegate() const
{
    return m_delegateGuard ? m_delegate : nullptr;
}

void ColumnViewController::setViewModel(BrowserViewModel *model)
{
    m_viewModel = model;
}

void ColumnViewController::loadViewIfNeeded()
{
    if (m_isViewLoaded)
        return;
    m_isViewLoaded = true;
    registerObservers();
    rebuildFromCurrentDirectory();
    showModelSelection();
}

void ColumnViewController::showEvent(QShowEvent *event)
{
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

void ColumnViewController::setSuppressTableSelectionDidChangeCallbacks(bool suppress)
{
    const bool ends = m_suppressTableSelectionDidChangeCallbacks && !suppress;
    m_suppressTableSelectionDidChangeCallbacks = suppress;
    for (ColumnTableView *column : std::as_const(m_columnViews))
        column->setSuppressTableSelectionDidChangeCallbacks(suppress);
    if (ends)
        takeUpMutedRestore();
}

void ColumnViewController::takeUpMutedRestore()
{
    // A pane tab's chain came back level by level with its reports muted: the pane still holds
    // the selection of the view shown before, and the keys are in the column that had them when
    // the walk began (the first). The pane hears of the deepest selection once, and the keys go
    // where it is drawn, as after a restore from the kept columns.
    QPointer<ColumnViewController> self(this);
    reportRuntimeRestoreSelection();
    if (!self || !holdsFocusInWindow())
        return;
    for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
        if (m_columnViews[i]->selectedRow() >= 0) {
            makeTableFirstResponder(m_columnViews[i]->tableView(), true);
            return;
        }
    }
}

FileOperationProgressTracker &ColumnViewController::tracker() const
{
    return *m_tracker;
}

QUrl ColumnViewController::openingURL(const FileItem &item)
{
    if (item.isAlias() && item.resolvedTargetIsDirectory() && !item.resolvedTargetIsPackage()) {
        if (const std::optional<QUrl> target = item.resolvedURL())
            return *target;
    }
    return item.url();
}

// The chain

void ColumnViewController::rebuildFromCurrentDirectory()
{
    m_columnData = {m_viewModel ? m_viewModel->items() : FileItemList()};
    const QUrl root = m_viewModel ? m_viewModel->currentURL() : QUrl::fromLocalFile(QStringLiteral("/"));
    m_columnURLs = {root};
    m_retainedSelectedURLsByColumn = {LocationList()};
    if (m_viewModel)
        m_viewModel->setActiveDirectoryURL(root);
    m_firstColumnAwaitsItems = true;
    // A chain of column 0 alone: what a search publishes again later keeps what is opened from it.
    m_shownSearch = modelSearch();
    rebuildColumnViews(true);
    firstColumnTookPaneItems();
}

void ColumnViewController::rebuildColumnViews(bool scrollToLeftEdge)
{
    // A focused column that hides hands the keyboard along the window's chain, to the toolbar's
    // search field, and the window, were it asked, would pick a column that is going. The view
    // holds the focus meanwhile and gives it on once the new columns show. While an open popup
    // holds the keys the view takes none: they go to the new columns once it has closed.
    const bool hadFocus = holdsFocusInWindow();
    bool keysWait = false;
    if (hadFocus) {
        QPointer<ColumnViewController> self(this);
        keysWait = !keysMayMoveNow([self] {
            if (self && self->keysStillBelongHere())
                self->focusActiveColumn();
        });
        if (keysWait)
            leaveKeysToTheirHolder();
        else
            setFocus(Qt::OtherFocusReason);
    }
    for (ColumnTableView *column : std::exchange(m_columnViews, {}))
        removeColumnView(column);
    removePreview();
    for (qsizetype i = 0; i < m_columnData.size(); ++i) {
        ColumnTableView *column = makeColumnView(
            int(i), m_columnData[i], i < m_columnURLs.size() ? std::optional<QUrl>(m_columnURLs[i]) : std::nullopt);
        m_stack->insertWidget(int(i), column);
        m_columnViews.append(column);
    }
    refreshColumnsLayout();
    followColumnFolders();
    if (hadFocus && !keysWait && !m_columnViews.isEmpty())
        focusActiveColumnOnceShown();
    m_needsScrollToLeftEdge = scrollToLeftEdge;
    if (m_needsScrollToLeftEdge) {
        m_needsScrollToLeftEdge = false;
        QPointer<ColumnViewController> self(this);
        MainQueue::async(this, [self] {
            if (self)
                self->m_scrollView->horizontalScrollBar()->setValue(0);
        });
    }
    onWorkMaybeFinished();
}

ColumnTableView *ColumnViewController::makeColumnView(int index, const FileItemList &items,
                                                      const std::optional<QUrl> &folder)
{
    auto *column = new ColumnTableView(index, m_cellServices, m_document);
    column->setScheduler(m_scheduler);
    column->setProgressTracker(m_tracker);
    column->setSuppressTableSelectionDidChangeCallbacks(m_suppressTableSelectionDidChangeCallbacks);
    column->setItems(items);
    column->setDirectoryURL(folder);
    column->setDelegate(this, this);
    connect(column->tableView()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_thumbnailSweepQueued)
            return;
        m_thumbnailSweepQueued = true;
        MainQueue::async(this, [this] { sweepThumbnailRequests(); });
    });
    return column;
}

bool ColumnViewController::keysMayMoveNow(std::function<void()> then)
{
    FileViewControllerDelegate *pane = delegate();
    return !pane || pane->mayMoveKeysIntoViewNow(this, std::move(then));
}

bool ColumnViewController::keysStillBelongHere() const
{
    return mayTakeKeys() && FocusSelectionLook::windowKeysInOrNowhere(*this);
}

void ColumnViewController::leaveKeysToTheirHolder()
{
    // A menu opened without a focus widget of its own leaves Qt naming the column as the focus
    // widget while the menu gets the keys.
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    if (focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
}

bool ColumnViewController::holdsFocusInWindow() const
{
    // The window's focus, also while another window (a dialog closing) is the active one: the
    // window gives it back when it is activated again.
    const QWidget *focused = window() ? window()->focusWidget() : nullptr;
    return focused && (focused == this || isAncestorOf(focused));
}

void ColumnViewController::noteKeysMovedTo(QWidget *holder)
{
    // While the view itself holds them (a click on the strip), they still belong to the column.
    if (holder == this)
        return;
    m_columnHoldingKeys = nullptr;
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        if (holder && (holder == column || column->isAncestorOf(holder))) {
            m_columnHoldingKeys = column;
            return;
        }
    }
}

bool ColumnViewController::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && event->spontaneous() && watched->isWidgetType()) {
        const auto *pressed = static_cast<const QWidget *>(watched);
        // Qt has given the keys to what the press focuses by now, before the press is handled.
        if ((pressed == this || isAncestorOf(pressed)) && !pressGivesKeysOnTheWay(pressed))
            takeKeysAfterPress();
    }
    return QWidget::eventFilter(watched, event);
}

bool ColumnViewController::pressGivesKeysOnTheWay(const QWidget *pressed) const
{
    for (const QWidget *widget = pressed; widget && widget != this; widget = widget->parentWidget())
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus))
            return true;
    return false;
}

void ColumnViewController::takeKeysAfterPress()
{
    if (isLive(m_columnHoldingKeys))
        makeTableFirstResponder(m_columnHoldingKeys->tableView(), true);
    else
        focusActiveColumn();
}

void ColumnViewController::focusActiveColumnOnceShown()
{
    // A widget added to a shown layout shows on the next turn. The column is chosen then, when
    // the new columns have drawn the selections they were given: the keys go where the
    // selection is, not to the first column.
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self] {
        if (self && self->holdsFocusInWindow())
            self->focusActiveColumn();
    });
}

void ColumnViewController::removeColumnView(ColumnTableView *column)
{
    m_stack->removeWidget(column);
    column->setDelegate(nullptr, nullptr);
    // Whoever waits for the columns to settle does not wait for a column that is gone.
    for (auto &handler : column->takeSettledHandlers())
        MainQueue::async(this, std::move(handler));
    // Keys waiting for its rows wait no longer: they go to the column that holds the keys now.
    if (column == m_heldKeysColumn) {
        const quint64 wait = m_heldKeysWait;
        QPointer<ColumnViewController> self(this);
        MainQueue::async(this, [self, wait] {
            if (self && self->m_heldKeysWait == wait)
                self->deliverHeldKeys();
        });
    }
    column->hide();
    // Later: the column may be the one whose event is being handled.
    column->deleteLater();
}

bool ColumnViewController::isLive(const ColumnTableView *column) const
{
    return column && m_columnViews.contains(const_cast<ColumnTableView *>(column));
}

ColumnTableView *ColumnViewController::appendColumn(const FileItemList &items, const QUrl &folder)
{
    const int index = int(m_columnData.size());
    m_columnData.append(items);
    m_columnURLs.append(folder);
    ColumnTableView *column = makeColumnView(index, items, folder);
    m_stack->insertWidget(int(m_columnViews.size()), column);
    m_columnViews.append(column);
    refreshColumnsLayout();
    followColumnFolders();
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> added(column);
    MainQueue::async(this, [self, added] {
        if (self && added)
            self->scrollColumnToVisible(added);
    });
    return column;
}

void ColumnViewController::trimColumnsAfter(int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= m_columnViews.size())
        return;
    removePreview();
    while (m_columnViews.size() > columnIndex + 1) {
        removeColumnView(m_columnViews.takeLast());
        m_columnData.removeLast();
        if (!m_columnURLs.isEmpty())
            m_columnURLs.removeLast();
    }
    if (m_retainedSelectedURLsByColumn.size() > columnIndex + 1)
        m_retainedSelectedURLsByColumn.resize(columnIndex + 1);
    refreshColumnsLayout();
    followColumnFolders();
    onWorkMaybeFinished();
}

void ColumnViewController::setRetainedSelection(const LocationList &selection, int columnIndex)
{
    if (columnIndex < 0)
        return;
    while (m_retainedSelectedURLsByColumn.size() < columnIndex + 1)
        m_retainedSelectedURLsByColumn.append(LocationList());
    m_retainedSelectedURLsByColumn[columnIndex] = selection;
}

QList<QList<QUrl>> ColumnViewController::retainedSelectedURLsByColumn() const
{
    QList<QList<QUrl>> urls;
    for (const LocationList &selection : m_retainedSelectedURLsByColumn)
        urls.append(selection.urls());
    return urls;
}

void ColumnViewController::refreshColumnsLayout()
{
    m_document->updateGeometry();
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self] {
        if (self)
            self->m_stack->activate();
    });
}

void ColumnViewController::scrollColumnToVisible(QWidget *view)
{
    if (!view)
        return;
    // The strip first takes the width of its new columns, so that the last one can be reached:
    // the stack lays out the columns, and the scroll area, told through its viewport, resizes
    // the strip to them (before, a new column still had no place of its own in the strip).
    QCoreApplication::sendPostedEvents(m_document, QEvent::LayoutRequest);
    m_stack->activate();
    QCoreApplication::sendPostedEvents(m_scrollView->viewport(), QEvent::LayoutRequest);
    m_scrollView->ensureWidgetVisible(view, 0, 0);
}

// Listings

ColumnTableView *ColumnViewController::openFolderColumn(const QUrl &folder)
{
    ColumnTableView *column = appendColumn({}, folder);
    startListing(column, folder, false, [this, column](const FileItemList &items) {
        m_columnData[column->columnIndex()] = items;
        column->setItems(items);
    });
    return column;
}

FolderListing ColumnViewController::listingOf(const QUrl &folder, bool inPaneOrder) const
{
    FolderListing listing{FilePath::standardizedUrl(folder),
                          m_viewModel && m_viewModel->showHiddenFiles(),
                          inPaneOrder && m_viewModel ? m_viewModel->currentSortDescriptor() : std::nullopt,
                          DropZoneFolder::standard(),
                          tracker().activeDestinations()};
    // Only the root of a package's contents window is a package to list.
    listing.listsPackage = m_viewModel && m_viewModel->listsPackageContents()
                           && listing.folder == FilePath::standardizedUrl(m_viewModel->currentURL());
    return listing;
}

void ColumnViewController::startListing(ColumnTableView *column, const QUrl &folder, bool inPaneOrder,
                                        std::function<void(const FileItemList &)> apply)
{
    const quint64 generation = column->beginListing();
    const FolderListing listing = listingOf(folder, inPaneOrder);
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> target(column);
    QThreadPool::globalInstance()->start([self, target, generation, listing, apply = std::move(apply)] {
        ColumnFolderListing::Result result = ColumnFolderListing::run(listing);
        MainQueue::async(nullptr, [self, target, generation, listing, apply, result = std::move(result)] {
            if (!self)
                return;
            // A column trimmed or listed anew meanwhile drops this result.
            if (!self->isLive(target) || !target->isListingCurrent(generation)) {
                self->onWorkMaybeFinished();
                return;
            }
            target->endListing();
            apply(ColumnFolderListing::finish(listing, result, self->tracker()));
            target->contentsArrived();
            self->onWorkMaybeFinished();
        });
    });
}

bool ColumnViewController::hasWorkInFlight() const
{
    if (m_walk && m_walk->waitingOn && isLive(m_walk->waitingOn))
        return true;
    for (const ColumnTableView *column : m_columnViews) {
        if (column->isListing())
            return true;
    }
    return false;
}

void ColumnViewController::onWorkMaybeFinished()
{
    if (m_walk && m_walk->waitingOn.isNull() == false && !isLive(m_walk->waitingOn))
        m_walk.reset(); // the column it waited for is gone
    if (hasWorkInFlight() || m_settleWaiters.isEmpty())
        return;
    const QList<std::function<void()>> waiters = std::exchange(m_settleWaiters, {});
    for (const auto &waiter : waiters)
        performAfterColumnsSettle(waiter);
}

void ColumnViewController::performAfterColumnsSettle(std::function<void()> completion)
{
    if (hasWorkInFlight()) {
        m_settleWaiters.append(std::move(completion));
        return;
    }
    if (m_columnViews.isEmpty()) {
        MainQueue::async(this, std::move(completion));
        return;
    }
    auto remaining = std::make_shared<int>(int(m_columnViews.size()));
    QPointer<ColumnViewController> self(this);
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        column->performAfterTableReloadSettles([self, remaining, completion] {
            if (--*remaining != 0)
                return;
            // Work started while the tables settled (a restore going deeper) is waited for too.
            if (self && self->hasWorkInFlight())
                self->m_settleWaiters.append(completion);
            else
                completion();
        });
    }
}

void ColumnViewController::sweepThumbnailRequests()
{
    m_thumbnailSweepQueued = false;
    QSet<QByteArray> paths;
    for (const ColumnTableView *column : std::as_const(m_columnViews)) {
        for (int row : column->visibleRows()) {
            if (const FileItemPtr item = column->itemModel()->itemAt(row))
                paths.insert(item->path());
        }
    }
    m_cellServices.keepThumbnailRequestsOnly(paths);
}

// The selection handler

bool ColumnViewController::keepsNextColumnFor(int columnIndex, const QUrl &folder) const
{
    // A column that already lists the folder as the last one, with nothing chosen in it, is
    // what appending it anew would give: the click's own report and the table's coalesced one
    // then list the folder once.
    const int next = columnIndex + 1;
    if (next != m_columnViews.size() - 1)
        return false;
    const ColumnTableView *column = m_columnViews[next];
    if (!column->directoryURL() || ColumnTableView::keyOf(*column->directoryURL()) != ColumnTableView::keyOf(folder))
        return false;
    const bool retained = next < m_retainedSelectedURLsByColumn.size() && !m_retainedSelectedURLsByColumn[next].isEmpty();
    return column->selectedRows().isEmpty() && !retained;
}

void ColumnViewController::columnTableViewSelectionDidChange(ColumnTableView *column, const FileItemList &items,
                                                             int columnIndex)
{
    if (m_isRestoringSelections)
        return;
    QPointer<ColumnViewController> self(this);
    // A selection the program made (selectItems, Select All) is followed like the user's, but
    // only the user's own selection makes the pane active.
    std::shared_ptr<void> programmatic;
    const bool byProgram = column && column->isReportingProgrammaticSelection();
    if (byProgram)
        if (FileViewControllerDelegate *pane = delegate())
            programmatic = pane->programmaticSelection();
    if (!m_suppressActivationCallbacks && !byProgram) {
        if (FileViewControllerDelegate *pane = delegate())
            pane->fileViewDidBecomeActive();
        if (!self)
            return;
    }
    if (column && column->directoryURL() && m_viewModel)
        m_viewModel->setActiveDirectoryURL(*column->directoryURL());
    if (items.isEmpty()) {
        removePreview();
        if (!m_suppressSelectionDelegateCallbacks) {
            if (FileViewControllerDelegate *pane = delegate())
                pane->fileViewSelectionDidChange({});
        }
        return;
    }
    setRetainedSelection(items, columnIndex);
    if (!m_suppressSelectionDelegateCallbacks) {
        if (FileViewControllerDelegate *pane = delegate())
            pane->fileViewSelectionDidChange(items);
        if (!self)
            return;
    }
    if (m_isSelectingWithoutNavigation)
        return;
    if (items.size() >= 2) {
        trimColumnsAfter(columnIndex);
        showPreviewForItems(items);
        return;
    }
    const FileItemPtr &item = items.constFirst();
    if (!item->isNavigableFolder()) {
        trimColumnsAfter(columnIndex);
        showPreviewForItem(item);
        return;
    }
    const QUrl folder = openingURL(*item);
    if (keepsNextColumnFor(columnIndex, folder)) {
        trimColumnsAfter(columnIndex + 1);
    } else {
        trimColumnsAfter(columnIndex);
        openFolderColumn(folder);
    }
    if (m_viewModel)
        m_viewModel->setActiveDirectoryURL(folder);
}

// Other answers to the columns

void ColumnViewController::columnTableViewDidDoubleClickItem(const FileItemPtr &item)
{
    FileViewControllerDelegate *pane = delegate();
    if (!pane || !item)
        return;
    if (item->isNavigableFolder())
        pane->navigateIntoItem(item);
    else
        pane->openItem(item);
}

void ColumnViewController::columnTableViewDidClickEmptyArea(int columnIndex)
{
    QPointer<ColumnViewController> self(this);
    if (FileViewControllerDelegate *pane = delegate()) {
        pane->fileViewDidBecomeActive();
        if (self && delegate())
            delegate()->fileViewSelectionDidChange({});
        if (!self)
            return;
    }
    setRetainedSelection({}, columnIndex);
    trimColumnsAfter(columnIndex);
    if (columnIndex >= 0 && columnIndex < m_columnURLs.size() && m_viewModel)
        m_viewModel->setActiveDirectoryURL(m_columnURLs[columnIndex]);
}

bool ColumnViewController::columnTableViewShouldBeginRenameOnClick(ColumnTableView *column)
{
    const FileViewControllerDelegate *pane = delegate();
    if (pane && !pane->isActivePane())
        return false;
    for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
        if (m_columnViews[i]->selectedRow() >= 0)
            return m_columnViews[i] == column;
    }
    return false;
}

void ColumnViewController::columnTableViewCommitRename(const FileItemPtr &item, const QString &newName)
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->commitInlineRename(item, newName);
}

std::unique_ptr<QMenu> ColumnViewController::columnTableViewMenuForItems(const FileItemList &items, const QRect &anchor)
{
    FileViewControllerDelegate *pane = delegate();
    return pane ? pane->makeItemContextMenu(items, anchor) : nullptr;
}

void ColumnViewController::columnTableViewNeedsReload()
{
    reloadColumns(false);
}

void ColumnViewController::columnTableViewDidImportDroppedItems(const QList<QUrl> &urls)
{
    selectItemsAfterOperation(urls);
}

void ColumnViewController::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    if (FileViewControllerDelegate *pane = delegate())
        pane->selectItemsAfterOperation(urls);
}

bool ColumnViewController::columnTableViewCanRename() const
{
    return delegate() != nullptr;
}
