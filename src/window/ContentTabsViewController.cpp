#include "window/ContentTabsViewController.h"

#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "pane/PaneChromeColors.h"
#include "pane/PaneHoverCircleButton.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "tabs/TabBarDropView.h"
#include "tabs/TabBarLayerView.h"
#include "tabs/TabPillView.h"
#include "tabs/WorkspaceTabColors.h"
#include "tabs/WorkspaceTabGeometry.h"
#include "tabs/WorkspaceTabPrompter.h"
#include "window/ContentSplitViewController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowPane.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace Geometry = WorkspaceTabGeometry;
using WorkspaceTabColors::SystemColor;

const QString ContentTabsViewController::internalTabPasteboardType = QStringLiteral("com.vellumarch.internal-tab");
std::shared_ptr<ContentTabsViewController::DragInfo> ContentTabsViewController::activeTabDrag;

namespace {

constexpr int barAnimationMs = 120;
constexpr int stripAnimationMs = 140;
constexpr int scrollAnimationMs = 120;
constexpr int lateStripLayoutMs = 16;
constexpr double gapCornerRadius = 10;
constexpr double trackCornerRadius = 13;
constexpr int addButtonSymbolSize = 13;

} // namespace

ContentTabsViewController::ContentTabsViewController(const QUrl &initialLeftURL, const QUrl &initialRightURL,
                                                     const QUrl &initialBottomURL, QWidget *parent,
                                                     Scheduler *scheduler)
    : TabAppearanceObservingView(parent)
    , initialLeftURL(initialLeftURL)
    , initialRightURL(initialRightURL)
    , initialBottomURL(initialBottomURL)
    , pointerLocation([] { return QCursor::pos(); })
    , m_scheduler(scheduler ? *scheduler : Scheduler::system())
    , m_clock(&Clock::system())
    , m_prompter(WorkspaceTabPrompter::standard())
{
    buildTabBar();
    onEffectiveAppearanceChanged = [this] { refreshAppearance(); };
}

ContentTabsViewController::~ContentTabsViewController()
{
    onEffectiveAppearanceChanged = nullptr;
    if (m_workspaceSpringLoadTimer)
        m_scheduler.cancel(*m_workspaceSpringLoadTimer);
    if (m_pendingTemporaryTabBarHide)
        m_scheduler.cancel(*m_pendingTemporaryTabBarHide);
    // Undoing a step of this window would show its layouts nowhere; the steps go with it.
    forgetUndoSteps();
    // The layouts belong to the tab records, not to this widget: they leave the widget tree
    // before it deletes its children.
    for (const TabItem &tab : std::as_const(m_tabs))
        releaseLayout(tab);
}

// The tab records own their layout together; the last one to go deletes it. It may be inside
// one of its own handlers at that moment, so the deletion waits for the event loop.
std::shared_ptr<ContentSplitViewController> ContentTabsViewController::shareLayout(ContentSplitViewController *layout)
{
    return std::shared_ptr<ContentSplitViewController>(layout, [](ContentSplitViewController *widget) {
        widget->hide();
        widget->deleteLater();
    });
}

void ContentTabsViewController::setDelegate(ContentTabsViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

void ContentTabsViewController::setPaneDelegate(WindowPaneOwner *owner, QObject *guard)
{
    m_paneOwner = owner;
    m_paneOwnerGuard = guard;
}

void ContentTabsViewController::propagatePaneDelegate()
{
    for (ContentSplitViewController *content : allContentControllers())
        content->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
}

QList<ContentSplitViewController *> ContentTabsViewController::allContentControllers() const
{
    QList<ContentSplitViewController *> all;
    for (const TabItem &tab : m_tabs) {
        if (tab.contentController)
            all.append(tab.contentController.get());
    }
    return all;
}

void ContentTabsViewController::setPrompter(std::shared_ptr<WorkspaceTabPrompter> prompter)
{
    m_prompter = prompter ? std::move(prompter) : WorkspaceTabPrompter::standard();
}

void ContentTabsViewController::setClock(const Clock &clock)
{
    m_clock = &clock;
}

int ContentTabsViewController::indexOfTab(const QUuid &tabID) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id == tabID)
            return i;
    }
    return -1;
}

QList<TabPillView *> ContentTabsViewController::pills() const
{
    QList<TabPillView *> result;
    for (QWidget *view : m_arranged) {
        if (auto *pill = qobject_cast<TabPillView *>(view))
            result.append(pill);
    }
    return result;
}

// Layouts of the list.

// Keeps the keyboard focus in the content when the focused layout goes away: hidden, it would
// hand the focus on along the window's chain, to the toolbar's search field.
void ContentTabsViewController::moveFocusInto(QWidget *content)
{
    if (QWidget *remembered = content->focusWidget(); remembered && remembered->isVisibleTo(content)) {
        remembered->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget *candidate : content->findChildren<QWidget *>()) {
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && candidate->isVisibleTo(content)
            && !candidate->focusProxy()) {
            candidate->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    content->setFocus(Qt::OtherFocusReason);
}

void ContentTabsViewController::installLayout(const TabItem &tab)
{
    ContentSplitViewController *layout = tab.contentController.get();
    if (!layout || layout->parentWidget() == m_contentContainerView)
        return;
    layout->hide();
    layout->setParent(m_contentContainerView);
}

void ContentTabsViewController::releaseLayout(const TabItem &tab)
{
    ContentSplitViewController *layout = tab.contentController.get();
    if (!layout || layout->parentWidget() != m_contentContainerView)
        return;
    m_contentContainerView->layout()->removeWidget(layout);
    // The tab's panes take the focus back once the next tab shows; meanwhile it stays nowhere
    // rather than moving along the window's chain to the toolbar.
    if (QWidget *focused = QApplication::focusWidget(); focused && layout->isAncestorOf(focused))
        focused->clearFocus();
    layout->hide();
    layout->setParent(nullptr);
}

// The tab list.

QString ContentTabsViewController::nextUntitledWorkspaceName()
{
    const int n = nextUntitledWorkspaceNumber++;
    return Geometry::untitledWorkspaceName(n);
}

void ContentTabsViewController::appendUntitledTab(std::shared_ptr<ContentSplitViewController> content)
{
    TabItem tab;
    tab.id = QUuid::createUuid();
    tab.contentController = std::move(content);
    tab.contentController->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    tab.title = nextUntitledWorkspaceName();
    m_tabs.append(tab);
    installLayout(tab);
    selectedIndex = int(m_tabs.size()) - 1;
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

void ContentTabsViewController::loadInitialTab()
{
    if (!m_tabs.isEmpty())
        return;
    appendUntitledTab(shareLayout(new ContentSplitViewController(initialLeftURL, initialRightURL, initialBottomURL)));
}

void ContentTabsViewController::addTab(const QUrl &url)
{
    const QList<TabItem> before = m_tabs;
    const int beforeIndex = selectedIndex;
    appendUntitledTab(shareLayout(ContentSplitViewController::makeWithURL(url)));
    registerTabStateUndo(before, beforeIndex, L10n::text(QStringLiteral("menu.newTab")));
}

void ContentTabsViewController::insertTab(const TabItem &tab, int index)
{
    const int at = Geometry::clampedInsertIndex(index, int(m_tabs.size()));
    m_tabs.insert(at, tab);
    installLayout(tab);
    if (tab.contentController)
        tab.contentController->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    selectedIndex = at;
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

void ContentTabsViewController::replaceTab(const TabItem &tab, int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    if (m_tabs[index].contentController != tab.contentController)
        releaseLayout(m_tabs[index]);
    m_tabs[index] = tab;
    installLayout(tab);
    selectedIndex = index;
    rebuildTabStrip();
    showSelectedTabContent();
}

void ContentTabsViewController::replaceAllTabs(const TabItem &tab)
{
    for (const TabItem &old : std::as_const(m_tabs)) {
        if (old.contentController != tab.contentController)
            releaseLayout(old);
    }
    m_tabs = {tab};
    installLayout(tab);
    if (tab.contentController)
        tab.contentController->setPaneDelegate(m_paneOwnerGuard ? m_paneOwner : nullptr, m_paneOwnerGuard);
    selectedIndex = 0;
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

void ContentTabsViewController::loadWorkspace(const WorkspaceSnapshot &snapshot, bool inNewTab)
{
    const TabItem tab = makeTabItem(snapshot);
    if (!inNewTab) {
        replaceTab(tab, selectedIndex);
        revealSelectedTab();
        return;
    }
    const int at = std::clamp(selectedIndex + 1, 0, int(m_tabs.size()));
    m_tabs.insert(at, tab);
    installLayout(tab);
    selectedIndex = at;
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

void ContentTabsViewController::loadWorkspaceSet(const WorkspaceSetSnapshot &set, bool appending)
{
    QList<TabItem> made;
    for (const WorkspaceSnapshot &workspace : set.tabs)
        made.append(makeTabItem(workspace));
    if (made.isEmpty())
        return;
    if (appending) {
        selectedIndex = int(m_tabs.size());
        m_tabs.append(made);
    } else {
        for (const TabItem &old : std::as_const(m_tabs))
            releaseLayout(old);
        m_tabs = made;
        selectedIndex = int(std::clamp<qint64>(set.selectedIndex, 0, made.size() - 1));
    }
    for (const TabItem &tab : std::as_const(made))
        installLayout(tab);
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

std::optional<TabItem> ContentTabsViewController::closeTab(int index, bool allowClosingLastTab, bool registerUndo)
{
    if (index < 0 || index >= m_tabs.size())
        return std::nullopt;
    if (m_tabs.size() < 2 && !allowClosingLastTab)
        return std::nullopt;
    const QList<TabItem> before = m_tabs;
    const int beforeIndex = selectedIndex;
    TabItem removed = m_tabs.takeAt(index);
    releaseLayout(removed);
    selectedIndex = Geometry::selectionAfterClose(beforeIndex, index, int(m_tabs.size()));
    rebuildTabStrip();
    showSelectedTabContent();
    if (registerUndo)
        registerTabStateUndo(before, beforeIndex, L10n::text(QStringLiteral("menu.tab.close")));
    return removed;
}

void ContentTabsViewController::selectNextTab()
{
    if (m_tabs.size() < 2)
        return;
    selectTab(Geometry::nextIndex(selectedIndex, int(m_tabs.size())));
}

void ContentTabsViewController::selectPreviousTab()
{
    if (m_tabs.size() < 2)
        return;
    selectTab(Geometry::previousIndex(selectedIndex, int(m_tabs.size())));
}

void ContentTabsViewController::selectTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    selectedIndex = index;
    rebuildTabStrip();
    scrollSelectedTabToVisible(true);
    showSelectedTabContent();
}

void ContentTabsViewController::showSelectedTabContent()
{
    if (selectedIndex < 0 || selectedIndex >= m_tabs.size())
        return;
    ContentSplitViewController *content = m_tabs[selectedIndex].contentController.get();
    if (!content)
        return;
    QLayout *layout = m_contentContainerView->layout();
    installLayout(m_tabs[selectedIndex]);
    if (layout->indexOf(content) < 0)
        layout->addWidget(content);
    content->show();
    for (QWidget *child : m_contentContainerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == content)
            continue;
        if (QWidget *focused = QApplication::focusWidget(); focused && child->isAncestorOf(focused))
            moveFocusInto(content);
        layout->removeWidget(child);
        child->hide();
    }
    if (m_delegate && m_delegateGuard)
        m_delegate->contentTabsDidShowContent(content);
}

void ContentTabsViewController::revealSelectedTab()
{
    scrollSelectedTabToVisible(true);
    m_scheduler.after(0, this, [this] {
        if (!m_isInViewDidLayoutPass)
            layoutBarViews();
        layoutTabStrip();
        scrollSelectedTabToVisible(false);
    });
}

void ContentTabsViewController::restoreTabState(const QList<TabItem> &tabs, int index)
{
    for (const TabItem &old : std::as_const(m_tabs)) {
        const bool stays = std::any_of(tabs.cbegin(), tabs.cend(), [&](const TabItem &tab) {
            return tab.contentController == old.contentController;
        });
        if (!stays)
            releaseLayout(old);
    }
    m_tabs = tabs;
    for (const TabItem &tab : std::as_const(m_tabs))
        installLayout(tab);
    if (m_tabs.isEmpty()) {
        selectedIndex = 0;
        for (QWidget *child : m_contentContainerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->hide();
        rebuildTabStrip();
        return;
    }
    selectedIndex = std::clamp(index, 0, int(m_tabs.size()) - 1);
    rebuildTabStrip();
    showSelectedTabContent();
    revealSelectedTab();
}

void ContentTabsViewController::moveTab(int from, int to)
{
    if (from < 0 || from >= m_tabs.size())
        return;
    const int destination = Geometry::moveDestination(from, to, int(m_tabs.size()));
    m_tabs.move(from, destination);
    selectedIndex = destination;
    rebuildTabStrip();
    scrollSelectedTabToVisible(true);
    showSelectedTabContent();
}

std::optional<std::pair<TabItem, bool>> ContentTabsViewController::detachTab(const QUuid &tabID)
{
    const int index = indexOfTab(tabID);
    if (index < 0)
        return std::nullopt;
    TabItem item = m_tabs.takeAt(index);
    releaseLayout(item);
    // The layout now lives in another window; an undo step here would show it in two.
    forgetUndoSteps();
    if (m_tabs.isEmpty()) {
        for (QWidget *child : m_contentContainerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->hide();
        selectedIndex = 0;
        return std::make_pair(item, true);
    }
    selectedIndex = Geometry::selectionAfterDetach(selectedIndex, index, int(m_tabs.size()));
    rebuildTabStrip();
    showSelectedTabContent();
    return std::make_pair(item, false);
}

// Undo and redo of adding and closing.

void ContentTabsViewController::registerTabStateUndo(const QList<TabItem> &beforeTabs, int beforeIndex,
                                                     const QString &actionName)
{
    UndoManager &undo = FileOperationManager::shared().undoManager();
    const QPointer<ContentTabsViewController> target(this);
    const QList<TabItem> afterTabs = m_tabs;
    const int afterIndex = selectedIndex;
    undo.registerUndo(this, [target, beforeTabs, beforeIndex, afterTabs, afterIndex, actionName] {
        performTabStateUndo(target, beforeTabs, beforeIndex, afterTabs, afterIndex, actionName);
    });
    undo.setActionName(actionName);
}

void ContentTabsViewController::performTabStateUndo(QPointer<ContentTabsViewController> target,
                                                    const QList<TabItem> &showTabs, int showIndex,
                                                    const QList<TabItem> &nextTabs, int nextIndex,
                                                    const QString &actionName)
{
    if (!target)
        return;
    target->restoreTabState(showTabs, showIndex);
    UndoManager &undo = FileOperationManager::shared().undoManager();
    undo.registerUndo(target, [target, showTabs, showIndex, nextTabs, nextIndex, actionName] {
        performTabStateUndo(target, nextTabs, nextIndex, showTabs, showIndex, actionName);
    });
    undo.setActionName(actionName);
}

void ContentTabsViewController::forgetUndoSteps()
{
    FileOperationManager::shared().undoManager().removeAllActions(this);
}

// The bar: views, layout and painting.

void ContentTabsViewController::buildTabBar()
{
    m_tabBarContainer = new TabBarDropView(this);
    m_tabBarContainer->setObjectName(QStringLiteral("workspaceTabBar"));
    m_tabBarContainer->setDropDelegate(this, this);
    updateTabBarBackground();

    m_bottomLine = new TabBarLayerView(m_tabBarContainer);
    m_tabTrackBackgroundView = new TabBarLayerView(m_tabBarContainer);
    static_cast<TabBarLayerView *>(m_tabTrackBackgroundView)->setCornerRadius(trackCornerRadius);

    m_tabScrollView = new QScrollArea(m_tabBarContainer);
    m_tabScrollView->setFrameShape(QFrame::NoFrame);
    m_tabScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScrollView->setWidgetResizable(false);
    m_tabScrollView->setAutoFillBackground(false);
    m_tabScrollView->viewport()->setAutoFillBackground(false);
    m_tabsDocumentView = new QWidget;
    m_tabsDocumentView->resize(0, 0);
    m_tabScrollView->setWidget(m_tabsDocumentView);
    m_tabsDocumentView->setAutoFillBackground(false);
    m_tabsStackView = new QWidget(m_tabsDocumentView);

    m_addTabButton = new PaneHoverCircleButton(m_tabBarContainer);
    m_addTabButton->setSymbol(QStringLiteral("plus"), addButtonSymbolSize);
    m_addTabButton->setAccessibleName(L10n::text(QStringLiteral("tab.new")));
    m_addTabButton->setToolTip(L10n::text(QStringLiteral("tab.new")));
    m_addTabButton->setHoverFillAlpha(0.1);
    connect(m_addTabButton, &QAbstractButton::clicked, this, [this] { addTabButtonClicked(); });

    m_leftFadeView = new TabBarLayerView(m_tabBarContainer);
    m_rightFadeView = new TabBarLayerView(m_tabBarContainer);
    m_leftFadeView->hide();
    m_rightFadeView->hide();

    m_contentContainerView = new TabBarDropView(this);
    m_contentContainerView->setObjectName(QStringLiteral("workspaceContent"));
    m_contentContainerView->setDropDelegate(this, this);
    auto *contentLayout = new QVBoxLayout(m_contentContainerView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // Scrolling the strip by any means moves the fades.
    connect(m_tabScrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateFadeVisibility(); });

    installFadeGradients();
    updateTrackGradient();
    updateTabBarVisibility(false);
    updateTabBarHeight();
}

void ContentTabsViewController::layoutBarViews()
{
    if (!m_contentContainerView)
        return;
    // Contents margins work as the insets too (a status bar below the content).
    const QMargins margins = contentsMargins();
    const Geometry::BarLayout layout = Geometry::barLayout(size(), m_topInset + margins.top(), m_barHeightPresented,
                                                           m_contentBottom - margins.bottom());
    const QPointF origin = layout.bar.topLeft();
    m_tabBarContainer->setGeometry(layout.bar.toRect());
    m_bottomLine->setGeometry(0, int(layout.bar.height()) - 1, int(layout.bar.width()), 1);
    m_tabTrackBackgroundView->setGeometry(layout.track.translated(-origin).toRect());
    m_tabScrollView->setGeometry(layout.scroll.translated(-origin).toRect());
    m_addTabButton->setGeometry(layout.addButton.translated(-origin).toRect());
    m_leftFadeView->setGeometry(layout.leftFade.translated(-origin).toRect());
    m_rightFadeView->setGeometry(layout.rightFade.translated(-origin).toRect());
    m_contentContainerView->setGeometry(layout.content.toRect());
}

void ContentTabsViewController::resizeEvent(QResizeEvent *event)
{
    TabAppearanceObservingView::resizeEvent(event);
    viewDidLayout();
}

void ContentTabsViewController::viewDidLayout()
{
    m_isInViewDidLayoutPass = true;
    layoutBarViews();
    updateTrackGradient();
    layoutTabStrip();
    layoutTabSeparators();
    updateFadeVisibility();
    m_isInViewDidLayoutPass = false;
}

void ContentTabsViewController::showEvent(QShowEvent *event)
{
    TabAppearanceObservingView::showEvent(event);
    scheduleDeferredStripLayout();
}

void ContentTabsViewController::changeEvent(QEvent *event)
{
    TabAppearanceObservingView::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange)
        layoutBarViews();
}

void ContentTabsViewController::setTopInset(double inset)
{
    m_topInset = std::clamp(inset, 0.0, 120.0);
    layoutBarViews();
}

void ContentTabsViewController::setContentBottomInset(double inset)
{
    m_contentBottom = inset;
    layoutBarViews();
}

bool ContentTabsViewController::isTabBarToBeShown() const
{
    return Settings::shared().alwaysShowWorkspaceTabBar() || m_tabs.size() >= 2 || temporaryTabBarVisibleForDrag
           || userTabBarVisible;
}

void ContentTabsViewController::applyTabBarVisibility(bool visible)
{
    m_barHeightConstant = visible ? Geometry::shownBarHeight : 0;
    m_tabBarContainer->setVisible(visible);
    m_tabTrackBackgroundView->setVisible(visible);
    if (!visible) {
        m_leftFadeView->hide();
        m_rightFadeView->hide();
    } else {
        updateTabBarHeight();
    }
}

void ContentTabsViewController::updateTabBarVisibility(bool animated)
{
    const bool visible = isTabBarToBeShown();
    const bool wasHidden = m_tabBarContainer->isHidden();
    applyTabBarVisibility(visible);
    if (m_barAnimation)
        m_barAnimation->stop();
    if (animated && animationDuration(barAnimationMs) > 0 && m_barHeightPresented != m_barHeightConstant) {
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(barAnimationMs);
        animation->setStartValue(m_barHeightPresented);
        animation->setEndValue(m_barHeightConstant);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_barHeightPresented = value.toDouble();
            layoutBarViews();
        });
        m_barAnimation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        m_barHeightPresented = m_barHeightConstant;
        if (!m_isInViewDidLayoutPass)
            layoutBarViews();
    }
    if (visible && wasHidden) {
        if (!m_isInViewDidLayoutPass)
            layoutBarViews();
        updateTrackGradient();
        installFadeGradients();
        layoutTabStrip();
        scrollSelectedTabToVisible(false);
        updateTrackGradient();
        scheduleDeferredStripLayout();
    }
    updateFadeVisibility();
}

void ContentTabsViewController::updateTabBarHeight()
{
    if (!isTabBarToBeShown())
        return;
    const QList<TabPillView *> shown = pills();
    const double rowHeight = shown.isEmpty() ? 0 : shown.first()->sizeHint().height();
    m_barHeightConstant = Geometry::barHeight(rowHeight);
    if (!m_barAnimation || m_barAnimation->state() != QAbstractAnimation::Running) {
        m_barHeightPresented = m_barHeightConstant;
        if (!m_isInViewDidLayoutPass)
            layoutBarViews();
    }
}

int ContentTabsViewController::scrollOffset() const
{
    return m_tabScrollView->horizontalScrollBar()->value();
}

void ContentTabsViewController::setScrollOffset(int offset)
{
    QScrollBar *bar = m_tabScrollView->horizontalScrollBar();
    const int maximum =
        int(Geometry::maximumScrollOffset(m_tabScrollView->viewport()->width(), m_tabsDocumentView->width()));
    bar->setRange(0, maximum);
    bar->setValue(std::clamp(offset, 0, maximum));
}

void ContentTabsViewController::layoutTabStrip()
{
    if (m_pillCount == 0) {
        m_tabsDocumentView->resize(0, 0);
        setScrollOffset(0);
        updateTabBarHeight();
        updateFadeVisibility();
        return;
    }
    const double width = m_tabScrollView->viewport()->width();
    if (width <= 1) {
        updateFadeVisibility();
        return;
    }
    const int count = std::max(int(m_arranged.size()), m_pillCount);
    const double itemWidth = Geometry::pillWidth(width, count);
    const int rowHeight = pills().first()->sizeHint().height();
    double x = 0;
    for (QWidget *view : std::as_const(m_arranged)) {
        view->setGeometry(int(x), 0, int(itemWidth), rowHeight);
        x += itemWidth + Geometry::stackSpacing;
    }
    const double stackWidth = Geometry::stackWidth(int(m_arranged.size()), itemWidth);
    const int documentHeight = std::max(m_tabScrollView->viewport()->height(), 1);
    // The stack keeps half the spacing free at both ends of the document.
    const double edge = Geometry::stackSpacing / 2;
    m_tabsDocumentView->resize(int(Geometry::documentWidth(width, stackWidth + 2 * edge)), documentHeight);
    m_tabsStackView->setGeometry(int(edge), (documentHeight - rowHeight) / 2, int(stackWidth), rowHeight);
    if (m_tabsDocumentView->width() <= width + 1)
        setScrollOffset(0);
    else
        setScrollOffset(scrollOffset());
    rebuildTabSeparators();
    layoutTabSeparators();
    updateTabBarHeight();
    updateFadeVisibility();
}

namespace {

QList<Geometry::StripItem> stripItems(const QList<QWidget *> &arranged)
{
    QList<Geometry::StripItem> items;
    for (QWidget *view : arranged) {
        Geometry::StripItem item;
        item.frame = view->geometry();
        if (auto *pill = qobject_cast<TabPillView *>(view)) {
            item.isPill = true;
            item.isSelected = pill->isSelected;
            item.isPointerInside = pill->isPointerInside();
        }
        items.append(item);
    }
    return items;
}

} // namespace

void ContentTabsViewController::rebuildTabSeparators()
{
    qDeleteAll(m_tabSeparatorViews);
    m_tabSeparatorViews.clear();
    if (m_arranged.size() < 2)
        return;
    const QColor color = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::separator, palette(), 0.35);
    const qsizetype count = Geometry::separatorPairs(stripItems(m_arranged)).size();
    for (qsizetype k = 0; k < count; ++k) {
        auto *separator = new TabBarLayerView(m_tabsDocumentView);
        separator->setFillColor(color);
        separator->show();
        m_tabSeparatorViews.append(separator);
    }
}

void ContentTabsViewController::layoutTabSeparators()
{
    if (m_tabSeparatorViews.isEmpty() || m_arranged.size() < 2)
        return;
    const QList<Geometry::StripItem> items = stripItems(m_arranged);
    const QList<int> pairs = Geometry::separatorPairs(items);
    const double stripHeight = m_tabsStackView->height();
    for (int k = 0; k < pairs.size() && k < m_tabSeparatorViews.size(); ++k) {
        const int left = pairs[k];
        const QRectF frame = Geometry::separatorFrame(items[left].frame, items[left + 1].frame, stripHeight);
        m_tabSeparatorViews[k]->setGeometry(frame.translated(0, m_tabsStackView->y()).toRect());
    }
}

void ContentTabsViewController::updateFadeVisibility()
{
    const Geometry::Fades fades =
        Geometry::fadeVisibility(isTabBarToBeShown(), int(m_tabs.size()), scrollOffset(),
                                 m_tabScrollView->viewport()->width(), m_tabsDocumentView->width());
    m_leftFadeView->setVisible(fades.left);
    m_rightFadeView->setVisible(fades.right);
}

void ContentTabsViewController::scrollSelectedTabToVisible(bool animated)
{
    if (selectedIndex < 0 || selectedIndex >= m_tabs.size())
        return;
    const double visibleWidth = m_tabScrollView->viewport()->width();
    const double documentWidth = m_tabsDocumentView->width();
    if (Geometry::maximumScrollOffset(visibleWidth, documentWidth) <= 1) {
        if (scrollOffset() != 0)
            setScrollOffset(0);
        updateFadeVisibility();
        return;
    }
    const QUuid selectedID = m_tabs[selectedIndex].id;
    TabPillView *pill = nullptr;
    for (TabPillView *candidate : pills()) {
        if (candidate->tabID == selectedID) {
            pill = candidate;
            break;
        }
    }
    if (!pill)
        return;
    const QRectF frame = QRectF(pill->geometry()).translated(m_tabsStackView->pos());
    const std::optional<double> target =
        Geometry::scrollTarget(scrollOffset(), visibleWidth, documentWidth, frame.left(), frame.right());
    if (!target)
        return;
    if (animated && animationDuration(scrollAnimationMs) > 0) {
        animateScrollTo(int(std::lround(*target)));
        return;
    }
    setScrollOffset(int(std::lround(*target)));
    updateFadeVisibility();
}

void ContentTabsViewController::animateScrollTo(int offset)
{
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(scrollAnimationMs);
    animation->setStartValue(scrollOffset());
    animation->setEndValue(offset);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_tabScrollView->horizontalScrollBar()->setValue(value.toInt()); });
    connect(animation, &QVariantAnimation::finished, this, [this] { updateFadeVisibility(); });
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ContentTabsViewController::scheduleDeferredStripLayout()
{
    for (const int ms : {0, lateStripLayoutMs}) {
        m_scheduler.after(ms, this, [this] {
            if (!isTabBarToBeShown())
                return;
            if (!m_isInViewDidLayoutPass)
                layoutBarViews();
            updateTrackGradient();
            layoutTabStrip();
            scrollSelectedTabToVisible(false);
            updateFadeVisibility();
        });
    }
}

void ContentTabsViewController::updateTabBarBackground()
{
    m_tabBarContainer->setBackgroundColor(
        WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::controlBackground, palette()));
}

void ContentTabsViewController::updateTrackGradient()
{
    const QColor base = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::controlBackground, palette());
    static_cast<TabBarLayerView *>(m_tabTrackBackgroundView)
        ->setGradient(WorkspaceTabColors::blendedTowardBlack(base, 0.12),
                      WorkspaceTabColors::blendedTowardBlack(base, 0.10), Qt::Vertical);
    static_cast<TabBarLayerView *>(m_bottomLine)->setFillColor(PaneChromeColors::separatorLine(palette()));
}

void ContentTabsViewController::installFadeGradients()
{
    const QColor opaque = WorkspaceTabColors::resolvedDeviceRGBColor(SystemColor::controlBackground, palette());
    QColor clear = opaque;
    clear.setAlphaF(0);
    static_cast<TabBarLayerView *>(m_leftFadeView)->setGradient(opaque, clear, Qt::Horizontal);
    static_cast<TabBarLayerView *>(m_rightFadeView)->setGradient(clear, opaque, Qt::Horizontal);
}

void ContentTabsViewController::refreshAppearance()
{
    updateTabBarBackground();
    updateTrackGradient();
    installFadeGradients();
    for (TabPillView *pill : pills())
        pill->updateAppearance();
    rebuildTabSeparators();
    layoutTabSeparators();
}

// The strip.

QList<int> ContentTabsViewController::visibleTabIndices() const
{
    QList<int> indices;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (!hiddenDuringDragTabID || m_tabs[i].id != *hiddenDuringDragTabID)
            indices.append(i);
    }
    return indices;
}

std::optional<int> ContentTabsViewController::dropGapVisibleIndex(int visibleCount) const
{
    return Geometry::dropGapVisibleIndex(dropTargetIndex, visibleTabIndices(), visibleCount);
}

void ContentTabsViewController::rebuildTabStrip()
{
    updateTabBarVisibility(false);
    m_pillCount = 0;
    m_dropGapView = nullptr;
    // A pill may be inside one of its own handlers (a click, the end of its drag): old views are
    // hidden now and deleted once the event loop has them back.
    for (QWidget *view : std::as_const(m_arranged)) {
        view->hide();
        view->deleteLater();
    }
    m_arranged.clear();

    const QList<int> visible = visibleTabIndices();
    const std::optional<int> gap = dropGapVisibleIndex(int(visible.size()));
    for (int position = 0; position < visible.size(); ++position) {
        if (gap && *gap == position)
            m_arranged.append(makeDropGapView());
        const int index = visible[position];
        TabPillView *pill = makeTabPill(m_tabs[index], index, index == selectedIndex);
        const bool highlighted = highlightedWorkspaceSpringLoadIndex && *highlightedWorkspaceSpringLoadIndex == index;
        if (pill->isSpringLoadingHighlighted != highlighted) {
            pill->isSpringLoadingHighlighted = highlighted;
            pill->updateSpringLoadPulse();
            pill->updateAppearance();
        }
        pill->show();
        m_arranged.append(pill);
        ++m_pillCount;
    }
    if (gap && *gap == visible.size())
        m_arranged.append(makeDropGapView());

    layoutTabStrip();
    scrollSelectedTabToVisible(false);
    if (m_tabs.size() < 2)
        setScrollOffset(0);
    updateFadeVisibility();
}

TabPillView *ContentTabsViewController::makeTabPill(const TabItem &tab, int index, bool isSelected)
{
    auto *pill = new TabPillView(m_tabsStackView);
    pill->title = tab.title;
    pill->isSelected = isSelected;
    pill->updateAppearance();
    pill->showsClose = m_tabs.size() >= 2;
    pill->updateCloseButtonVisibility();
    pill->tabID = tab.id;
    pill->dragType = internalTabPasteboardType;

    // Every callback is bound to the index: each change of the list rebuilds the strip before the
    // next event reaches a pill.
    const QPointer<ContentTabsViewController> self(this);
    pill->contextMenuProvider = [self, index]() -> QMenu * { return self ? self->makeTabContextMenu(index) : nullptr; };
    pill->onSelect = [self, index] {
        if (self)
            self->selectTab(index);
    };
    pill->onRename = [self, index] {
        if (self)
            self->presentRenameTabDialog(index);
    };
    pill->onClose = [self, index] {
        if (self)
            self->closeTab(index);
    };
    pill->onHoverChanged = [self] {
        if (!self)
            return;
        self->rebuildTabSeparators();
        self->layoutTabSeparators();
    };
    const QPointer<TabPillView> weakPill(pill);
    pill->onDragBegan = [self, weakPill, index](const QUuid &tabID) {
        if (self)
            self->tabDragBegan(tabID, weakPill, index);
    };
    pill->onDragEnded = [self](const QUuid &tabID, const QPoint &screenPoint) {
        if (self)
            self->tabDragEnded(tabID, screenPoint);
    };
    return pill;
}

QWidget *ContentTabsViewController::makeDropGapView()
{
    auto *gap = new TabBarLayerView(m_tabsStackView);
    gap->setObjectName(QStringLiteral("dropGap"));
    gap->setCornerRadius(gapCornerRadius);
    gap->resize(int(std::max(draggedTabEstimatedWidth, Geometry::minimumDropGapWidth)), 1);
    gap->show();
    m_dropGapView = gap;
    return gap;
}

void ContentTabsViewController::animateStripChange(const std::function<void()> &change)
{
    QHash<QUuid, QPoint> before;
    for (TabPillView *pill : pills()) {
        if (pill->tabID)
            before.insert(*pill->tabID, pill->pos());
    }
    change();
    if (animationDuration(stripAnimationMs) == 0)
        return;
    for (TabPillView *pill : pills()) {
        if (!pill->tabID || !before.contains(*pill->tabID) || before.value(*pill->tabID) == pill->pos())
            continue;
        auto *slide = new QPropertyAnimation(pill, "pos", pill);
        slide->setDuration(stripAnimationMs);
        slide->setEasingCurve(QEasingCurve::InOutQuad);
        slide->setStartValue(before.value(*pill->tabID));
        slide->setEndValue(pill->pos());
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void ContentTabsViewController::setDropTargetIndexAnimated(std::optional<int> index)
{
    if (dropTargetIndex == index)
        return;
    animateStripChange([this, index] {
        dropTargetIndex = index;
        rebuildTabStrip();
    });
}
