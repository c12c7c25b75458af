#include "pane/IconPaneFileView.h"

#include "pane/SelectionURLs.h"
#include "views/IconGridView.h"
#include "views/IconItemModel.h"
#include "views/IconViewController.h"

IconPaneFileView::IconPaneFileView(IconViewController *view, ViewFocusGate *focusGate)
    : PaneFileView(focusGate), m_view(view)
{
}

QWidget *IconPaneFileView::widget() const
{
    return m_view;
}

void IconPaneFileView::reloadItems()
{
    if (m_view)
        m_view->reloadItems();
}

void IconPaneFileView::refreshItems()
{
    if (m_view)
        m_view->refreshItems();
}

void IconPaneFileView::refreshTagDisplay()
{
    if (!m_view)
        return;
    const auto [first, last] = m_view->gridView()->visibleRows();
    if (first <= last)
        m_view->itemModel()->refreshRows(first, last);
}

void IconPaneFileView::cancelInlineRename()
{
    if (m_view)
        m_view->cancelInlineRename();
}

void IconPaneFileView::beginInlineRename()
{
    if (m_view)
        m_view->beginInlineRename();
}

void IconPaneFileView::focus()
{
    if (m_view && m_view->window()->isVisible() && keysMoveNow(true))
        m_view->gridView()->setFocus(Qt::OtherFocusReason);
}

void IconPaneFileView::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    if (m_view)
        m_view->selectItems(urls, keysMoveNow(focus), animated);
}

void IconPaneFileView::selectItemAndBeginRename(const QUrl &url)
{
    if (m_view)
        m_view->selectItemAndBeginRename(url);
}

void IconPaneFileView::selectArchiveResult(const QUrl &url, bool animated, bool focus)
{
    if (!m_view)
        return;
    m_view->setSelectionURLsForNextReload(SelectionURLs::uniqueStandardized({url}));
    m_view->selectItem(url, animated, keysMoveNow(focus));
    m_view->scheduleReload();
}

void IconPaneFileView::selectAll()
{
    if (m_view)
        m_view->selectAllItems();
}

std::optional<QRect> IconPaneFileView::selectionAnchorRect(const QList<QUrl> &urls) const
{
    return m_view ? m_view->selectionAnchorRect(urls) : std::nullopt;
}
