#include "pane/ListPaneFileView.h"

#include "views/ListViewController.h"

ListPaneFileView::ListPaneFileView(ListViewController *view, ViewFocusGate *focusGate)
    : PaneFileView(focusGate), m_view(view)
{
}

QWidget *ListPaneFileView::widget() const
{
    return m_view;
}

void ListPaneFileView::reloadItems()
{
    if (!m_view)
        return;
    m_view->updateLocationColumn();
    m_view->reloadItems();
}

void ListPaneFileView::refreshItems()
{
    if (m_view)
        m_view->refreshItems();
}

void ListPaneFileView::refreshTagDisplay()
{
    if (m_view)
        m_view->refreshVisibleRows();
}

void ListPaneFileView::cancelInlineRename()
{
    if (m_view)
        m_view->cancelInlineRename();
}

void ListPaneFileView::beginInlineRename()
{
    if (m_view)
        m_view->beginInlineRename();
}

void ListPaneFileView::focus()
{
    if (m_view && m_view->window()->isVisible() && keysMoveNow(true))
        m_view->outlineView()->setFocus(Qt::OtherFocusReason);
}

void ListPaneFileView::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    if (m_view)
        m_view->selectItems(urls, keysMoveNow(focus), animated);
}

void ListPaneFileView::selectItemAndBeginRename(const QUrl &url)
{
    if (m_view)
        m_view->selectItemAndBeginRename(url);
}

bool ListPaneFileView::trySelectItems(const QList<QUrl> &urls, bool animated, bool focus)
{
    return m_view && m_view->trySelectItems(urls, animated, keysMoveNow(focus));
}

void ListPaneFileView::selectArchiveResult(const QUrl &url, bool animated, bool focus)
{
    Q_UNUSED(focus);
    Q_UNUSED(animated); // the list selects an archive result without animation
    if (m_view)
        m_view->trySelectItems({url}, false, false); // the pane gives the keys, if they are its
}

void ListPaneFileView::selectAll()
{
    if (m_view)
        m_view->selectAllItems();
}

std::optional<QRect> ListPaneFileView::selectionAnchorRect(const QList<QUrl> &urls) const
{
    return m_view ? m_view->selectionAnchorRect(urls) : std::nullopt;
}
