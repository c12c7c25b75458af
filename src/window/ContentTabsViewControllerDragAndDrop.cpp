// Drag and drop of ContentTabsViewController: tab drags within and between windows, tearing a
// tab off into a new window, the bar shown for a tab drag, spring-loading a tab during a file
// drag, and the add button.

#include "window/ContentTabsViewController.h"

#include "browser/BrowserViewModel.h"
#include "fileops/DropImportPasteboard.h"
#include "tabs/TabBarDropView.h"
#include "tabs/TabPillView.h"
#include "tabs/WorkspaceTabGeometry.h"
#include "window/ContentSplitViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowPane.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace Geometry = WorkspaceTabGeometry;

namespace {

constexpr int temporaryTabBarHideMs = 80;

bool carriesTab(const QDropEvent &drag)
{
    return drag.mimeData() && drag.mimeData()->hasFormat(ContentTabsViewController::internalTabPasteboardType);
}

} // namespace

void ContentTabsViewController::tabDragBegan(const QUuid &tabID, TabPillView *pill, int index)
{
    const double fitting = pill ? pill->sizeHint().width() : 0;
    const double current = pill ? pill->width() : 0;
    draggedTabEstimatedWidth = std::max({fitting, current, Geometry::minimumDropGapWidth});
    activeTabDrag = std::make_shared<DragInfo>(DragInfo{this, tabID, false});
    selectTab(index);
    hiddenDuringDragTabID = tabID;
    rebuildTabStrip();
}

void ContentTabsViewController::tabDragEnded(const QUuid &tabID, const QPoint &screenPoint)
{
    const std::shared_ptr<DragInfo> drag = activeTabDrag;
    // Released anywhere but on a tab bar or another window's content: a new window, unless it
    // was this window's only tab.
    if (drag && drag->source == this && drag->tabID == tabID && !drag->dropped && m_tabs.size() > 1)
        tearOffTab(tabID, screenPoint);
    dropTargetIndex.reset();
    hiddenDuringDragTabID.reset();
    rebuildTabStrip();
    activeTabDrag.reset();
}

Qt::DropAction ContentTabsViewController::tabBarDropViewDraggingUpdated(TabBarDropView *view, const QDropEvent &drag)
{
    if (!activeTabDrag || !carriesTab(drag)) {
        if (view == m_tabBarContainer && drag.mimeData() && DropImportResolver::canResolve(*drag.mimeData())) {
            updateWorkspaceSpringLoad(drag.position());
            return Qt::CopyAction;
        }
        cancelWorkspaceSpringLoad();
        return Qt::IgnoreAction;
    }
    cancelWorkspaceSpringLoad();
    if (m_pendingTemporaryTabBarHide) {
        m_scheduler.cancel(*m_pendingTemporaryTabBarHide);
        m_pendingTemporaryTabBarHide.reset();
    }
    if (view == m_contentContainerView && !isTabBarToBeShown()) {
        // The bar appears so that the tab can be placed.
        temporaryTabBarVisibleForDrag = true;
        updateTabBarVisibility(true);
    }
    if (view == m_tabBarContainer) {
        setDropTargetIndexAnimated(dropIndex(drag.position()));
        return Qt::MoveAction;
    }
    setDropTargetIndexAnimated(std::nullopt);
    return Qt::MoveAction;
}

int ContentTabsViewController::dropIndex(const QPointF &pointInBar) const
{
    const double x = m_tabsStackView->mapFrom(m_tabBarContainer, pointInBar.toPoint()).x();
    QList<double> midpoints;
    for (QWidget *view : m_arranged)
        midpoints.append(QRectF(view->geometry()).center().x());
    return Geometry::dropIndex(midpoints, x, visibleTabIndices(), int(m_tabs.size()));
}

void ContentTabsViewController::tabBarDropViewDraggingExited(TabBarDropView *view)
{
    cancelWorkspaceSpringLoad();
    setDropTargetIndexAnimated(std::nullopt);
    if ((view == m_contentContainerView || view == m_tabBarContainer) && temporaryTabBarVisibleForDrag)
        scheduleTemporaryTabBarHide();
}

void ContentTabsViewController::scheduleTemporaryTabBarHide()
{
    if (!temporaryTabBarVisibleForDrag)
        return;
    if (m_pendingTemporaryTabBarHide)
        m_scheduler.cancel(*m_pendingTemporaryTabBarHide);
    // The short delay keeps the bar from flickering while the pointer crosses from the content
    // into the bar.
    m_pendingTemporaryTabBarHide = m_scheduler.after(temporaryTabBarHideMs, this, [this] {
        m_pendingTemporaryTabBarHide.reset();
        if (!temporaryTabBarVisibleForDrag || isPointerOverTabAreas())
            return;
        temporaryTabBarVisibleForDrag = false;
        updateTabBarVisibility(true);
    });
}

bool ContentTabsViewController::isPointerOverTabAreas() const
{
    if (!isVisible())
        return false;
    const QPoint global = pointerLocation();
    const auto over = [&](const QWidget *area) {
        return area->isVisible() && area->rect().contains(area->mapFromGlobal(global));
    };
    return over(m_contentContainerView) || over(m_tabBarContainer);
}

bool ContentTabsViewController::tabBarDropViewPerformDrop(TabBarDropView *view, const QDropEvent &drag)
{
    cancelWorkspaceSpringLoad();
    const std::shared_ptr<DragInfo> info = activeTabDrag;
    // Files dropped on the bar and tab drags of another process are refused: the bar only
    // spring-loads.
    if (!info || !info->source || !carriesTab(drag)) {
        finishTabDrop();
        return false;
    }
    const int target =
        view == m_tabBarContainer && dropTargetIndex ? *dropTargetIndex : int(m_tabs.size());
    if (info->source == this) {
        const int from = indexOfTab(info->tabID);
        if (view == m_contentContainerView || from < 0) {
            finishTabDrop();
            return false;
        }
        info->dropped = true;
        moveTab(from, target);
        finishTabDrop();
        return true;
    }
    const QPointer<ContentTabsViewController> source = info->source;
    const std::optional<std::pair<TabItem, bool>> detached = source->detachTab(info->tabID);
    if (!detached) {
        finishTabDrop();
        return false;
    }
    info->dropped = true;
    insertTab(detached->first, target);
    if (QWidget *host = window(); host != this) {
        host->raise();
        host->activateWindow();
    }
    if (detached->second)
        source->scheduleCloseOwnWindow();
    finishTabDrop();
    return true;
}

void ContentTabsViewController::finishTabDrop()
{
    if (m_pendingTemporaryTabBarHide) {
        m_scheduler.cancel(*m_pendingTemporaryTabBarHide);
        m_pendingTemporaryTabBarHide.reset();
    }
    setDropTargetIndexAnimated(std::nullopt);
    temporaryTabBarVisibleForDrag = false;
    updateTabBarVisibility(true);
}

void ContentTabsViewController::tearOffTab(const QUuid &tabID, const QPoint &screenPoint)
{
    const std::optional<std::pair<TabItem, bool>> detached = detachTab(tabID);
    if (!detached)
        return;
    MainWindowController *window = makeRegisteredWindowController();
    window->showWindowWithFadeIn(detached->first, m_animationsEnabled ? std::optional(screenPoint) : std::nullopt);
    if (detached->second)
        scheduleCloseOwnWindow();
}

// Spring-loading.

std::optional<int> ContentTabsViewController::springLoadTabIndex(const QPointF &pointInBar) const
{
    const QPointF point = m_tabsStackView->mapFrom(m_tabBarContainer, pointInBar.toPoint());
    QList<Geometry::StripItem> items;
    for (QWidget *view : m_arranged) {
        Geometry::StripItem item;
        item.isPill = qobject_cast<TabPillView *>(view) != nullptr;
        item.frame = view->geometry();
        items.append(item);
    }
    return Geometry::springLoadTabIndex(items, point);
}

void ContentTabsViewController::updateWorkspaceSpringLoad(const QPointF &pointInBar)
{
    const std::optional<int> index = springLoadTabIndex(pointInBar);
    if (!index || *index == selectedIndex) {
        cancelWorkspaceSpringLoad();
        return;
    }
    if (highlightedWorkspaceSpringLoadIndex != index) {
        highlightedWorkspaceSpringLoadIndex = index;
        const QList<TabPillView *> shown = pills();
        for (int k = 0; k < shown.size(); ++k) {
            const bool highlighted = k == *index;
            if (shown[k]->isSpringLoadingHighlighted == highlighted)
                continue;
            shown[k]->isSpringLoadingHighlighted = highlighted;
            shown[k]->updateSpringLoadPulse();
            shown[k]->updateAppearance();
        }
    }
    if (pendingWorkspaceSpringLoadIndex == index)
        return;
    pendingWorkspaceSpringLoadIndex = index;
    if (m_workspaceSpringLoadTimer)
        m_scheduler.cancel(*m_workspaceSpringLoadTimer);
    const int armed = *index;
    m_workspaceSpringLoadTimer = m_scheduler.after(workspaceTabSpringLoadDelayMs, this, [this, armed] {
        m_workspaceSpringLoadTimer.reset();
        workspaceSpringLoadTimerFired(armed);
    });
}

void ContentTabsViewController::workspaceSpringLoadTimerFired(int index)
{
    if (pendingWorkspaceSpringLoadIndex == index) {
        pendingWorkspaceSpringLoadIndex.reset();
        selectTab(index);
    }
    cancelWorkspaceSpringLoad();
}

void ContentTabsViewController::cancelWorkspaceSpringLoad()
{
    pendingWorkspaceSpringLoadIndex.reset();
    if (m_workspaceSpringLoadTimer) {
        m_scheduler.cancel(*m_workspaceSpringLoadTimer);
        m_workspaceSpringLoadTimer.reset();
    }
    if (!highlightedWorkspaceSpringLoadIndex)
        return;
    highlightedWorkspaceSpringLoadIndex.reset();
    for (TabPillView *pill : pills()) {
        if (!pill->isSpringLoadingHighlighted)
            continue;
        pill->isSpringLoadingHighlighted = false;
        pill->updateSpringLoadPulse();
        pill->updateAppearance();
    }
}

// The add button.

void ContentTabsViewController::addTabButtonClicked()
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *split = qobject_cast<MainSplitViewController *>(ancestor)) {
            split->openNewWorkspaceTab();
            return;
        }
    }
    QUrl folder = initialLeftURL;
    if (selectedIndex >= 0 && selectedIndex < m_tabs.size() && m_tabs[selectedIndex].contentController)
        folder = m_tabs[selectedIndex].contentController->topPanesController()->leftPaneContainer()->viewModel()->currentURL();
    addTab(folder);
}
