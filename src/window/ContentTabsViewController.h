#pragma once

#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/Scheduler.h"
#include "tabs/TabAppearanceObservingView.h"
#include "tabs/TabBarDropViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ContentSplitViewController;
class MainWindowController;
class PaneHoverCircleButton;
class QMenu;
class QScrollArea;
class QVariantAnimation;
class TabBarDropView;
class TabPillView;
class WindowPaneOwner;
class WorkspaceTabPrompter;

// One workspace tab of a window: its identity, its name and its pane layout. Copies share the
// layout: it lives as long as some copy exists (the tab list, an undo step, a tab on its way to
// another window), and no widget parent ever deletes it.
struct TabItem
{
    QUuid id;
    QString title;
    std::shared_ptr<ContentSplitViewController> contentController;
    // The saved workspace the tab was opened from or last saved to.
    std::optional<QString> linkedWorkspaceID;
};

class ContentTabsViewControllerDelegate
{
public:
    virtual ~ContentTabsViewControllerDelegate() = default;
    // The selected tab's content has just become the visible content.
    virtual void contentTabsDidShowContent(ContentSplitViewController *content) = 0;
};

// The workspace tabs of one window: the list of tabs, each a whole pane layout, with the tab bar
// above the selected tab's layout. Every change of the list follows one order: change the tabs and
// the selection, rebuild the pill strip, show the selected layout (which tells the delegate), then
// bring the selected pill into view. It also saves tabs as workspaces, duplicates, renames and
// closes them, moves them between windows by drag and drop or into new windows, and spring-loads
// a tab while files are dragged over its pill. Main thread only.
class ContentTabsViewController : public TabAppearanceObservingView, public TabBarDropViewDelegate
{
    Q_OBJECT
public:
    using TabItem = ::TabItem;

    // The drag type of workspace tabs; a drag carries the tab's id under it, only to reach the
    // tab bars: the dragged tab is found through activeTabDrag.
    static const QString internalTabPasteboardType;

    // The drag in progress, shared by every window of the process (at most one at a time).
    struct DragInfo
    {
        QPointer<ContentTabsViewController> source;
        QUuid tabID;
        bool dropped = false;
    };
    static std::shared_ptr<DragInfo> activeTabDrag;

    // The first tab's panes start at these folders. scheduler: deferred layouts, the bar's
    // temporary hide, spring-loading and the close of an emptied window (null: the system's).
    ContentTabsViewController(const QUrl &initialLeftURL, const QUrl &initialRightURL, const QUrl &initialBottomURL,
                              QWidget *parent = nullptr, Scheduler *scheduler = nullptr);
    ~ContentTabsViewController() override;

    const QList<TabItem> &tabs() const { return m_tabs; }
    int selectedIndex = 0;
    bool userTabBarVisible = false;
    bool temporaryTabBarVisibleForDrag = false;
    int nextUntitledWorkspaceNumber = 1;
    std::optional<QUuid> hiddenDuringDragTabID;
    std::optional<int> dropTargetIndex;
    double draggedTabEstimatedWidth = 150;
    static constexpr int workspaceTabSpringLoadDelayMs = 550;
    std::optional<int> pendingWorkspaceSpringLoadIndex;
    std::optional<int> highlightedWorkspaceSpringLoadIndex;
    const QUrl initialLeftURL;
    const QUrl initialRightURL;
    const QUrl initialBottomURL;

    void setDelegate(ContentTabsViewControllerDelegate *delegate, QObject *guard);
    void setPaneDelegate(WindowPaneOwner *owner, QObject *guard);
    // Hands the pane delegate to every tab's panes.
    void propagatePaneDelegate();
    QList<ContentSplitViewController *> allContentControllers() const;

    // Test seams: the dialogs, the clock that dates saved sets, the pointer position, and
    // animations (off: every change is applied at once).
    void setPrompter(std::shared_ptr<WorkspaceTabPrompter> prompter);
    void setClock(const Clock &clock);
    std::function<QPoint()> pointerLocation;
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

    // The tab list. Every operation keeps selectedIndex inside the list.
    // Makes the first tab (on the initial folders) when there is none yet.
    void loadInitialTab();
    // Appends and selects a new untitled tab on url (both top panes; home below); undoable.
    void addTab(const QUrl &url);
    // Inserts (index clamped to 0...count) and selects the tab; not undoable.
    void insertTab(const TabItem &tab, int index);
    // Replaces the tab at index (in range) and selects it; not undoable.
    void replaceTab(const TabItem &tab, int index);
    // Makes tab the only one.
    void replaceAllTabs(const TabItem &tab);
    // Opening saved workspaces (not undoable): a workspace into the selected tab or a new tab
    // after it; a set's workspaces as the window's tabs or after them (an empty set changes
    // nothing).
    void loadWorkspace(const WorkspaceSnapshot &snapshot, bool inNewTab);
    void loadWorkspaceSet(const WorkspaceSetSnapshot &set, bool appending);
    // Closes the tab at index; never a window's last tab unless allowed. Answers the removed tab.
    std::optional<TabItem> closeTab(int index, bool allowClosingLastTab = false, bool registerUndo = true);
    void selectNextTab();
    void selectPreviousTab();
    // Selects the tab at index (in range), scrolls its pill into view and shows it.
    void selectTab(int index);
    void showSelectedTabContent();
    void revealSelectedTab();
    QString nextUntitledWorkspaceName();
    void restoreTabState(const QList<TabItem> &tabs, int index);
    // Moves the tab at from to before to; not undoable.
    void moveTab(int from, int to);
    // Takes the tab out of this window (its undo steps go with it); none for an unknown id.
    // The flag tells whether the window has no tab left.
    std::optional<std::pair<TabItem, bool>> detachTab(const QUuid &tabID);

    // The tab bar.
    bool isTabBarToBeShown() const;
    void updateTabBarVisibility(bool animated);
    void updateTabBarHeight();
    void scrollSelectedTabToVisible(bool animated);
    void rebuildTabStrip();
    void layoutTabStrip();
    void rebuildTabSeparators();
    void layoutTabSeparators();
    void updateFadeVisibility();
    void scheduleDeferredStripLayout();
    void addTabButtonClicked();
    // The main window's insets: the top of the bar, and the bottom of the content (negative
    // while a status bar takes the bottom).
    void setTopInset(double inset);
    void setContentBottomInset(double inset);

    // Snapshots and saved workspaces.
    std::optional<WorkspaceSnapshot> makeWorkspaceSnapshot(const TabItem &tab, const QString &name);
    std::optional<WorkspaceSetSnapshot> makeWorkspaceSetSnapshot(const QString &name);
    TabItem makeTabItem(const WorkspaceSnapshot &snapshot);
    // The pane of the tab with activeID, else of the first tab; none for no tabs.
    static std::optional<WorkspacePaneSnapshot> paneSnapshotForActiveTab(const QList<WorkspacePaneTabSnapshot> &tabs,
                                                                         const std::optional<QString> &activeID);
    // The tab's linked workspace when it still exists; a stale link is ignored, not cleared.
    std::optional<QString> linkedWorkspaceID(int index) const;
    void promptSaveSelectedTabAsWorkspace(const QString &title, const QString &message);
    void promptSaveTabAsWorkspace(int index, const QString &title, const QString &message);
    // Saves the tab (when it is still here) as a new workspace or over destinationID.
    void saveTabAsWorkspace(const QUuid &tabID, const QString &name, const std::optional<QString> &destinationID);

    // The tab menu and its commands.
    QMenu *makeTabContextMenu(int index);
    void presentRenameTabDialog(int index);
    void presentSaveWorkspaceSetDialog(int index);
    // The menu's save command: the save-workspace dialog for the tab.
    void presentSaveTabFromMenu(int index);
    void closeTabFromMenu(int index);
    void saveWindowAsWorkspaceSet(const QString &name);
    std::optional<TabItem> makeDuplicateTabItem(int index);
    void duplicateTab(int index);
    void moveTabToNewWindow(int index);
    void duplicateTabToNewWindow(int index);
    void closeOtherTabs(int index);
    MainWindowController *makeRegisteredWindowController();
    void closeOwnWindow();

    // Drag and drop.
    void tabDragBegan(const QUuid &tabID, TabPillView *pill, int index);
    void tabDragEnded(const QUuid &tabID, const QPoint &screenPoint);
    Qt::DropAction tabBarDropViewDraggingUpdated(TabBarDropView *view, const QDropEvent &drag) override;
    void tabBarDropViewDraggingExited(TabBarDropView *view) override;
    bool tabBarDropViewPerformDrop(TabBarDropView *view, const QDropEvent &drag) override;
    int dropIndex(const QPointF &pointInBar) const;
    void tearOffTab(const QUuid &tabID, const QPoint &screenPoint);
    void finishTabDrop();
    void scheduleTemporaryTabBarHide();
    bool isPointerOverTabAreas() const;
    void updateWorkspaceSpringLoad(const QPointF &pointInBar);
    std::optional<int> springLoadTabIndex(const QPointF &pointInBar) const;
    void cancelWorkspaceSpringLoad();
    void workspaceSpringLoadTimerFired(int index);

    // The views.
    TabBarDropView *tabBarContainer() const { return m_tabBarContainer; }
    TabBarDropView *contentContainerView() const { return m_contentContainerView; }
    QWidget *tabsStackView() const { return m_tabsStackView; }
    QWidget *tabsDocumentView() const { return m_tabsDocumentView; }
    QScrollArea *tabScrollView() const { return m_tabScrollView; }
    PaneHoverCircleButton *addTabButton() const { return m_addTabButton; }
    QWidget *leftFadeView() const { return m_leftFadeView; }
    QWidget *rightFadeView() const { return m_rightFadeView; }
    const QList<QWidget *> &tabSeparatorViews() const { return m_tabSeparatorViews; }
    // The strip's arranged views in order: pills and, during a drag, the drop gap.
    const QList<QWidget *> &arrangedStripViews() const { return m_arranged; }
    QList<TabPillView *> pills() const;
    QWidget *dropGapView() const { return m_dropGapView; }
    // The bar's height constant (0 while hidden) and its current height.
    double tabBarHeightConstant() const { return m_barHeightConstant; }
    int scrollOffset() const;
    void setScrollOffset(int offset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static std::shared_ptr<ContentSplitViewController> shareLayout(ContentSplitViewController *layout);
    // Appends a tab named after the next untitled workspace showing content, and selects it.
    void appendUntitledTab(std::shared_ptr<ContentSplitViewController> content);
    void buildTabBar();
    void viewDidLayout();
    void layoutBarViews();
    void applyTabBarVisibility(bool visible);
    void updateTabBarBackground();
    void updateTrackGradient();
    void installFadeGradients();
    void refreshAppearance();
    TabPillView *makeTabPill(const TabItem &tab, int index, bool isSelected);
    QWidget *makeDropGapView();
    std::optional<int> dropGapVisibleIndex(int visibleCount) const;
    QList<int> visibleTabIndices() const;
    void animateStripChange(const std::function<void()> &change);
    void setDropTargetIndexAnimated(std::optional<int> index);
    void installLayout(const TabItem &tab);
    void releaseLayout(const TabItem &tab);
    static void moveFocusInto(QWidget *content);
    void registerTabStateUndo(const QList<TabItem> &beforeTabs, int beforeIndex, const QString &actionName);
    static void performTabStateUndo(QPointer<ContentTabsViewController> target, const QList<TabItem> &showTabs,
                                    int showIndex, const QList<TabItem> &nextTabs, int nextIndex,
                                    const QString &actionName);
    void forgetUndoSteps();
    int indexOfTab(const QUuid &tabID) const;
    QWidget *hostWindow() const;
    void presentWindowWithTab(MainWindowController *window, const TabItem &tab);
    void scheduleCloseOwnWindow();
    void animateScrollTo(int offset);
    int animationDuration(int ms) const { return m_animationsEnabled ? ms : 0; }

    Scheduler &m_scheduler;
    const Clock *m_clock;
    std::shared_ptr<WorkspaceTabPrompter> m_prompter;
    QList<TabItem> m_tabs;
    ContentTabsViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    WindowPaneOwner *m_paneOwner = nullptr;
    QPointer<QObject> m_paneOwnerGuard;
    bool m_animationsEnabled = true;

    TabBarDropView *m_tabBarContainer = nullptr;
    QWidget *m_bottomLine = nullptr;
    QWidget *m_tabTrackBackgroundView = nullptr;
    QScrollArea *m_tabScrollView = nullptr;
    QWidget *m_tabsDocumentView = nullptr;
    QWidget *m_tabsStackView = nullptr;
    QList<QWidget *> m_tabSeparatorViews;
    PaneHoverCircleButton *m_addTabButton = nullptr;
    QWidget *m_leftFadeView = nullptr;
    QWidget *m_rightFadeView = nullptr;
    TabBarDropView *m_contentContainerView = nullptr;
    QList<QWidget *> m_arranged;
    QWidget *m_dropGapView = nullptr;
    int m_pillCount = 0;
    double m_barHeightConstant = 36;
    double m_barHeightPresented = 36;
    double m_topInset = 0;
    double m_contentBottom = 0;
    bool m_isInViewDidLayoutPass = false;
    QPointer<QVariantAnimation> m_barAnimation;
    QPointer<QVariantAnimation> m_scrollAnimation;
    std::optional<Scheduler::TimerId> m_pendingTemporaryTabBarHide;
    std::optional<Scheduler::TimerId> m_workspaceSpringLoadTimer;
};
