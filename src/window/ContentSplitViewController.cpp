#include "window/ContentSplitViewController.h"

#include "browser/FilePath.h"
#include "platform/L10n.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QDir>
#include <QResizeEvent>
#include <cmath>

ContentSplitViewController::ContentSplitViewController(const QUrl &leftURL, const QUrl &rightURL,
                                                       const QUrl &bottomURL, QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
    , m_top(new TopPanesSplitViewController(leftURL, rightURL))
    , m_bottom(makeWindowPane(bottomURL))
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
    m_top->setMinimumHeight(minimumTopPanesHeight);
    m_bottom->setMinimumHeight(minimumBottomPaneHeight);
    m_bottom->setAccessibleName(L10n::text(QStringLiteral("pane.bottom")));
    addWidget(m_top);
    addWidget(m_bottom);
    setStretchFactor(0, 1);
    m_bottom->setVisible(isThreePaneMode);
}

ContentSplitViewController *ContentSplitViewController::makeWithURL(const QUrl &url)
{
    return new ContentSplitViewController(url, url, FilePath::toUrl(QFile::encodeName(QDir::homePath())));
}

void ContentSplitViewController::setPaneDelegate(WindowPaneOwner *owner, QObject *guard)
{
    m_top->setPaneDelegate(owner, guard);
    m_bottom->setOwner(owner, guard);
}

bool ContentSplitViewController::isBottomRowCollapsed() const
{
    return m_bottom->isHidden();
}

void ContentSplitViewController::applyThreePaneMode()
{
    if (isThreePaneMode && isBottomRowCollapsed()) {
        m_bottom->show();
        applyPendingBottomExpandHeights();
        return;
    }
    m_bottom->setVisible(isThreePaneMode);
    if (!isThreePaneMode) {
        pendingTopPanesHeightAfterBottomExpand.reset();
        pendingBottomPaneHeightAfterBottomExpand.reset();
    }
}

void ContentSplitViewController::applyPendingBottomExpandHeights()
{
    if (!m_hasLayout) {
        // The heights are resolved against the real height at the first layout.
        m_expandAtFirstLayout = true;
        return;
    }
    placeDivider(resolvedTopPanesHeight(pendingTopPanesHeightAfterBottomExpand, pendingBottomPaneHeightAfterBottomExpand));
    pendingTopPanesHeightAfterBottomExpand.reset();
    pendingBottomPaneHeightAfterBottomExpand.reset();
}

void ContentSplitViewController::placeDivider(double position)
{
    const int total = height() - handleWidth();
    const int top = int(std::lround(position));
    setSizes({top, total - top});
}

void ContentSplitViewController::applyPaneSizes(double topPanesHeight, double bottomPaneHeight, double leftPaneWidth,
                                                double rightPaneWidth)
{
    m_top->pendingLeftPaneWidth = leftPaneWidth;
    m_top->pendingRightPaneWidth = rightPaneWidth;
    m_top->applyPendingPaneWidths();
    if (isThreePaneMode) {
        const double position = resolvedTopPanesHeight(topPanesHeight, bottomPaneHeight);
        if (isBottomRowCollapsed() || !m_hasLayout) {
            pendingTopPanesHeightAfterBottomExpand = m_hasLayout ? position : topPanesHeight;
            pendingBottomPaneHeightAfterBottomExpand = bottomPaneHeight;
            m_expandAtFirstLayout = !m_hasLayout;
            return;
        }
        placeDivider(position);
    }
    pendingTopPanesHeightAfterBottomExpand.reset();
    pendingBottomPaneHeightAfterBottomExpand.reset();
}

double ContentSplitViewController::currentTopPanesHeight() const
{
    return m_hasLayout ? m_top->height() : 400;
}

double ContentSplitViewController::currentBottomPaneHeight() const
{
    return m_hasLayout && !isBottomRowCollapsed() ? m_bottom->height() : 250;
}

double ContentSplitViewController::resolvedTopPanesHeight(std::optional<double> preferredTop,
                                                          std::optional<double> preferredBottom) const
{
    return WindowGeometry::resolvedTopPanesHeight(m_hasLayout ? height() : 0, handleWidth(), preferredTop,
                                                  preferredBottom);
}

void ContentSplitViewController::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    if (event->size().height() <= 0)
        return;
    m_hasLayout = true;
    if (m_expandAtFirstLayout && !isBottomRowCollapsed()) {
        m_expandAtFirstLayout = false;
        applyPendingBottomExpandHeights();
    }
}
