#include "window/ContentSplitViewController.h"

#include "model/DesktopAnimationSetting.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QDir>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>
#include <cmath>

ContentSplitViewController::ContentSplitViewController(const QUrl &leftURL, const QUrl &rightURL,
                                                       const QUrl &bottomURL, QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
    , m_top(new TopPanesSplitViewController(leftURL, rightURL))
    , m_bottom(makeWindowPane(bottomURL))
    , m_rowAnimation(new QVariantAnimation(this))
{
    m_rowAnimation->setDuration(rowAnimationMs);
    m_rowAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_rowAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const int total = height() - handleWidth();
        const int bottom = std::clamp(value.toInt(), 0, total);
        setSizes({total - bottom, bottom});
    });
    connect(m_rowAnimation, &QVariantAnimation::finished, this, &ContentSplitViewController::finishBottomRowAnimation);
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
    finishBottomRowAnimation();
    const bool animate = shouldAnimateBottomRow();
    if (isThreePaneMode && isBottomRowCollapsed()) {
        if (!animate) {
            m_bottom->show();
            applyPendingBottomExpandHeights();
            return;
        }
        const int total = height() - handleWidth();
        const int top = int(std::lround(
            resolvedTopPanesHeight(pendingTopPanesHeightAfterBottomExpand, pendingBottomPaneHeightAfterBottomExpand)));
        m_bottom->setMinimumHeight(0);
        m_bottom->show();
        setSizes({total, 0});
        animateBottomRow(0, total - top, [this] {
            m_bottom->setMinimumHeight(minimumBottomPaneHeight);
            applyPendingBottomExpandHeights();
        });
        return;
    }
    if (!isThreePaneMode) {
        pendingTopPanesHeightAfterBottomExpand.reset();
        pendingBottomPaneHeightAfterBottomExpand.reset();
    }
    if (!isThreePaneMode && !isBottomRowCollapsed() && animate) {
        m_bottom->setMinimumHeight(0);
        animateBottomRow(m_bottom->height(), 0, [this] {
            m_bottom->hide();
            m_bottom->setMinimumHeight(minimumBottomPaneHeight);
        });
        return;
    }
    m_bottom->setVisible(isThreePaneMode);
}

bool ContentSplitViewController::shouldAnimateBottomRow() const
{
    return m_hasLayout && isVisible() && !DesktopAnimationSetting::shared().reduceMotion();
}

bool ContentSplitViewController::isAnimatingBottomRow() const
{
    return m_rowAnimation->state() == QAbstractAnimation::Running;
}

void ContentSplitViewController::animateBottomRow(int fromHeight, int toHeight, std::function<void()> done)
{
    m_rowAnimationDone = std::move(done);
    m_rowAnimation->setStartValue(fromHeight);
    m_rowAnimation->setEndValue(toHeight);
    m_rowAnimation->start();
}

void ContentSplitViewController::finishBottomRowAnimation()
{
    m_rowAnimation->stop();
    if (std::function<void()> done = std::exchange(m_rowAnimationDone, {}))
        done();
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
    finishBottomRowAnimation();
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
