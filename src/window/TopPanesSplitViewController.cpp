#include "window/TopPanesSplitViewController.h"

#include "platform/L10n.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QResizeEvent>
#include <cmath>

TopPanesSplitViewController::TopPanesSplitViewController(const QUrl &leftURL, const QUrl &rightURL, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_left(makeWindowPane(leftURL))
    , m_right(makeWindowPane(rightURL))
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
    // Screen readers (and the end-to-end tests) tell the panes apart by these names.
    m_left->setAccessibleName(L10n::text(QStringLiteral("pane.left")));
    m_right->setAccessibleName(L10n::text(QStringLiteral("pane.right")));
    for (WindowPane *pane : {m_left, m_right}) {
        pane->setMinimumWidth(minimumPaneWidth);
        addWidget(pane);
    }
}

void TopPanesSplitViewController::setPaneDelegate(WindowPaneOwner *owner, QObject *guard)
{
    m_left->setOwner(owner, guard);
    m_right->setOwner(owner, guard);
}

void TopPanesSplitViewController::applyPendingPaneWidths()
{
    if (count() < 2 || !pendingLeftPaneWidth || !pendingRightPaneWidth)
        return;
    const double available = m_hasLayout ? width() - handleWidth() : 0;
    if (available <= 0)
        return;
    const double position =
        WindowGeometry::paneDividerPosition(*pendingLeftPaneWidth, *pendingRightPaneWidth, available);
    const int left = int(std::lround(position));
    setSizes({left, int(available) - left});
    pendingLeftPaneWidth.reset();
    pendingRightPaneWidth.reset();
}

double TopPanesSplitViewController::currentLeftPaneWidth() const
{
    return m_hasLayout ? m_left->width() : 450;
}

double TopPanesSplitViewController::currentRightPaneWidth() const
{
    return m_hasLayout ? m_right->width() : 450;
}

void TopPanesSplitViewController::deactivatePanes()
{
    deactivatePane(m_left);
    deactivatePane(m_right);
}

void TopPanesSplitViewController::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (event->size().width() > 0)
        m_hasLayout = true;
    applyPendingPaneWidths();
}

void deactivatePane(WindowPane *pane)
{
    const bool wasActive = pane->isActivePane();
    pane->setActivePane(false);
    if (wasActive) {
        pane->cancelInlineRename();
        pane->discardInlineTagEditing();
    }
}
