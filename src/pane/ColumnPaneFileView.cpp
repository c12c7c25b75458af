#include "pane/ColumnPaneFileView.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/SelectionURLs.h"
#include "pane/ViewFocusGate.h"

ColumnPaneFileView::ColumnPaneFileView(ColumnViewController *view, ViewFocusGate *focusGate)
    : PaneFileView(focusGate), m_view(view)
{
}

QWidget *ColumnPaneFileView::widget() const
{
    return m_view;
}

void ColumnPaneFileView::reloadItems()
{
    if (!m_view)
        return;
    // A new view builds its chain from the model once; later publications re-read the columns.
    if (!m_view->isViewLoaded())
        m_view->loadViewIfNeeded();
    else
        m_view->reloadColumns(false);
}

void ColumnPaneFileView::refreshItems()
{
    // Only the first column shows the model's items; the deeper ones list their folders themselves.
    if (m_view && m_view->isViewLoaded())
        m_view->refreshRootItems();
}

void ColumnPaneFileView::refreshTagDisplay()
{
    if (!m_view)
        return;
    for (ColumnTableView *column : m_view->columnViews())
        column->refreshVisibleColumnCells();
    m_view->updatePreview();
}

void ColumnPaneFileView::cancelInlineRename()
{
    if (!m_view)
        return;
    // Every column, not only the focused one: an edit may be open in any of them.
    for (ColumnTableView *column : m_view->columnViews())
        column->cancelInlineRename();
}

void ColumnPaneFileView::beginInlineRename()
{
    if (m_view)
        m_view->beginInlineRename();
}

void ColumnPaneFileView::focus()
{
    if (m_view && keysMoveNow(true))
        m_view->focusActiveColumn();
}

QList<QWidget *> ColumnPaneFileView::keyboardControls() const
{
    const ColumnPreviewView *preview = m_view ? m_view->previewView() : nullptr;
    return preview ? preview->keyboardControls() : QList<QWidget *>();
}

void ColumnPaneFileView::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    if (m_view)
        m_view->selectItems(urls, keysMoveNow(focus), animated);
}

void ColumnPaneFileView::reportDrawnSelection()
{
    if (m_view)
        m_view->reportRuntimeRestoreSelection();
}

void ColumnPaneFileView::selectItemAndBeginRename(const QUrl &url)
{
    if (m_view)
        m_view->selectItemAndBeginRename(url);
}

void ColumnPaneFileView::selectArchiveResult(const QUrl &url, bool animated, bool focus)
{
    if (!m_view)
        return;
    m_view->restorePath(SelectionURLs::folderOf(url));
    m_view->reloadColumns(false);
    QPointer<ColumnViewController> view = m_view;
    // The keys move, if they do, when the item is selected, once the columns have settled.
    QPointer<ViewFocusGate> gate = focusGate();
    m_view->performAfterColumnsSettle([view, gate, url, animated, focus] {
        if (view)
            view->selectItemAndTrimColumns(url, animated, focus && (!gate || gate->mayFocusNow()));
    });
}

void ColumnPaneFileView::clearSelectionForArchiveResult()
{
    if (m_view)
        m_view->clearSelectionForArchiveResult();
}

void ColumnPaneFileView::revealFolderThen(const QUrl &folder, std::function<void()> then)
{
    if (!m_view)
        return;
    m_view->restorePath(folder);
    m_view->reloadColumns(false);
    m_view->performAfterColumnsSettle(std::move(then));
}

void ColumnPaneFileView::selectItemsAndSyncColumns(const QList<QUrl> &, const PathKeySet &keys, bool focus)
{
    if (m_view)
        m_view->selectItemsAndSyncColumns(keys, true, keysMoveNow(focus));
}

void ColumnPaneFileView::performAfterListingsSettle(std::function<void()> then)
{
    if (m_view)
        m_view->performAfterColumnsSettle(std::move(then));
}

void ColumnPaneFileView::discardInlineTagEditing()
{
    if (m_view && m_view->previewView())
        m_view->previewView()->discardInlineTagEditing();
}

void ColumnPaneFileView::setInlinePreviewSuspendedForQuickLook(bool suspended)
{
    if (m_view)
        m_view->setInlinePreviewSuspendedByQuickLook(suspended);
}

void ColumnPaneFileView::rebuildFromCurrentDirectory()
{
    if (m_view)
        m_view->rebuildFromCurrentDirectory();
}

void ColumnPaneFileView::selectAll()
{
    if (m_view)
        m_view->selectAllInFocusedColumn();
}

void ColumnPaneFileView::removeDeletedItems(const QList<QUrl> &urls)
{
    if (m_view)
        m_view->removeDeletedItems(urls);
}

std::optional<QRect> ColumnPaneFileView::selectionAnchorRect(const QList<QUrl> &urls) const
{
    return m_view ? m_view->selectionAnchorRect(urls) : std::nullopt;
}
