#include "WorkspaceTabsFixture.h"

#include "app/AppDelegate.h"
#include "fileops/FileOperationManager.h"
#include "model/WorkspaceLibrary.h"
#include "platform/UndoManager.h"
#include "pane/PaneHoverCircleButton.h"
#include "tabs/TabBarDropView.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QScrollArea>

namespace {

class WorkspaceTabDragTest : public WorkspaceTabsFixture
{
protected:
    void TearDown() override
    {
        ContentTabsViewController::activeTabDrag.reset();
        WorkspaceTabsFixture::TearDown();
    }

    // A point over the middle of the strip's arranged view at position, in bar coordinates.
    static QPoint overArranged(const ContentTabsViewController &tabs, int position, int dx = 0)
    {
        const QWidget *view = tabs.arrangedStripViews()[position];
        return view->mapTo(tabs.tabBarContainer(), view->rect().center() + QPoint(dx, 0));
    }

    // Sends the dragging events a view gets while a drag enters and moves to point.
    static Qt::DropAction dragOver(TabBarDropView *view, const QMimeData &data, const QPoint &point)
    {
        QDragEnterEvent enter(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }

    // The drop goes to the view that took the last enter, as the system delivers it.
    static bool drop(TabBarDropView *view, const QMimeData &data, const QPoint &point)
    {
        QDropEvent event(point, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        return event.isAccepted();
    }

    static void leave(TabBarDropView *view)
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(view, &event);
    }

    // Starts dragging tab index of tabs by its pill, as the pill does.
    static QUuid beginDrag(ContentTabsViewController &tabs, int index)
    {
        const QUuid id = tabs.tabs()[index].id;
        TabPillView *pill = nullptr;
        for (TabPillView *candidate : tabs.pills()) {
            if (candidate->tabID == id)
                pill = candidate;
        }
        tabs.tabDragBegan(id, pill, index);
        return id;
    }

    std::unique_ptr<QMimeData> fileDragData()
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({url(tree.file(QStringLiteral("a.txt"), "a"))});
        return data;
    }
};

TEST_F(WorkspaceTabDragTest, ADraggedPillLeavesItsStripAndAGapOpensWhereItWouldLand)
{
    auto tabs = makeTabs(3);
    const QUuid id = beginDrag(*tabs, 1);
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_EQ(tabs->pills().size(), 2);
    EXPECT_GE(tabs->draggedTabEstimatedWidth, 120);
    const auto data = tabDragData(id);
    EXPECT_EQ(dragOver(tabs->tabBarContainer(), *data, QPoint(10, 15)), Qt::MoveAction);
    EXPECT_EQ(tabs->dropTargetIndex, 0);
    ASSERT_TRUE(tabs->dropGapView());
    EXPECT_EQ(tabs->arrangedStripViews().first(), tabs->dropGapView());
    EXPECT_EQ(tabs->dropGapView()->width(), tabs->pills().first()->width()); // n counts the gap
    leave(tabs->tabBarContainer());
    EXPECT_FALSE(tabs->dropTargetIndex);
    EXPECT_FALSE(tabs->dropGapView());
}

TEST_F(WorkspaceTabDragTest, ReleasingOverTheFirstPillsLeftHalfPutsTheTabFirst)
{
    auto tabs = makeTabs(3);
    const QUuid id = beginDrag(*tabs, 1);
    const auto data = tabDragData(id);
    dragOver(tabs->tabBarContainer(), *data, QPoint(10, 15));
    ASSERT_EQ(tabs->dropTargetIndex, 0);
    EXPECT_TRUE(drop(tabs->tabBarContainer(), *data, QPoint(10, 15)));
    tabs->tabDragEnded(id, QPoint(10, 10));
    EXPECT_EQ(tabs->tabs()[0].id, id);
    EXPECT_EQ(tabs->selectedIndex, 0);
    EXPECT_EQ(tabs->pills().size(), 3);
    EXPECT_FALSE(ContentTabsViewController::activeTabDrag);
}

TEST_F(WorkspaceTabDragTest, TheGapsRightHalfMovesTheTargetBehindTheNextPill)
{
    auto tabs = makeTabs(3);
    const QList<QUuid> before{tabs->tabs()[0].id, tabs->tabs()[1].id, tabs->tabs()[2].id};
    const QUuid id = beginDrag(*tabs, 1);
    const auto data = tabDragData(id);
    dragOver(tabs->tabBarContainer(), *data, overArranged(*tabs, 0, 40)); // right half of pill 0
    ASSERT_EQ(tabs->dropTargetIndex, 2);
    ASSERT_EQ(tabs->arrangedStripViews()[1], tabs->dropGapView());
    dragOver(tabs->tabBarContainer(), *data, overArranged(*tabs, 1, -20)); // left half of the gap
    EXPECT_EQ(tabs->dropTargetIndex, 2);
    dragOver(tabs->tabBarContainer(), *data, overArranged(*tabs, 1, 20)); // right half of the gap
    EXPECT_EQ(tabs->dropTargetIndex, 3);
    EXPECT_EQ(tabs->arrangedStripViews().last(), tabs->dropGapView());
    drop(tabs->tabBarContainer(), *data, overArranged(*tabs, 2));
    tabs->tabDragEnded(id, {});
    EXPECT_EQ(tabs->tabs().last().id, id);
    EXPECT_EQ(tabs->tabs()[0].id, before[0]);
}

TEST_F(WorkspaceTabDragTest, ATabDroppedOnAnotherWindowMovesThere)
{
    auto source = makeTabs(2);
    auto target = makeTabs(2);
    const TabItem moved = source->tabs()[1];
    const QUuid id = beginDrag(*source, 1);
    const auto data = tabDragData(id);
    // The right half of the first pill: before the second tab, also once the gap has opened.
    dragOver(target->tabBarContainer(), *data, overArranged(*target, 0, 60));
    dragOver(target->tabBarContainer(), *data, overArranged(*target, 0, 60));
    EXPECT_EQ(target->dropTargetIndex, 1);
    EXPECT_TRUE(drop(target->tabBarContainer(), *data, overArranged(*target, 1)));
    source->tabDragEnded(id, {});
    ASSERT_EQ(target->tabs().size(), 3);
    EXPECT_EQ(target->tabs()[1].id, id);
    EXPECT_EQ(target->selectedIndex, 1);
    EXPECT_EQ(moved.contentController->parentWidget(), target->contentContainerView());
    EXPECT_EQ(source->tabs().size(), 1);
    EXPECT_FALSE(target->dropGapView());
}

TEST_F(WorkspaceTabDragTest, ATabDroppedOnAnotherWindowsContentIsAppendedAndItsBarShowsMeanwhile)
{
    auto source = makeTabs(2);
    auto target = makeTabs(1);
    ASSERT_TRUE(target->tabBarContainer()->isHidden());
    target->pointerLocation = [] { return QPoint(-10000, -10000); };
    const QUuid id = beginDrag(*source, 0);
    const auto data = tabDragData(id);
    EXPECT_EQ(dragOver(target->contentContainerView(), *data, QPoint(100, 100)), Qt::MoveAction);
    EXPECT_TRUE(target->temporaryTabBarVisibleForDrag);
    EXPECT_FALSE(target->tabBarContainer()->isHidden());

    // Leaving hides it 0.08 s later, unless the pointer came back over the bar or the content.
    leave(target->contentContainerView());
    time.advance(79);
    EXPECT_FALSE(target->tabBarContainer()->isHidden());
    time.advance(1);
    EXPECT_TRUE(target->tabBarContainer()->isHidden());
    EXPECT_FALSE(target->temporaryTabBarVisibleForDrag);

    dragOver(target->contentContainerView(), *data, QPoint(100, 100));
    leave(target->contentContainerView());
    target->pointerLocation = [&] { return target->contentContainerView()->mapToGlobal(QPoint(5, 5)); };
    time.advance(100);
    EXPECT_FALSE(target->tabBarContainer()->isHidden());

    dragOver(target->contentContainerView(), *data, QPoint(100, 100));
    EXPECT_TRUE(drop(target->contentContainerView(), *data, QPoint(100, 100)));
    source->tabDragEnded(id, {});
    EXPECT_EQ(target->tabs().last().id, id);
    EXPECT_FALSE(target->temporaryTabBarVisibleForDrag);
}

TEST_F(WorkspaceTabDragTest, FilesAndForeignTabDragsAreRefused)
{
    auto tabs = makeTabs(2);
    const auto files = fileDragData();
    EXPECT_EQ(dragOver(tabs->tabBarContainer(), *files, overArranged(*tabs, 0)), Qt::CopyAction); // spring-loads
    EXPECT_FALSE(drop(tabs->tabBarContainer(), *files, overArranged(*tabs, 0)));
    EXPECT_EQ(dragOver(tabs->contentContainerView(), *files, QPoint(50, 50)), Qt::IgnoreAction);
    // The tab type without a drag of ours: another process.
    const auto foreign = tabDragData(QUuid::createUuid());
    EXPECT_EQ(dragOver(tabs->tabBarContainer(), *foreign, overArranged(*tabs, 0)), Qt::IgnoreAction);
    EXPECT_FALSE(drop(tabs->tabBarContainer(), *foreign, overArranged(*tabs, 0)));
    EXPECT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(tabs->selectedIndex, 1);
}

TEST_F(WorkspaceTabDragTest, ReleasedOnItsOwnContentAnOnlyTabComesBack)
{
    auto tabs = makeTabs(1);
    tabs->userTabBarVisible = true;
    tabs->updateTabBarVisibility(false);
    const QUuid id = beginDrag(*tabs, 0);
    EXPECT_TRUE(tabs->pills().isEmpty());
    const auto data = tabDragData(id);
    dragOver(tabs->contentContainerView(), *data, QPoint(100, 100));
    EXPECT_FALSE(drop(tabs->contentContainerView(), *data, QPoint(100, 100)));
    tabs->tabDragEnded(id, QPoint(300, 300));
    EXPECT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabs->pills().size(), 1);
}

TEST_F(WorkspaceTabDragTest, FilesSpringLoadAHoveredTabAfterTheDelay)
{
    auto tabs = makeTabs(3);
    tabs->selectTab(0);
    const auto files = fileDragData();
    dragOver(tabs->tabBarContainer(), *files, overArranged(*tabs, 1));
    EXPECT_EQ(tabs->highlightedWorkspaceSpringLoadIndex, 1);
    EXPECT_TRUE(tabs->pills()[1]->isSpringLoadingHighlighted);
    EXPECT_TRUE(tabs->pills()[1]->hasSpringLoadPulse());
    time.advance(500);
    // Moving to another pill re-arms with a fresh delay.
    dragOver(tabs->tabBarContainer(), *files, overArranged(*tabs, 2));
    EXPECT_FALSE(tabs->pills()[1]->hasSpringLoadPulse());
    time.advance(500);
    EXPECT_EQ(tabs->selectedIndex, 0);
    time.advance(50);
    EXPECT_EQ(tabs->selectedIndex, 2);
    EXPECT_FALSE(tabs->highlightedWorkspaceSpringLoadIndex);
    for (TabPillView *pill : tabs->pills())
        EXPECT_FALSE(pill->hasSpringLoadPulse());

    // Over the selected tab, or leaving before the delay: nothing.
    dragOver(tabs->tabBarContainer(), *files, overArranged(*tabs, 2));
    EXPECT_FALSE(tabs->highlightedWorkspaceSpringLoadIndex);
    dragOver(tabs->tabBarContainer(), *files, overArranged(*tabs, 0));
    leave(tabs->tabBarContainer());
    EXPECT_FALSE(tabs->pills()[0]->isSpringLoadingHighlighted);
    time.advance(1000);
    EXPECT_EQ(tabs->selectedIndex, 2);
}

// Whole windows: new windows register with the application and emptied ones close.
class WorkspaceTabWindowTest : public WorkspaceTabDragTest
{
protected:
    std::unique_ptr<AppDelegate> delegate;

    void SetUp() override
    {
        WorkspaceTabDragTest::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
        delegate = std::make_unique<AppDelegate>();
    }

    void TearDown() override
    {
        delegate.reset();
        drainEvents();
        WindowAlerts::shared().reset();
        WorkspaceTabDragTest::TearDown();
    }

    static ContentTabsViewController *tabsOf(MainWindowController *window)
    {
        return window->splitViewController()->contentTabsViewController();
    }

    int windowCount() const { return int(delegate->windowControllers().size()); }
};

TEST_F(WorkspaceTabWindowTest, MovingTheOnlyTabToANewWindowClosesTheOldOneOnTheNextTurn)
{
    MainWindowController *first = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(first);
    const TabItem moved = tabs->tabs()[0];
    tabs->moveTabToNewWindow(0);
    ASSERT_EQ(windowCount(), 2);
    MainWindowController *second = delegate->windowControllers().last();
    ASSERT_EQ(tabsOf(second)->tabs().size(), 1);
    EXPECT_EQ(tabsOf(second)->tabs()[0].id, moved.id);
    EXPECT_EQ(moved.contentController->window(), second->window());
    EXPECT_TRUE(first->window()->isVisible()); // not yet
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 1; }));
    EXPECT_EQ(delegate->windowControllers().first(), second);
}

TEST_F(WorkspaceTabWindowTest, AnUndoAfterATabLeftCannotShowItInTwoWindows)
{
    MainWindowController *first = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(first);
    tabs->addTab(url(tree.root()));
    tabs->addTab(url(tree.root()));
    tabs->closeTab(2);
    const TabItem leaving = tabs->tabs()[1];
    tabs->moveTabToNewWindow(1);
    MainWindowController *second = delegate->windowControllers().last();
    UndoManager &undo = FileOperationManager::shared().undoManager();
    undo.undo();
    undo.undo();
    EXPECT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(leaving.contentController->window(), second->window());
    EXPECT_EQ(tabsOf(second)->tabs()[0].id, leaving.id);
}

TEST_F(WorkspaceTabWindowTest, ATabReleasedOutsideEveryBarIsTornOffIntoANewWindow)
{
    MainWindowController *first = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(first);
    tabs->addTab(url(tree.root()));
    const QUuid id = beginDrag(*tabs, 1);
    // Released on its own window's content area (or with Escape): not dropped.
    const auto data = tabDragData(id);
    EXPECT_FALSE(drop(tabs->contentContainerView(), *data, QPoint(50, 50)));
    tabs->tabDragEnded(id, QPoint(400, 300));
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabsOf(delegate->windowControllers().last())->tabs()[0].id, id);
    EXPECT_EQ(tabs->pills().size(), 1);
}

TEST_F(WorkspaceTabWindowTest, TheLastTabDroppedOnAnotherWindowClosesItsWindow)
{
    MainWindowController *first = delegate->openNewWindow(true);
    MainWindowController *second = delegate->openNewWindow(true);
    ContentTabsViewController *source = tabsOf(first);
    ContentTabsViewController *target = tabsOf(second);
    const QUuid id = beginDrag(*source, 0);
    const auto data = tabDragData(id);
    dragOver(target->contentContainerView(), *data, QPoint(60, 60));
    EXPECT_TRUE(drop(target->contentContainerView(), *data, QPoint(60, 60)));
    source->tabDragEnded(id, {});
    EXPECT_EQ(target->tabs().size(), 2);
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 1; }));
    EXPECT_EQ(delegate->windowControllers().first(), second);
}

TEST_F(WorkspaceTabWindowTest, TheAddButtonOfAWindowOpensATabOnTheDefaultFolders)
{
    MainWindowController *window = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(window);
    tabs->addTabButton()->click();
    EXPECT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_EQ(window->splitViewController()->activePaneContainer(), leftPane(tabs->tabs()[1]));
}

TEST_F(WorkspaceTabWindowTest, TheMenusBarTogglesActOnTheRealBar)
{
    MainWindowController *window = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(window);
    delegate->toggleTabBarVisibility();
    EXPECT_TRUE(tabs->userTabBarVisible);
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    EXPECT_GT(tabs->tabBarHeightConstant(), 0);
    EXPECT_TRUE(window->splitViewController()->isWorkspaceTabBarVisible());
    delegate->toggleTabBarVisibility();
    EXPECT_TRUE(tabs->tabBarContainer()->isHidden());

    // Always showing the bar reaches every window at once.
    delegate->toggleAlwaysShowWorkspaceTabBar();
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    EXPECT_GT(tabs->tabBarHeightConstant(), 0);
    delegate->toggleAlwaysShowWorkspaceTabBar();
    EXPECT_TRUE(tabs->tabBarContainer()->isHidden());

    // With two tabs the bar always shows and the toggle changes nothing.
    tabs->addTab(url(tree.root()));
    delegate->toggleTabBarVisibility();
    EXPECT_FALSE(tabs->userTabBarVisible);
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
}

TEST_F(WorkspaceTabWindowTest, TheMenusOpenSavedWorkspacesAndSetsIntoTheTabs)
{
    int confirmations = 0;
    WindowAlerts::shared().confirmWorkspaceReplacement = [&](QWidget *, const QString &, bool &) {
        ++confirmations;
        return true;
    };
    const QString folder = tree.folder("kept");
    auto saved = [&](const QString &id, const QString &name) {
        WorkspaceSnapshot snapshot;
        snapshot.id = id;
        snapshot.name = name;
        snapshot.leftPane.directoryPath = folder;
        snapshot.rightPane.directoryPath = folder;
        return snapshot;
    };
    WorkspaceLibrary::shared().addWorkspace(saved("W", "Work"));
    WorkspaceSetSnapshot set;
    set.id = QStringLiteral("S");
    set.name = QStringLiteral("Set");
    set.tabs = {saved("1", "One"), saved("2", "Two")};
    WorkspaceLibrary::shared().addWorkspaceSet(set);

    MainWindowController *window = delegate->openNewWindow(true);
    ContentTabsViewController *tabs = tabsOf(window);
    delegate->openWorkspaceByID(QStringLiteral("W"));
    ASSERT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabs->tabs().first().title, "Work");
    EXPECT_EQ(tabs->tabs().first().linkedWorkspaceID, "W");
    delegate->openWorkspaceSetByID(QStringLiteral("S"));
    ASSERT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(tabs->tabs().last().title, "Two");
    EXPECT_FALSE(tabs->tabBarContainer()->isHidden());
    EXPECT_EQ(confirmations, 2);
}

} // namespace
