#include "window/MainSplitViewController.h"

#include "WindowFixture.h"

#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"

#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include "platform/L10n.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneTabs.h"
#include "platform/UndoManager.h"
#include "sidebar/SidebarViewController.h"
#include "support/FakeTime.h"
#include "support/ui/ViewEvents.h"
#include "window/ContentSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "support/EventLoop.h"

namespace {

class MainSplitViewTest : public WindowFixture
{
protected:
    FakeTime time;

    std::unique_ptr<MainSplitViewController> makeSplitView()
    {
        return std::make_unique<MainSplitViewController>(false, std::nullopt, nullptr, &time);
    }
};

TEST_F(MainSplitViewTest, FreshWindowHasItsLeftPaneActiveAndItsFolderSelectedInTheSidebar)
{
    auto split = makeSplitView();
    WindowPane *left = split->leftPaneContainer();
    EXPECT_EQ(split->activePaneContainer(), left);
    EXPECT_TRUE(left->isActivePane());
    EXPECT_FALSE(split->rightPaneContainer()->isActivePane());
    EXPECT_FALSE(split->isThreePaneMode());
    EXPECT_EQ(split->sidebarViewController()->selectedURL(), left->viewModel()->currentURL());
    EXPECT_EQ(split->allPaneContainers().size(), 3);
}

TEST_F(MainSplitViewTest, ActivatingTheActivePaneAnnouncesItAgain)
{
    auto split = makeSplitView();
    int &viewModes = countPosts(AppNotification::activePaneViewModeChanged);
    int &urls = countPosts(AppNotification::activePaneURLChanged);
    split->paneContainerDidBecomeActive(split->leftPaneContainer());
    split->paneContainerDidBecomeActive(split->rightPaneContainer());
    EXPECT_EQ(viewModes, 2);
    EXPECT_EQ(urls, 2);
    EXPECT_FALSE(split->leftPaneContainer()->isActivePane());
    EXPECT_TRUE(split->rightPaneContainer()->isActivePane());
    EXPECT_EQ(split->activePaneContainer(), split->rightPaneContainer());
}

TEST_F(MainSplitViewTest, ABurstOfChangeAnnouncementsReloadsEveryPaneOfEveryTabOnce)
{
    auto split = makeSplitView();
    split->openNewWorkspaceTab();
    split->openNewWorkspaceTab();
    ASSERT_EQ(split->contentTabsViewController()->tabs().size(), 3);
    ASSERT_EQ(split->allPaneContainers().size(), 9);
    for (CountingPane *pane : panes)
        pane->reloads = 0;

    for (int i = 0; i < 10; ++i) {
        NotificationCenter::shared().post(AppNotification::directoryChanged);
        time.advance(50);
    }
    // A pane model's own announcement after a load names the model and starts nothing.
    NotificationCenter::shared().post(AppNotification::directoryChanged, split->leftPaneContainer()->viewModel());
    time.advance(119 - 50);
    for (WindowPane *pane : split->allPaneContainers())
        EXPECT_EQ(static_cast<CountingPane *>(pane)->reloads, 0);
    time.advance(1);
    for (WindowPane *pane : split->allPaneContainers())
        EXPECT_EQ(static_cast<CountingPane *>(pane)->reloads, 1);
    time.advance(1000);
    for (WindowPane *pane : split->allPaneContainers())
        EXPECT_EQ(static_cast<CountingPane *>(pane)->reloads, 1);
}

TEST_F(MainSplitViewTest, AWindowClosedBeforeTheReloadIsNotTouched)
{
    auto split = makeSplitView();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
    split.reset();
    time.advance(500);
    SUCCEED();
}

TEST_F(MainSplitViewTest, OnlyOnePaneOfAWindowShowsTheDropZone)
{
    auto split = makeSplitView();
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    auto other = makeSplitView();
    left->enterDropZoneMode();
    other->leftPaneContainer()->enterDropZoneMode();
    EXPECT_EQ(split->dropZonePaneContainer(), left);
    EXPECT_EQ(other->dropZonePaneContainer(), other->leftPaneContainer());
    right->enterDropZoneMode();
    EXPECT_FALSE(left->isDropZoneMode());
    EXPECT_TRUE(right->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), right);
    // Another window's pane keeps its drop zone.
    EXPECT_TRUE(other->leftPaneContainer()->isDropZoneMode());
    right->exitDropZoneMode();
    EXPECT_EQ(split->dropZonePaneContainer(), nullptr);
}

TEST_F(MainSplitViewTest, ClosingTheOnlyTabChangesNothing)
{
    auto split = makeSplitView();
    WindowPane *active = split->activePaneContainer();
    EXPECT_FALSE(split->closeSelectedWorkspaceTab());
    EXPECT_EQ(split->contentTabsViewController()->tabs().size(), 1);
    EXPECT_EQ(split->activePaneContainer(), active);
}

TEST_F(MainSplitViewTest, ClosingATabActivatesThePaneTheShownTabRemembers)
{
    auto split = makeSplitView();
    ContentSplitViewController *first = split->currentContentSplitViewController();
    split->paneContainerDidBecomeActive(first->topPanesController()->rightPaneContainer());
    split->openNewWorkspaceTab();
    ASSERT_NE(split->currentContentSplitViewController(), first);
    split->leftPaneContainer()->enterDropZoneMode();
    ASSERT_NE(split->dropZonePaneContainer(), nullptr);
    EXPECT_TRUE(split->closeSelectedWorkspaceTab());
    EXPECT_EQ(split->currentContentSplitViewController(), first);
    EXPECT_EQ(split->activePaneContainer(), first->topPanesController()->rightPaneContainer());
    EXPECT_EQ(split->dropZonePaneContainer(), nullptr);
}

TEST_F(MainSplitViewTest, TargetPanesOfPaneCommands)
{
    auto split = makeSplitView();
    WindowPane *left = split->leftPaneContainer();
    WindowPane *right = split->rightPaneContainer();
    WindowPane *bottom = split->bottomPaneContainer();
    using D = AdjacentPaneDirection;
    EXPECT_EQ(split->resolveTargetPaneContainer(left, D::automatic, true), right);
    EXPECT_EQ(split->resolveTargetPaneContainer(right, D::automatic, true), left);
    EXPECT_EQ(split->resolveTargetPaneContainer(bottom, D::automatic, true), nullptr);
    EXPECT_EQ(split->resolveTargetPaneContainer(left, D::left, true), nullptr);
    EXPECT_EQ(split->resolveTargetPaneContainer(right, D::left, true), left);
    EXPECT_EQ(split->resolveTargetPaneContainer(right, D::right, true), nullptr);

    int &stateChanges = countPosts(AppNotification::threePaneModeStateChanged);
    EXPECT_EQ(split->resolveTargetPaneContainer(left, D::down, true), bottom);
    EXPECT_TRUE(split->isThreePaneMode());
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(split->resolveTargetPaneContainer(bottom, D::down, true), nullptr);
    EXPECT_TRUE(split->isThreePaneMode());
    EXPECT_EQ(split->resolveTargetPaneContainer(bottom, D::automatic, true), left);
}

class PaneTabMoveTest : public MainSplitViewTest
{
protected:
    std::unique_ptr<MainSplitViewController> split;
    WindowPane *left = nullptr;
    WindowPane *right = nullptr;
    UndoManager &undo = FileOperationManager::shared().undoManager();

    void SetUp() override
    {
        MainSplitViewTest::SetUp();
        tree.folder("a");
        tree.folder("b");
        tree.folder("c");
        split = makeSplitView();
        left = split->leftPaneContainer();
        right = split->rightPaneContainer();
        left->replacePaneTabs({tab("A", tree.path("a")), tab("B", tree.path("b"))}, QStringLiteral("B"));
        right->replacePaneTabs({tab("C", tree.path("c"))}, QStringLiteral("C"));
        undo.removeAllActions();
    }
};

TEST_F(PaneTabMoveTest, MoveUndoAndRedoGiveBackBothPanesAlternately)
{
    split->movePaneTab(QStringLiteral("B"), left, right, 0);
    EXPECT_EQ(tabIDs(left), QStringList({"A"}));
    EXPECT_EQ(tabIDs(right), QStringList({"B", "C"}));
    EXPECT_EQ(right->activePaneTabID(), QStringLiteral("B"));
    EXPECT_EQ(undo.undoActionName(), L10n::text(QStringLiteral("paneTab.move")));
    for (int round = 0; round < 3; ++round) {
        undo.undo();
        EXPECT_EQ(tabIDs(left), QStringList({"A", "B"})) << round;
        EXPECT_EQ(left->activePaneTabID(), QStringLiteral("B")) << round;
        EXPECT_EQ(tabIDs(right), QStringList({"C"})) << round;
        EXPECT_EQ(undo.redoActionName(), L10n::text(QStringLiteral("paneTab.move")));
        undo.redo();
        EXPECT_EQ(tabIDs(left), QStringList({"A"})) << round;
        EXPECT_EQ(tabIDs(right), QStringList({"B", "C"})) << round;
        EXPECT_EQ(right->activePaneTabID(), QStringLiteral("B")) << round;
    }
}

TEST_F(PaneTabMoveTest, RefusedMovesChangeNothingAndLeaveNoUndoStep)
{
    // Into a full pane.
    right->replacePaneTabs({tab("1", tree.path("c")), tab("2", tree.path("c")), tab("3", tree.path("c")),
                            tab("4", tree.path("c")), tab("5", tree.path("c"))},
                           QStringLiteral("1"));
    split->movePaneTab(QStringLiteral("B"), left, right, 0);
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
    EXPECT_EQ(right->paneTabs().size(), 5);
    // The only tab of a pane.
    right->replacePaneTabs({tab("C", tree.path("c"))}, QStringLiteral("C"));
    split->movePaneTab(QStringLiteral("C"), right, left, 0);
    EXPECT_EQ(tabIDs(right), QStringList({"C"}));
    // Into the pane it is in.
    split->movePaneTab(QStringLiteral("B"), left, left, 0);
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
    // Into the drop zone.
    right->enterDropZoneMode();
    split->movePaneTab(QStringLiteral("B"), left, right, 0);
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PaneTabMoveTest, ATabDroppedOnAnotherPanesHeaderMovesWithUndo)
{
    split->resize(1200, 700);
    split->show();
    PaneHeaderView &target = *static_cast<CountingPane *>(right)->container()->paneHeaderView();
    QMimeData data;
    data.setData(QStringLiteral("me.tarnwick.vellumarch.pane-tab"), (left->paneDragSourceID() + "|B").toUtf8());
    const QPoint pos(20, 10);
    ASSERT_TRUE(ViewEvents::dragEnter(target, pos, data, Qt::MoveAction));
    EXPECT_TRUE(target.isTabMode()) << "a single-tab header opens its strip for the arriving tab";
    ASSERT_TRUE(ViewEvents::drop(target, pos, data, Qt::MoveAction));
    EXPECT_EQ(tabIDs(left), QStringList({"A"}));
    EXPECT_EQ(tabIDs(right), QStringList({"B", "C"}));
    EXPECT_EQ(right->activePaneTabID(), QStringLiteral("B"));
    EXPECT_EQ(split->activePaneContainer(), right);
    waitUntil([&] { return (right->viewModel()->currentURL()) == (url(tree.path("b"))); }, 10000);
    ASSERT_EQ(right->viewModel()->currentURL(), url(tree.path("b")));

    EXPECT_EQ(undo.undoActionName(), L10n::text(QStringLiteral("paneTab.move")));
    undo.undo();
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
    EXPECT_EQ(tabIDs(right), QStringList({"C"}));

    // A pane that already has five tabs refuses; the drop is not taken.
    right->replacePaneTabs({tab("1", tree.path("c")), tab("2", tree.path("c")), tab("3", tree.path("c")),
                            tab("4", tree.path("c")), tab("5", tree.path("c"))},
                           QStringLiteral("1"));
    EXPECT_FALSE(ViewEvents::dragEnter(target, pos, data, Qt::MoveAction));
    EXPECT_FALSE(ViewEvents::drop(target, pos, data, Qt::MoveAction));
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
}

TEST_F(PaneTabMoveTest, MoveToTheOtherPaneFromTheTabMenuAppendsTheTabThere)
{
    right->replacePaneTabs({tab("C", tree.path("c")), tab("D", tree.path("c"))}, QStringLiteral("C"));
    PaneContainerViewController *container = static_cast<CountingPane *>(left)->container();
    std::unique_ptr<QMenu> menu = container->paneTabs().makePaneTabContextMenu(QStringLiteral("A"));
    ASSERT_EQ(menu->actions().last()->text(), L10n::text(QStringLiteral("paneTab.moveToRightPane")));
    menu->actions().last()->trigger();
    EXPECT_EQ(tabIDs(left), QStringList({"B"}));
    EXPECT_EQ(tabIDs(right), QStringList({"C", "D", "A"}));
    EXPECT_EQ(undo.undoActionName(), L10n::text(QStringLiteral("paneTab.move")));
}

TEST_F(PaneTabMoveTest, ATabTheDestinationRefusesGoesBackToItsSource)
{
    static_cast<CountingPane *>(right)->refuseInserts = true;
    split->movePaneTab(QStringLiteral("B"), left, right, 0);
    EXPECT_EQ(tabIDs(left), QStringList({"A", "B"}));
    EXPECT_EQ(left->activePaneTabID(), QStringLiteral("B"));
    EXPECT_EQ(tabIDs(right), QStringList({"C"}));
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PaneTabMoveTest, UndoInAnotherWorkspaceTabDoesNothing)
{
    split->openNewWorkspaceTab();
    split->contentTabsViewController()->selectTab(0);
    split->movePaneTab(QStringLiteral("B"), left, right, 0);
    split->contentTabsViewController()->selectTab(1);
    undo.undo();
    EXPECT_EQ(tabIDs(left), QStringList({"A"}));
    EXPECT_EQ(tabIDs(right), QStringList({"B", "C"}));
    EXPECT_FALSE(undo.canRedo());
}

class WindowsTest : public WindowFixture
{
protected:
    std::vector<std::unique_ptr<MainWindowController>> windows;

    MainWindowController *openWindow()
    {
        windows.push_back(std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt));
        windows.back()->showWindow();
        return windows.back().get();
    }

    static void makeKey(MainWindowController *window)
    {
        QApplication::setActiveWindow(window->window());
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window->window(); }));
    }
};

TEST_F(WindowsTest, ThreePaneRequestsReachTheirWindowOnly)
{
    MainWindowController *a = openWindow();
    MainWindowController *b = openWindow();
    makeKey(a);
    // Without an object: the key window.
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled);
    EXPECT_TRUE(a->splitViewController()->isThreePaneMode());
    EXPECT_FALSE(b->splitViewController()->isThreePaneMode());
    EXPECT_EQ(a->splitViewController()->activePaneContainer(), a->splitViewController()->bottomPaneContainer());
    // With a window controller: that window.
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled, b);
    EXPECT_TRUE(a->splitViewController()->isThreePaneMode());
    EXPECT_TRUE(b->splitViewController()->isThreePaneMode());
    // Switching off while the bottom pane is active activates the left pane.
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled, a);
    EXPECT_FALSE(a->splitViewController()->isThreePaneMode());
    EXPECT_EQ(a->splitViewController()->activePaneContainer(), a->splitViewController()->leftPaneContainer());
    // Switching off while the right pane is active leaves it active.
    b->splitViewController()->paneContainerDidBecomeActive(b->splitViewController()->rightPaneContainer());
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled, b);
    EXPECT_EQ(b->splitViewController()->activePaneContainer(), b->splitViewController()->rightPaneContainer());
    // The stored state follows the request.
    EXPECT_FALSE(Settings::shared().windowState().isThreePaneMode);
}

TEST_F(WindowsTest, CloseRule)
{
    MainWindowController *window = openWindow();
    window->splitViewController()->openNewWorkspaceTab();
    window->splitViewController()->openNewWorkspaceTab();
    auto tabCount = [&] { return window->splitViewController()->contentTabsViewController()->tabs().size(); };

    // The close button asks with the tab count; cancelling keeps every tab.
    closeAlertAnswer = false;
    EXPECT_FALSE(window->windowShouldClose(true));
    EXPECT_EQ(closeAlertCounts, QList<int>({3}));
    EXPECT_EQ(tabCount(), 3);
    closeAlertAnswer = true;
    EXPECT_TRUE(window->windowShouldClose(true));

    // Any other request closes the selected tab only, until one is left.
    window->window()->close();
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_EQ(tabCount(), 2);
    window->window()->close();
    EXPECT_EQ(tabCount(), 1);
    QSignalSpy closing(window, &MainWindowController::windowClosing);
    window->window()->close();
    EXPECT_FALSE(window->window()->isVisible());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(closeAlertCounts.size(), 2);
}

TEST_F(WindowsTest, MovesAndResizesAreStored)
{
    MainWindowController *window = openWindow();
    window->window()->resize(1000, 640);
    ASSERT_TRUE(waitUntil([&] { return Settings::shared().lastResizedWindowSize() == WindowSize{1000, 640}; }));
    // The client area's position is stored, as it is restored.
    window->window()->setGeometry(300, 200, 1000, 640);
    ASSERT_TRUE(waitUntil([&] { return Settings::shared().windowState().windowFrame.value("x") == 300; }));
    const WindowState state = Settings::shared().windowState();
    EXPECT_EQ(state.windowFrame.value("y"), 200);
    EXPECT_EQ(state.windowFrame.value("width"), 1000);
    EXPECT_EQ(state.windowFrame.value("height"), 640);
    EXPECT_GE(state.sidebarWidth, MainSplitViewController::minimumSidebarWidth);
}

TEST_F(WindowsTest, HandedOverItemsAreShownSelectedInTheirFolder)
{
    tree.file("A/b.txt");
    tree.file("A/c.txt");
    tree.folder("A/C");
    tree.file("B/d.txt");
    struct Case
    {
        const char *name;
        QStringList items;
        QString folder;
        QStringList selected;
    };
    const Case cases[] = {
        {"one file", {"A/b.txt"}, "A", {"A/b.txt"}},
        {"one folder", {"A/C"}, "A", {"A/C"}},
        {"two files of one folder", {"A/b.txt", "A/c.txt"}, "A", {"A/b.txt", "A/c.txt"}},
        {"a folder first in two folders", {"A/C", "B/d.txt"}, "A/C", {}},
        {"a file first in two folders", {"B/d.txt", "A/C"}, "B", {"B/d.txt"}},
        {"only one item still there", {"gone.txt", "B/d.txt"}, "B", {"B/d.txt"}},
    };
    for (const Case &c : cases) {
        MainWindowController *window = openWindow();
        QList<QUrl> urls;
        for (const QString &item : c.items)
            urls << url(tree.path(item));
        EXPECT_TRUE(window->openExternalURLs(urls)) << c.name;
        auto *pane = static_cast<PaneContainerWindowPane *>(window->activePane());
        EXPECT_EQ(pane->viewModel()->currentURL(), url(tree.path(c.folder))) << c.name;
        QList<QUrl> expected;
        for (const QString &item : c.selected)
            expected << url(tree.path(item));
        if (expected.isEmpty())
            continue;
        EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected(expected); })) << c.name;
    }
}

// A pane in the drop zone leaves it before it shows what was handed over, as the Go menu does;
// with nothing to show it stays.
TEST_F(WindowsTest, HandedOverItemsLeaveTheDropZoneFirst)
{
    tree.file("A/b.txt");
    MainWindowController *window = openWindow();
    auto *pane = static_cast<PaneContainerWindowPane *>(window->activePane());
    pane->enterDropZoneMode();
    ASSERT_TRUE(pane->isDropZoneMode());
    EXPECT_FALSE(window->openExternalURLs({url(tree.path("missing"))}));
    EXPECT_TRUE(pane->isDropZoneMode());

    EXPECT_TRUE(window->openExternalURLs({url(tree.path("A/b.txt"))}));
    EXPECT_FALSE(pane->isDropZoneMode());
    EXPECT_EQ(pane->viewModel()->currentURL(), url(tree.path("A")));
    EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(tree.path("A/b.txt"))}); }));
}

TEST_F(WindowsTest, NothingUsableChangesNothing)
{
    MainWindowController *window = openWindow();
    const QUrl before = window->activePane()->viewModel()->currentURL();
    EXPECT_FALSE(window->openExternalURLs({QUrl("https://example.com/a"), url(tree.path("missing"))}));
    EXPECT_FALSE(window->openExternalURLs({}));
    EXPECT_EQ(window->activePane()->viewModel()->currentURL(), before);
}

} // namespace

namespace {

TEST_F(WindowsTest, ThePathMenuListsTheFolderUpToTheRootAndNavigates)
{
    tree.folder("a/Documents");
    MainWindowController *window = openWindow();
    ASSERT_TRUE(window->activePane()->viewModel()->navigate(url(tree.path("a/Documents")), true));
    window->updateWindowTitle();
    std::unique_ptr<QMenu> menu(window->window()->createPopupMenu());
    // The folders come first; the toolbar's arrangement follows below a separator.
    QList<QAction *> items = menu->actions();
    ASSERT_TRUE(items.size() >= 2 && items.at(items.size() - 2)->isSeparator());
    EXPECT_EQ(items.last()->text(), L10n::text(QStringLiteral("toolbar.customize")));
    items.resize(items.size() - 2);
    const QByteArray folder = FilePath::fromUrl(url(tree.path("a/Documents")));
    ASSERT_EQ(items.size(), folder.count('/') + 1);
    EXPECT_EQ(items.first()->text(), QStringLiteral("Documents"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("a"));
    EXPECT_EQ(items.last()->data().toUrl(), url(QStringLiteral("/")));
    items.at(1)->trigger();
    EXPECT_EQ(window->activePane()->viewModel()->currentURL(), url(tree.path("a")));

    // From the drop zone the pane leaves it first, as the Go menu does.
    WindowPane *pane = window->activePane();
    pane->enterDropZoneMode();
    ASSERT_TRUE(pane->isDropZoneMode());
    window->updateWindowTitle();
    menu.reset(window->window()->createPopupMenu());
    items = menu->actions();
    items.resize(items.size() - 2);
    const QUrl parent = items.at(1)->data().toUrl();
    items.at(1)->trigger();
    EXPECT_FALSE(pane->isDropZoneMode());
    EXPECT_EQ(pane->viewModel()->currentURL(), parent);
}

TEST_F(WindowsTest, InitialPaneSettingsPutOnePaneInTheDropZoneAndRestoreTheSidebarWidth)
{
    InitialPaneSettings settings = InitialPaneSettings::makeDefault();
    settings.left = {InitialPaneMode::dropZone, tree.folder("L")};
    settings.right = {InitialPaneMode::dropZone, tree.folder("R")};
    settings.bottom = {false, InitialPaneMode::dropZone, tree.folder("B")};
    Settings::shared().setInitialPaneSettings(settings);
    WindowState state = WindowState::builtIn();
    state.sidebarWidth = 90;
    Settings::shared().setWindowState(state);

    MainWindowController *window = openWindow();
    MainSplitViewController *split = window->splitViewController();
    EXPECT_TRUE(split->leftPaneContainer()->isDropZoneMode());
    EXPECT_FALSE(split->rightPaneContainer()->isDropZoneMode());
    EXPECT_FALSE(split->bottomPaneContainer()->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), split->leftPaneContainer());
    EXPECT_FALSE(split->isThreePaneMode());
    ASSERT_TRUE(waitUntil([&] { return split->currentSidebarWidth() == MainSplitViewController::minimumSidebarWidth; }));
}

TEST_F(WindowsTest, MissingInitialFoldersFallBackToTheUsualFoldersOrHome)
{
    const QString file = tree.file("not-a-folder.txt");
    EXPECT_EQ(MainSplitViewController::resolveInitialDirectory(file, url("/fallback")), url("/fallback"));
    EXPECT_EQ(MainSplitViewController::resolveInitialDirectory(tree.path("gone"), url("/fallback")), url("/fallback"));
    EXPECT_EQ(MainSplitViewController::resolveInitialDirectory(tree.folder("here"), url("/fallback")),
              url(tree.path("here")));
    // A fresh account has no Desktop: home stands in. The home is the process's: the case starts
    // without a Desktop and takes the one it makes with it.
    QDir desktop(QDir::homePath() + QStringLiteral("/Desktop"));
    desktop.removeRecursively();
    const auto removeDesktop = qScopeGuard([&] { desktop.removeRecursively(); });
    EXPECT_EQ(MainSplitViewController::defaultInitialDirectory(InitialPaneTarget::left), url(QDir::homePath()));
    QDir().mkpath(desktop.path());
    EXPECT_EQ(MainSplitViewController::defaultInitialDirectory(InitialPaneTarget::left),
              url(QDir::homePath() + QStringLiteral("/Desktop")));
}

} // namespace

namespace {

TEST_F(MainSplitViewTest, SidebarLocations)
{
    tree.folder("x");
    tree.folder("y/z");
    auto split = makeSplitView();
    WindowPane *left = split->leftPaneContainer();
    BrowserViewModel *model = left->viewModel();
    ASSERT_TRUE(model->navigate(url(tree.path("x")), true));
    const int historyBefore = int(model->navigationHistory().size());

    // The folder the pane shows already: nothing, not even history.
    split->openSidebarLocation(url(tree.path("x")));
    EXPECT_EQ(model->navigationHistory().size(), historyBefore);
    split->openSidebarLocation(url(tree.path("y")));
    EXPECT_EQ(model->currentURL(), url(tree.path("y")));

    // The drop zone moves to the active pane; a folder row takes the pane out of it again.
    split->paneContainerDidBecomeActive(split->rightPaneContainer());
    split->openSidebarDropZone();
    EXPECT_TRUE(split->rightPaneContainer()->isDropZoneMode());
    split->paneContainerDidBecomeActive(left);
    split->openSidebarDropZone();
    EXPECT_FALSE(split->rightPaneContainer()->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), left);
    // The pane's new folder reaches the sidebar: a pane in the drop zone selects no row.
    EXPECT_TRUE(waitUntil([&] { return split->sidebarViewController()->selectedURL().isEmpty(); }));
    split->openSidebarLocation(url(tree.path("x")));
    EXPECT_FALSE(left->isDropZoneMode());
    EXPECT_EQ(split->dropZonePaneContainer(), nullptr);
    EXPECT_EQ(model->currentURL(), url(tree.path("x")));

    split->showEnclosingFolder(url(tree.path("y/z")));
    EXPECT_EQ(model->currentURL(), url(tree.path("y")));
}

TEST_F(MainSplitViewTest, ShowingATabActivatesThePaneItRemembers)
{
    auto split = makeSplitView();
    ContentSplitViewController *first = split->currentContentSplitViewController();
    WindowPane *firstRight = first->topPanesController()->rightPaneContainer();
    split->paneContainerDidBecomeActive(firstRight);
    split->openNewWorkspaceTab();
    EXPECT_EQ(split->activePaneContainer(), split->leftPaneContainer());
    int &stateChanges = countPosts(AppNotification::threePaneModeStateChanged);
    split->contentTabsViewController()->selectNextTab();
    EXPECT_EQ(split->currentContentSplitViewController(), first);
    EXPECT_EQ(split->activePaneContainer(), firstRight);
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(MainSplitViewTest, RenameDialogsStoreTrimmedNamesOnly)
{
    WorkspaceSnapshot workspace;
    workspace.id = QStringLiteral("W");
    workspace.name = QStringLiteral("Old");
    workspace.leftPane.directoryPath = tree.root();
    workspace.rightPane.directoryPath = tree.root();
    WorkspaceLibrary::shared().addWorkspace(workspace);
    auto split = makeSplitView();
    struct Case
    {
        std::optional<QString> typed;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("  Projects\n"), QStringLiteral("Projects")},
        {QStringLiteral(" \t\n "), QStringLiteral("Projects")},
        {std::nullopt, QStringLiteral("Projects")},
        {QStringLiteral("Photos"), QStringLiteral("Photos")},
    };
    QStringList shownNames;
    for (const Case &c : cases) {
        WindowAlerts::shared().promptName = [&](QWidget *, const QString &, const QString &current, bool,
                                                std::function<void(std::optional<QString>)> done) {
            shownNames << current;
            done(c.typed);
        };
        split->promptRenameWorkspace(QStringLiteral("W"),
                                     WorkspaceLibrary::shared().findWorkspace(QStringLiteral("W"))->name);
        EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace(QStringLiteral("W"))->name, c.stored);
    }
    EXPECT_EQ(shownNames.first(), QStringLiteral("Old"));
}

} // namespace

namespace {

// In a shown window the bottom row slides open to its default height and slides shut again; the
// change is not a jump, and the row ends where the layout puts it.
TEST_F(MainSplitViewTest, TheBottomRowSlidesOpenAndShutInAShownWindow)
{
    auto split = makeSplitView();
    split->resize(1000, 800);
    split->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(split.get()));
    ContentSplitViewController *content = split->currentContentSplitViewController();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(content->height() > 0); }));

    split->setThreePaneMode(true);
    EXPECT_TRUE(content->isAnimatingBottomRow());
    EXPECT_LT(content->bottomPaneContainer()->height(), ContentSplitViewController::defaultBottomPaneHeight);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!content->isAnimatingBottomRow()); }));
    EXPECT_EQ(content->currentBottomPaneHeight(),
              content->height() - content->handleWidth()
                  - std::lround(content->resolvedTopPanesHeight(std::nullopt, std::nullopt)));
    EXPECT_GE(content->currentBottomPaneHeight(), ContentSplitViewController::minimumBottomPaneHeight);

    split->setThreePaneMode(false);
    EXPECT_TRUE(content->isAnimatingBottomRow());
    EXPECT_TRUE(content->bottomPaneContainer()->isVisible()) << "still closing";
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(content->isBottomRowCollapsed()); }));
    EXPECT_FALSE(content->isAnimatingBottomRow());
    EXPECT_EQ(content->bottomPaneContainer()->minimumHeight(), ContentSplitViewController::minimumBottomPaneHeight);
}

} // namespace
