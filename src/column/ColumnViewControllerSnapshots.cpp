// The in-memory column state a pane tab keeps: capturing it from the live columns and rebuilding
// the columns from it without listing any folder; and the model's selection a new column view
// starts from, shown the same way.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/HorizontalScrollView.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "views/FileViewControllerDelegate.h"
#include "views/FileViewIdentity.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollBar>

namespace {

QUrl standardized(const QUrl &url)
{
    return FilePath::standardizedUrl(url);
}

// Standardised, without repeats, in the order first met. Listed items are so already.
LocationList standardizedUnique(const LocationList &selection)
{
    if (selection.holdsItems())
        return selection;
    const QList<QUrl> urls = selection.urls();
    QList<QUrl> result;
    QSet<QByteArray> seen;
    for (const QUrl &url : urls) {
        const QUrl clean = standardized(url);
        if (!seen.contains(ColumnTableView::keyOf(clean))) {
            seen.insert(ColumnTableView::keyOf(clean));
            result << clean;
        }
    }
    return result;
}

} // namespace

std::optional<ColumnViewController::RuntimeColumnSnapshot> ColumnViewController::captureRuntimeSnapshot() const
{
    const qsizetype n = std::min(m_columnURLs.size(), m_columnData.size());
    if (n == 0)
        return std::nullopt;
    QList<QUrl> urls;
    QList<LocationList> selected;
    QList<LocationList> retained;
    for (qsizetype i = 0; i < n; ++i) {
        urls << standardized(m_columnURLs[i]);
        // The columns' own items: listed items are standard and each once.
        LocationList shown;
        if (i < m_columnViews.size()) {
            shown = m_columnViews[i]->selectedItems();
            if (shown.isEmpty() && i < m_retainedSelectedURLsByColumn.size())
                shown = m_retainedSelectedURLsByColumn[i];
        }
        selected << shown;
        retained << (i < m_retainedSelectedURLsByColumn.size() ? m_retainedSelectedURLsByColumn[i] : LocationList());
    }
    std::optional<QUrl> active;
    if (m_viewModel && m_viewModel->activeDirectoryURL().isValid())
        active = standardized(m_viewModel->activeDirectoryURL());
    const double offset = m_scrollView->horizontalScrollBar()->value();
    return RuntimeColumnSnapshot(urls.constFirst(), urls, m_columnData.mid(0, n), selected, retained, active, offset);
}

bool ColumnViewController::restoreRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot)
{
    if (snapshot.columnURLs.isEmpty() || snapshot.columnItems.size() != snapshot.columnURLs.size())
        return false;
    m_suppressActivationCallbacks = true;
    m_suppressSelectionDelegateCallbacks = true;
    m_isRestoringSelections = true;
    // A restore or listing still on its way belongs to the columns being replaced.
    m_walk.reset();
    m_columnURLs.clear();
    for (const QUrl &url : snapshot.columnURLs)
        m_columnURLs << standardized(url);
    m_columnData = snapshot.columnItems;
    m_retainedSelectedURLsByColumn.clear();
    for (const LocationList &retained : snapshot.retainedSelectedURLsByColumn)
        m_retainedSelectedURLsByColumn << standardizedUnique(retained);
    while (m_retainedSelectedURLsByColumn.size() < m_columnURLs.size())
        m_retainedSelectedURLsByColumn.append(LocationList());
    // The columns show the rows the pane tab kept of its folder.
    m_firstColumnAwaitsItems = false;
    rebuildColumnViews(false);
    const QList<LocationList> selections = selectionsToRestore(snapshot);
    applyColumnSelections(selections, QStringLiteral("runtime_snapshot"));
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self, selections] {
        if (!self)
            return;
        self->applyColumnSelections(selections, QStringLiteral("runtime_snapshot_async"));
        self->refreshPreviewAfterRuntimeRestore();
        if (self)
            self->reportRuntimeRestoreSelection();
    });
    if (m_viewModel)
        m_viewModel->setActiveDirectoryURL(snapshot.activeDirectoryURL ? *snapshot.activeDirectoryURL
                                                                       : m_columnURLs.constLast());
    const double offset = snapshot.horizontalScrollOffsetX;
    MainQueue::async(this, [self, offset] {
        if (!self)
            return;
        QScrollBar *bar = self->m_scrollView->horizontalScrollBar();
        // The strip takes its restored width first, so that the offset is clamped to it.
        self->m_stack->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The content's extent: max(0, document width - visible width) is the bar's maximum.
        bar->setValue(int(std::lround(std::clamp(offset, 0.0, double(std::max(0, bar->maximum()))))));
    });
    m_isRestoringSelections = false;
    m_suppressSelectionDelegateCallbacks = false;
    m_suppressActivationCallbacks = false;
    return true;
}

QList<LocationList> ColumnViewController::selectionsToRestore(const RuntimeColumnSnapshot &snapshot) const
{
    QList<LocationList> selections;
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        if (i < snapshot.selectedURLsByColumn.size())
            selections << standardizedUnique(snapshot.selectedURLsByColumn[i]);
        else if (i < snapshot.retainedSelectedURLsByColumn.size())
            selections << standardizedUnique(snapshot.retainedSelectedURLsByColumn[i]);
        else
            selections << LocationList();
    }
    return selections;
}

void ColumnViewController::applyColumnSelections(const QList<LocationList> &selections, const QString &reason)
{
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        ColumnTableView *column = m_columnViews[i];
        const LocationList wanted = selections.value(i);
        PathKeySet keys = wanted.pathKeys();
        QList<int> rows;
        const FileItemList &items = column->items();
        for (qsizetype row = 0; row < items.size(); ++row)
            if (keys.contains(ColumnTableView::keyOf(*items[row])))
                rows << int(row);
        column->setSelectionKeysForNextReload(std::move(keys));
        // The table shows its rows after its reload pass; until then the pass selects them.
        const bool shown = !column->hasPendingTableReload();
        if (shown && rows != column->selectedRows()) {
            column->beginSuppressSelectionDidChange(reason);
            column->selectRowsExclusively(rows);
            column->endSuppressSelectionDidChange(reason);
        }
        setRetainedSelection(wanted, int(i));
    }
}

void ColumnViewController::refreshPreviewAfterRuntimeRestore()
{
    removePreview();
    for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
        const FileItemList items = m_columnViews[i]->selectedItems();
        if (items.isEmpty())
            continue;
        if (items.size() >= 2)
            showPreviewForItems(items);
        else if (!items.constFirst()->isNavigableFolder())
            showPreviewForItem(items.constFirst());
        return;
    }
}

void ColumnViewController::reportRuntimeRestoreSelection()
{
    FileViewControllerDelegate *pane = delegate();
    if (!pane || !m_viewModel)
        return;
    // The columns' selections came back without their reports, which would open and trim
    // columns: the pane hears of the shown one here, or its commands and the next tab switch
    // would act on the selection of the tab shown before.
    FileItemList shown;
    for (qsizetype i = m_columnViews.size() - 1; i >= 0 && shown.isEmpty(); --i)
        shown = m_columnViews[i]->selectionAfterPendingReload();
    if (ColumnTableView::selectionKey(shown) == ColumnTableView::selectionKey(m_viewModel->selectedItems().items()))
        return;
    const std::shared_ptr<void> programmatic = pane->programmaticSelection();
    pane->fileViewSelectionDidChange(shown);
}

void ColumnViewController::showModelSelection()
{
    if (!m_viewModel || m_columnViews.isEmpty() || m_viewModel->selectedItems().isEmpty())
        return;
    ColumnTableView *root = m_columnViews.constFirst();
    const FileItemList &items = root->items();
    const FileViewIdentity::SelectionMatch match =
        FileViewIdentity::matchSelection(m_viewModel->selectedItems().items(), items);
    QList<QByteArray> paths;
    paths.reserve(match.positions.size());
    for (const qsizetype position : match.positions)
        paths.append(ColumnTableView::keyOf(*items[position]));
    PathKeySet keys(std::move(paths));
    // The model holds this selection already: the first column's coming pass selects it without
    // a report, as it does a pane tab's columns that come back, here by the items' own keys (no
    // retained selection by URL, which would cost a large selection a URL per item now and at
    // every capture of the pane tab's columns).
    root->setSelectionKeysForNextReload(keys);
    if (!match.missing.isEmpty()) {
        // Items outside the root folder (in the list's open folders) leave the model's
        // selection, as the program's change, so that the commands act only on what is shown
        // selected.
        FileItemList found;
        for (const qsizetype position : match.positions)
            found << items[position];
        QPointer<ColumnViewController> self(this);
        if (FileViewControllerDelegate *pane = delegate()) {
            const std::shared_ptr<void> programmatic = pane->programmaticSelection();
            pane->fileViewSelectionDidChange(found);
        }
        if (!self)
            return;
    }
    if (match.positions.isEmpty())
        return;
    const int firstRow = int(match.positions.constFirst());
    // One selected folder is entered as a click on it enters it: its column opens next, so that
    // Right walks into it, and it becomes the chain's active folder, which leaving the column
    // view then shows.
    if (match.positions.size() == 1)
        openSelectedFolderInNextColumn({items[firstRow]}, root);
    // One file gets its preview, as a click on it does; several get none, as after Select All:
    // the summary of a large selection reads the tags of every item.
    const bool preview = match.positions.size() == 1;
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> column(root);
    root->performWhenContentsShown([self, column, firstRow, preview] {
        // Unless a click has chosen something else meanwhile.
        if (!self || !column || !self->isLive(column) || column->selectedRows().value(0, -1) != firstRow)
            return;
        if (preview)
            self->refreshPreviewAfterRuntimeRestore();
        column->scrollToRow(firstRow, false);
    });
}
