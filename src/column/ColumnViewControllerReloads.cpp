// Reloads of the columns and the notifications they follow.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnFolderWatchers.h"
#include "column/ColumnTableView.h"
#include "model/AppNotification.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/FileViewControllerDelegate.h"

#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The standardised folder of each path.
QSet<QByteArray> parentFolders(const QSet<QByteArray> &paths)
{
    QSet<QByteArray> folders;
    for (const QByteArray &path : paths)
        folders.insert(FilePath::parent(FilePath::standardized(path)));
    return folders;
}

} // namespace

void ColumnViewController::registerObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    m_observerTokens.append(center.addObserver(AppNotification::directoryChanged, this,
                                               [this](const Notification &n) { handleDirectoryChanged(n); }));
    m_observerTokens.append(center.addObserver(AppNotification::cutStateChanged, this,
                                               [this](const Notification &) { handleCutStateChanged(); }));
    m_observerTokens.append(center.addObserver(AppNotification::transferStateChanged, this,
                                               [this](const Notification &) { handleTransferStateChanged(); }));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            handleAppDidBecomeActive();
    });
    m_observerTokens.append(center.addObserver(AppNotification::activePaneURLChanged, this,
                                               [this](const Notification &) { handleActivePaneURLChanged(); }));
}

void ColumnViewController::handleDirectoryChanged(const Notification &notification)
{
    // Other panes and file operations reach this view through its pane.
    if (!notification.object.isValid() || (m_viewModel && notification.sender() == m_viewModel.data()))
        reloadColumns(false);
}

void ColumnViewController::handleCutStateChanged()
{
    m_cellServices.refreshCutPaths();
    for (ColumnTableView *column : std::as_const(m_columnViews))
        column->refreshVisibleCellTransferStates();
}

void ColumnViewController::handleTransferStateChanged()
{
    for (ColumnTableView *column : std::as_const(m_columnViews))
        column->refreshVisibleCellTransferStates();
    FileOperationProgressTracker &progress = tracker();
    const QSet<QByteArray> presented = progress.presentationDestinationPaths();
    if (presented != m_lastPresentationPaths) {
        // A destination appeared or went: its folder is read again at once.
        QSet<QByteArray> changed = presented;
        changed.unite(m_lastPresentationPaths);
        changed.subtract(QSet<QByteArray>(presented).intersect(m_lastPresentationPaths));
        m_lastPresentationPaths = presented;
        reloadColumnsFiltered(true, parentFolders(changed));
        return;
    }
    const auto &operations = progress.activeOperations().value();
    const bool onlyArchives = std::all_of(operations.cbegin(), operations.cend(),
                                          [](const FileOperationInfoPtr &info) { return info->isArchiveOperation; });
    if (operations.isEmpty() || onlyArchives)
        return;
    const QDateTime now = m_clock.now();
    if (m_lastTransferReloadTime && m_lastTransferReloadTime->msecsTo(now) <= kTransferThrottleMs)
        return;
    m_lastTransferReloadTime = now;
    QSet<QByteArray> destinations;
    for (const auto &entry : progress.activeDestinations()->destinations())
        destinations.insert(entry.first);
    const QSet<QByteArray> folders = parentFolders(destinations);
    if (!folders.isEmpty())
        reloadColumnsFiltered(true, folders);
}

void ColumnViewController::handleAppDidBecomeActive()
{
    if (!isVisible() || !window()->isVisible())
        return;
    if (const FileViewControllerDelegate *pane = delegate(); pane && !pane->isActivePane()) {
        m_hasDeferredAppActiveReload = true;
        return;
    }
    scheduleAppActiveReload();
}

void ColumnViewController::handleActivePaneURLChanged()
{
    if (!m_hasDeferredAppActiveReload)
        return;
    if (const FileViewControllerDelegate *pane = delegate(); pane && !pane->isActivePane())
        return;
    m_hasDeferredAppActiveReload = false;
    scheduleAppActiveReload();
}

void ColumnViewController::scheduleAppActiveReload()
{
    const QDateTime now = m_clock.now();
    // Activations close to a scheduled reload are dropped, not postponed.
    if (m_lastAppActiveReloadTime && m_lastAppActiveReloadTime->msecsTo(now) <= kActivationThrottleMs)
        return;
    m_lastAppActiveReloadTime = now;
    if (m_pendingAppActiveReload)
        m_scheduler.cancel(*m_pendingAppActiveReload);
    QPointer<ColumnViewController> self(this);
    m_pendingAppActiveReload = m_scheduler.after(kActivationDelayMs, this, [self] {
        if (!self)
            return;
        self->m_pendingAppActiveReload.reset();
        self->reloadColumns(false);
    });
}

void ColumnViewController::reloadColumns(bool rereadRoot, const std::optional<QList<QUrl>> &onlyFolders)
{
    std::optional<QSet<QByteArray>> filter;
    if (onlyFolders) {
        filter.emplace();
        for (const QUrl &url : *onlyFolders)
            filter->insert(ColumnTableView::keyOf(url));
    }
    reloadColumnsFiltered(rereadRoot, filter);
}

void ColumnViewController::refreshRootItems()
{
    if (!m_viewModel || m_columnViews.isEmpty() || m_columnData.isEmpty())
        return;
    const FileItemList &items = m_viewModel->items();
    if (!m_columnViews[0]->refreshItems(items))
        return;
    m_columnData[0] = items;
    firstColumnTookPaneItems();
    // Entries read anew may be the one the preview shows: its facts and content follow them.
    updatePreviewOnceColumnsShowTheirRows();
}

std::optional<ColumnViewController::ShownSearch> ColumnViewController::modelSearch() const
{
    if (!m_viewModel || !m_viewModel->isSearchMode())
        return std::nullopt;
    return ShownSearch{m_viewModel->searchQuery(), m_viewModel->searchScope(), m_viewModel->searchAttributes()};
}

bool ColumnViewController::takesNewSearchResults(bool readRoot) const
{
    // The same search published again (a folder changed, the window came back) keeps the chain
    // opened from its results; the model's items not yet replaced by results change nothing.
    const std::optional<ShownSearch> search = modelSearch();
    return search && !readRoot && search != m_shownSearch && !m_columnData.isEmpty()
           && !m_columnData[0].isSharedWith(m_viewModel->items());
}

PathKeySet ColumnViewController::selectionToKeep(int columnIndex) const
{
    // Path keys, not URLs: a column may keep thousands selected, and this runs for every column
    // at every reload.
    const FileItemList selected = m_columnViews[columnIndex]->selectedItems();
    if (!selected.isEmpty())
        return LocationList(selected).pathKeys();
    if (columnIndex < m_retainedSelectedURLsByColumn.size() && !m_retainedSelectedURLsByColumn[columnIndex].isEmpty())
        return m_retainedSelectedURLsByColumn[columnIndex].pathKeys();
    // The row that leads to the next column.
    if (columnIndex + 1 < m_columnURLs.size())
        return {ColumnTableView::keyOf(m_columnURLs[columnIndex + 1])};
    return {};
}

void ColumnViewController::applyKeptSelection(ColumnTableView *column, const PathKeySet &keep)
{
    FileItemList kept;
    if (!keep.isEmpty()) {
        for (const FileItemPtr &item : column->items()) {
            if (keep.contains(ColumnTableView::keyOf(*item)))
                kept.append(item);
        }
    }
    LocationList selection(kept);
    if (column->hasPendingTableReload())
        column->setSelectionKeysForNextReload(selection.pathKeys());
    setRetainedSelection(selection, column->columnIndex());
}

void ColumnViewController::reloadColumnsFiltered(bool rereadRoot, const std::optional<QSet<QByteArray>> &onlyFolders,
                                                 bool rowsAreARead)
{
    for (const ColumnTableView *column : std::as_const(m_columnViews)) {
        if (column->isEditingName()) {
            m_hasDeferredReloadWhileRenaming = true;
            m_hasDeferredRootFileSystemReadWhileRenaming = m_hasDeferredRootFileSystemReadWhileRenaming || rereadRoot;
            return;
        }
    }
    const bool readRoot = rereadRoot || m_hasDeferredRootFileSystemReadWhileRenaming;
    m_hasDeferredReloadWhileRenaming = false;
    m_hasDeferredRootFileSystemReadWhileRenaming = false;
    if (takesNewSearchResults(readRoot)) {
        // Kept, the deeper columns would go on listing folders of the place the search began,
        // with a preview of a file that is no result, and hold the view scrolled to them: the
        // results in column 0 out of sight to the left, out of the keys' reach. The chain goes
        // back to column 0, scrolled into sight, as when the pane shows its root folder.
        rebuildFromCurrentDirectory();
        dropUnshownItemsSoon();
        return;
    }

    // The first column shows the pane's items. When they are the very list its table shows already
    // (one publication heard twice: by the pane and by its notice), what it keeps is what it
    // selects: a selection of thousands is not matched against its rows again.
    const bool rootUnchanged = !readRoot && m_viewModel && !m_columnData.isEmpty() && !m_columnViews.isEmpty()
                               && m_columnData[0].isSharedWith(m_viewModel->items())
                               && !m_columnViews[0]->hasPendingTableReload();
    const FileItemList rootSelection = rootUnchanged ? m_columnViews[0]->selectedItems() : FileItemList();
    auto reloads = [&rootSelection](qsizetype column) { return column > 0 || rootSelection.isEmpty(); };

    // Shared with the listings still to come back; each holds the keys of one column.
    auto keep = std::make_shared<std::vector<PathKeySet>>();
    keep->reserve(std::size_t(m_columnViews.size()));
    for (qsizetype i = 0; i < m_columnViews.size(); ++i)
        keep->push_back(reloads(i) ? selectionToKeep(int(i)) : PathKeySet());
    auto wanted = [&onlyFolders](const QUrl &folder) {
        return !onlyFolders || onlyFolders->contains(ColumnTableView::keyOf(folder));
    };

    bool listsOnWorkers = false;
    m_isRestoringSelections = true;
    for (qsizetype i = 0; i < m_columnURLs.size() && i < m_columnViews.size(); ++i) {
        if (!wanted(m_columnURLs[i]) || !reloads(i))
            continue;
        ColumnTableView *column = m_columnViews[i];
        const std::size_t index = std::size_t(i);
        if (i == 0 && !readRoot && m_viewModel) {
            const FileItemList before = column->items();
            m_columnData[0] = m_viewModel->items();
            column->updateItems(m_columnData[0], (*keep)[index]);
            followNextFolderIfMadeAgain(0, before, m_columnData[0]);
            firstColumnTookPaneItems();
            continue;
        }
        listsOnWorkers = true;
        startListing(column, m_columnURLs[i], i == 0, [this, column, keep, index, rowsAreARead](const FileItemList &items) {
            // A key or click while the folder was read chose anew: that choice is kept, not the
            // one taken when the reload began.
            (*keep)[index] = selectionToKeep(column->columnIndex());
            m_isRestoringSelections = true;
            const FileItemList before = column->items();
            m_columnData[column->columnIndex()] = items;
            column->updateItems(items, (*keep)[index]);
            applyKeptSelection(column, (*keep)[index]);
            updatePreviewOnceColumnsShowTheirRows();
            m_isRestoringSelections = false;
            followNextFolderIfMadeAgain(column->columnIndex(), before, items);
            if (column->columnIndex() == 0) {
                firstColumnTookPaneItems();
                dropUnshownItemsFromPaneSelection();
            }
            // Entries that came while the reload was on its way are in these rows, and the next
            // read finds nothing changed: the pane counts them now.
            if (FileViewControllerDelegate *pane = delegate(); pane && rowsAreARead && column->columnIndex() > 0)
                pane->fileViewDidReadItemsAgain(entriesReadAgain(before, items));
        });
    }
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        if (reloads(i))
            applyKeptSelection(m_columnViews[i], (*keep)[std::size_t(i)]);
        else
            setRetainedSelection(rootSelection, int(i));
    }
    updatePreviewOnceColumnsShowTheirRows();
    m_isRestoringSelections = false;
    // The first column has the pane's new items: what left them leaves the pane's selection at the
    // next turn, not once the tables have settled (a job emptying a large folder lists it again and
    // again); a turn of its own keeps the reload's turn short.
    // The columns read on workers are checked once their listings are in.
    const bool rootListedNow = !readRoot && m_viewModel && !m_columnURLs.isEmpty() && wanted(m_columnURLs[0]) && reloads(0);
    if (rootListedNow)
        dropUnshownItemsSoon();
    if (listsOnWorkers)
        checkPaneSelectionOnceSettled();
}

void ColumnViewController::followNextFolderIfMadeAgain(int columnIndex, const FileItemList &before,
                                                       const FileItemList &after)
{
    if (columnIndex < 0 || columnIndex + 1 >= m_columnURLs.size())
        return;
    const QByteArray next = ColumnTableView::keyOf(m_columnURLs[columnIndex + 1]);
    const auto listed = [&next](const FileItemList &items) -> FileItemPtr {
        const auto found = std::find_if(items.begin(), items.end(), [&next](const FileItemPtr &item) {
            return item->isNavigableFolder() && ColumnTableView::keyOf(openingURL(*item)) == next;
        });
        return found == items.end() ? nullptr : *found;
    };
    const FileItemPtr was = listed(before);
    const FileItemPtr is = listed(after);
    // Missing at the last read, or made again between two reads: a folder born anew has another
    // birth time, where the file system keeps one.
    const bool madeAgain = is && (!was || (was->creationDate() && is->creationDate()
                                           && was->creationDate() != is->creationDate()));
    if (madeAgain)
        m_folderWatchers->followFolderMadeAgain(m_columnURLs[columnIndex + 1]);
}

void ColumnViewController::dropUnshownItemsSoon()
{
    if (m_unshownItemsDropQueued)
        return;
    m_unshownItemsDropQueued = true;
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self] {
        if (!self)
            return;
        self->m_unshownItemsDropQueued = false;
        self->dropUnshownItemsFromPaneSelection();
    });
}

void ColumnViewController::checkPaneSelectionOnceSettled()
{
    // The reload kept its selections without a word to the pane; once the columns show their new
    // rows, the pane hears once of the items they no longer select. One check covers the reloads
    // that come while it waits.
    if (m_paneSelectionCheckQueued)
        return;
    m_paneSelectionCheckQueued = true;
    QPointer<ColumnViewController> self(this);
    performAfterColumnsSettle([self] {
        if (!self)
            return;
        self->m_paneSelectionCheckQueued = false;
        self->dropUnshownItemsFromPaneSelection();
    });
}

bool ColumnViewController::leadsToNextColumn(int columnIndex) const
{
    if (columnIndex < 0 || columnIndex + 1 >= m_columnURLs.size() || columnIndex >= m_columnViews.size())
        return false;
    const QByteArray next = ColumnTableView::keyOf(m_columnURLs[columnIndex + 1]);
    const FileItemList &rows = m_columnViews[columnIndex]->items();
    return std::any_of(rows.cbegin(), rows.cend(), [&next](const FileItemPtr &item) {
        if (!item->isNavigableFolder())
            return false;
        return (item->isAlias() ? ColumnTableView::keyOf(openingURL(*item)) : ColumnTableView::keyOf(*item)) == next;
    });
}

void ColumnViewController::dropUnshownItemsFromPaneSelection()
{
    FileViewControllerDelegate *pane = delegate();
    if (!pane || !m_viewModel || m_viewModel->selectedItems().isEmpty())
        return;
    const PathKeySet held = LocationList(m_viewModel->selectedItems().items()).pathKeys();
    // What the columns select of it (or will, once their coming pass has run), left to right: an
    // item that left its folder (dragged away, removed, not among search results) is no longer
    // the pane's, nor is a newer file that took its name, which no column selected. The columns
    // list other folders, so no item is selected in two of them. A column counts only while the
    // one left of it lists the row that leads to it: search results in the first column leave
    // the deeper columns on screen, but what they select is nobody's.
    FileItemList shown;
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        if (i > 0 && !leadsToNextColumn(int(i) - 1))
            break;
        for (const FileItemPtr &item : m_columnViews[i]->selectionAfterPendingReload()) {
            if (held.contains(ColumnTableView::keyOf(*item)))
                shown.append(item);
        }
    }
    if (shown.size() == held.size())
        return;
    // As the program's change: the window's status bar, menus and saved workspaces follow the
    // smaller selection, and the pane does not become active.
    const std::shared_ptr<void> programmatic = pane->programmaticSelection();
    pane->fileViewSelectionDidChange(shown);
}

void ColumnViewController::columnTableViewDidEndInlineRename()
{
    if (!m_hasDeferredReloadWhileRenaming)
        return;
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self] {
        if (self && self->m_hasDeferredReloadWhileRenaming)
            self->reloadColumns(false);
    });
}
