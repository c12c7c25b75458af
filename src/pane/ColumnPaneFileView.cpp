#include "pane/ColumnPaneFileView.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/SelectionURLs.h"

ColumnPaneFileView::ColumnPaneFileView(ColumnViewController *view) : m_view(view)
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
    // The column view's inline rename comes with its rename support.
}

void ColumnPaneFileView::focus()
{
    if (m_view)
        m_view->focusActiveColumn();
}

void ColumnPaneFileView::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    // Selection by URL comes with the column view's selection operations.
    Q_UNUSED(urls);
    Q_UNUSED(focus);
    Q_UNUSED(animated);
}

void ColumnPaneFileView::selectItemAndBeginRename(const QUrl &url)
{
    Q_UNUSED(url);
}

void ColumnPaneFileView::selectArchiveResult(const QUrl &url, bool animated)
{
    Q_UNUSED(animated);
    if (!m_view)
        return;
    m_view->restorePath(SelectionURLs::folderOf(url));
    m_view->reloadColumns(false);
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

void ColumnPaneFileView::selectItemsAndSyncColumns(const QList<QUrl> &urls)
{
    Q_UNUSED(urls);
}

void ColumnPaneFileView::rebuildFromCurrentDirectory()
{
    if (m_view)
        m_view->rebuildFromCurrentDirectory();
}
