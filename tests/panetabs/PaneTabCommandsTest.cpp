#include "panetabs/PaneTabControllerFixture.h"
#include "panetabs/PaneTabRestoreMachine.h"
#include "platform/BookmarkData.h"
#include "platform/L10n.h"

namespace {

using PaneTabCommandsTest = PaneTabControllerFixture;

TEST_F(PaneTabCommandsTest, FirstTabIsWhatThePaneShows)
{
    ASSERT_EQ(tabs->paneTabs().size(), 1);
    const auto &tab = tabs->paneTabs().first();
    EXPECT_EQ(tab.pane.directoryPath, path("a"));
    EXPECT_EQ(tab.title, "a");
    EXPECT_EQ(tab.createdAt, tab.updatedAt);
    EXPECT_EQ(tabs->activePaneTabID(), tab.id);
    ASSERT_EQ(pane.shownItems.size(), 1);
    EXPECT_EQ(pane.shownItems.first().toolTip, path("a"));
    tabs->ensureInitialPaneTab();
    EXPECT_EQ(tabs->paneTabs().size(), 1);
}

TEST_F(PaneTabCommandsTest, NewTabStopsAtFiveWithABeepAndNoUndoStep)
{
    pane.selection = {url("a/x")};
    for (int i = 2; i <= 5; ++i) {
        tabs->newPaneTab();
        settle();
        EXPECT_EQ(tabs->paneTabs().size(), i);
    }
    EXPECT_EQ(tabs->activePaneTabIndex(), 4);
    EXPECT_EQ(tabs->paneTabs().last().pane.directoryPath, path("a"));
    EXPECT_EQ(undo.undoActionName(), L10n::text("menu.newPaneTab"));
    const auto before = tabs->paneTabs();
    undo.removeAllActions();
    tabs->newPaneTab();
    EXPECT_EQ(pane.beeps, 1);
    EXPECT_EQ(tabs->paneTabs(), before);
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(PaneTabCommandsTest, TabShownAfterAClose)
{
    struct Case
    {
        const char *name;
        QString active;
        QString closed; // empty: the shown one
        QStringList left;
        QString shown;
    };
    const Case cases[] = {
        {"close the shown middle tab: right neighbour", "b", "", {"a", "c"}, "c"},
        {"close the shown last tab: left neighbour", "c", "", {"a", "b"}, "b"},
        {"close another tab by id: its right neighbour", "c", "a", {"b", "c"}, "b"},
        {"close the last tab by id while the first is shown", "a", "c", {"a", "b"}, "b"},
    };
    for (const Case &c : cases) {
        tabs = makeTabs(pane);
        pane.folder = url("a");
        tabs->ensureInitialPaneTab();
        openTabs({"b", "c"});
        const auto idOf = [&](const QString &name) {
            return tabs->paneTabs()[int(folders().indexOf(name))].id;
        };
        tabs->selectPaneTab(idOf(c.active));
        settle();
        if (c.closed.isEmpty())
            tabs->closePaneTab();
        else
            tabs->closePaneTabWithID(idOf(c.closed));
        settle();
        EXPECT_EQ(folders(), c.left) << c.name;
        EXPECT_EQ(activeFolder(), c.shown) << c.name;
        EXPECT_EQ(shownFolder(), c.shown) << c.name;
    }
}

TEST_F(PaneTabCommandsTest, CloseCommandsRefuseTheLastTabAndUnknownIds)
{
    tabs->closePaneTab();
    tabs->closePaneTabWithID(tabs->paneTabs().first().id);
    tabs->closeOtherPaneTabs(tabs->paneTabs().first().id);
    openTabs({"b"});
    tabs->closePaneTabWithID("nope");
    tabs->closeOtherPaneTabs("nope");
    tabs->duplicatePaneTab("nope");
    EXPECT_EQ(pane.beeps, 6);
    EXPECT_EQ(tabs->paneTabs().size(), 2);
}

// Every command's undo and redo, alternated three times, gives back the same lists, ids and dates.
TEST_F(PaneTabCommandsTest, UndoAndRedoSwapWholeStates)
{
    struct Case
    {
        const char *name;
        std::function<void(PaneTabController &, const QList<WorkspacePaneTabSnapshot> &)> command;
        const char *actionKey;
    };
    const Case cases[] = {
        {"new", [](PaneTabController &t, const auto &) { t.newPaneTab(); }, "menu.newPaneTab"},
        {"close", [](PaneTabController &t, const auto &) { t.closePaneTab(); }, "paneTab.close"},
        {"close by id", [](PaneTabController &t, const auto &list) { t.closePaneTabWithID(list[0].id); }, "paneTab.close"},
        {"close others", [](PaneTabController &t, const auto &list) { t.closeOtherPaneTabs(list[1].id); }, "paneTab.closeOthers"},
        {"duplicate", [](PaneTabController &t, const auto &list) { t.duplicatePaneTab(list[0].id); }, "paneTab.duplicate"},
        {"open folder", [this](PaneTabController &t, const auto &) { t.openFolderInNewPaneTab(url("d")); },
         "menu.openFolderInNewPaneTab"},
        {"reveal", [this](PaneTabController &t, const auto &) { t.revealInAdjacentPaneNewTab({url("e/x"), url("d/y")}); },
         "menu.revealInAdjacentPaneNewTab"},
    };
    for (const Case &c : cases) {
        undo.removeAllActions();
        tabs->applyPaneTabsState({}, std::nullopt);
        openTabs({"b", "c"});
        settle();
        tabs->syncActivePaneTabSnapshot(true, true);
        undo.removeAllActions();
        const auto before = tabs->paneTabs();
        const auto beforeActive = tabs->activePaneTabID();
        time.advance(1000);
        c.command(*tabs, before);
        const auto after = tabs->paneTabs();
        const auto afterActive = tabs->activePaneTabID();
        ASSERT_NE(after, before) << c.name;
        settle();
        EXPECT_EQ(undo.undoActionName(), L10n::text(c.actionKey)) << c.name;
        for (int round = 0; round < 3; ++round) {
            undo.undo();
            EXPECT_EQ(describe(tabs->paneTabs()), describe(before)) << c.name << " undo " << round;
            EXPECT_EQ(tabs->paneTabs(), before) << c.name << " undo " << round;
            EXPECT_EQ(tabs->activePaneTabID(), beforeActive) << c.name << " undo " << round;
            EXPECT_EQ(undo.redoActionName(), L10n::text(c.actionKey)) << c.name;
            settle();
            undo.redo();
            EXPECT_EQ(describe(tabs->paneTabs()), describe(after)) << c.name << " redo " << round;
            EXPECT_EQ(tabs->paneTabs(), after) << c.name << " redo " << round;
            EXPECT_EQ(tabs->activePaneTabID(), afterActive) << c.name << " redo " << round;
            EXPECT_EQ(undo.undoActionName(), L10n::text(c.actionKey)) << c.name;
            settle();
        }
    }
}

TEST_F(PaneTabCommandsTest, AppliedStateWithUnknownActiveOrNoTabs)
{
    openTabs({"b", "c"});
    const auto list = tabs->paneTabs();
    tabs->applyPaneTabsState(list, QStringLiteral("nope"));
    EXPECT_EQ(tabs->activePaneTabID(), list.first().id);
    settle();
    EXPECT_EQ(shownFolder(), "a");
    tabs->applyPaneTabsState({}, std::nullopt);
    ASSERT_EQ(tabs->paneTabs().size(), 1);
    EXPECT_EQ(tabs->paneTabs().first().pane.directoryPath, path("a"));
    EXPECT_FALSE(list.contains(tabs->paneTabs().first()));
}

TEST_F(PaneTabCommandsTest, ReorderDroppedTab)
{
    openTabs({"b", "c"});
    const QString b = tabs->paneTabs()[1].id;
    struct Case
    {
        int dropIndex;
        QStringList order;
    };
    // Dragging B of A, B, C: before A, at its own place, after C.
    const Case cases[] = {{0, {"b", "a", "c"}}, {2, {"a", "b", "c"}}, {3, {"a", "c", "b"}}, {99, {"a", "c", "b"}}};
    for (const Case &c : cases) {
        tabs->applyPaneTabsState(tabs->paneTabs(), b);
        auto list = tabs->paneTabs();
        std::sort(list.begin(), list.end(), [](const auto &x, const auto &y) { return x.pane.directoryPath < y.pane.directoryPath; });
        tabs->applyPaneTabsState(list, b);
        settle();
        undo.removeAllActions();
        tabs->reorderDroppedPaneTab(b, c.dropIndex);
        EXPECT_EQ(folders(), c.order) << c.dropIndex;
        EXPECT_EQ(tabs->activePaneTabID(), b) << "the dragged tab stays active";
        EXPECT_FALSE(undo.canUndo()) << "a reorder is not undoable";
    }
}

TEST_F(PaneTabCommandsTest, DuplicateOfTheDropZoneTabIsANormalTab)
{
    pane.dropZoneFolder = tree.folder("zone").toUtf8();
    tree.file("zone/staged.txt");
    openTabs({"b"});
    auto list = tabs->paneTabs();
    list[0].pane.directoryPath = path("zone");
    list[0].pane.isDropZoneMode = true;
    list[0].pane.dropZoneViewMode = 0;
    list[0].pane.selectedPaths = {path("zone/staged.txt"), path("zone2/kept"), path("a/kept")};
    list[0].pane.selectedBookmarkData = BookmarkData::create(path("zone/staged.txt").toUtf8());
    tabs->applyPaneTabsState(list, list[1].id);
    settle();
    EXPECT_EQ(pane.shownItems[0].title, L10n::text("paneMode.dropZone"));

    tabs->duplicatePaneTab(list[0].id);
    ASSERT_EQ(tabs->paneTabs().size(), 3);
    EXPECT_EQ(tabs->activePaneTabIndex(), 1);
    const auto &copy = tabs->paneTabs()[1].pane;
    EXPECT_FALSE(copy.isDropZoneMode.value_or(false));
    EXPECT_FALSE(copy.dropZoneViewMode);
    EXPECT_EQ(copy.directoryPath, path("b")) << "the folder the pane's normal view shows";
    // Whole components: "zone2" is not inside "zone".
    EXPECT_EQ(copy.selectedPaths, (QStringList{path("zone2/kept"), path("a/kept")}));
    EXPECT_FALSE(copy.selectedBookmarkData);
    EXPECT_EQ(tabs->paneTabs()[1].title, "b");
    EXPECT_EQ(tabs->paneTabs()[1].createdAt, list[0].createdAt);
}

// Leaving a drop-zone tab for a normal one lands in the normal tab's folder and view mode, not in
// the folder the pane showed before it entered the drop zone.
TEST_F(PaneTabCommandsTest, DropZoneToNormalTabLandsInTheTabsFolderAndMode)
{
    pane.dropZoneFolder = tree.folder("zone").toUtf8();
    openTabs({"b"});
    pane.changeViewMode(ViewMode::icon);
    tabs->syncActivePaneTabSnapshot(true, true);
    const QString normalTab = tabs->paneTabs()[1].id;
    // The first tab becomes the drop zone, entered from folder a in list view.
    tabs->selectPaneTab(tabs->paneTabs()[0].id);
    settle();
    pane.enterDropZoneMode();
    tabs->syncActivePaneTabSnapshot(true, true);
    settle();

    tabs->selectPaneTab(normalTab);
    settle();
    EXPECT_FALSE(pane.dropZone);
    EXPECT_EQ(shownFolder(), "b");
    EXPECT_EQ(pane.mode, ViewMode::icon);
    EXPECT_TRUE(pane.calls.contains("exitDropZone 1 0"));
    EXPECT_EQ(tabs->paneTabs()[1].pane.directoryPath, path("b"));
    EXPECT_EQ(tabs->paneTabs()[1].pane.viewMode, 1);

    tabs->selectPaneTab(tabs->paneTabs()[0].id);
    settle();
    EXPECT_TRUE(pane.dropZone);
    EXPECT_EQ(pane.effectiveDirectoryURL(), url("a"));
}

// The two halves of a move between panes; the window's split view joins them and registers
// the undo step (tested with the window).
TEST_F(PaneTabCommandsTest, MovingTabsBetweenPanes)
{
    FakePaneView otherPane(time, path("d"));
    auto other = makeTabs(otherPane);
    other->ensureInitialPaneTab();
    openTabs({"b", "c"});
    const QString moved = tabs->paneTabs()[0].id;

    undo.removeAllActions();
    const std::optional<WorkspacePaneTabSnapshot> tab = tabs->removePaneTabForMove(moved);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(other->insertMovedPaneTab(*tab, 0));
    settle();
    EXPECT_EQ(folders(), (QStringList{"b", "c"}));
    EXPECT_EQ(activeFolder(), "b") << "the source shows the tab that took the place";
    ASSERT_EQ(other->paneTabs().size(), 2);
    EXPECT_EQ(other->paneTabs()[0].id, moved);
    EXPECT_EQ(other->activePaneTabID(), moved);
    EXPECT_EQ(otherPane.folder, url("a"));
    EXPECT_FALSE(undo.canUndo()) << "the halves register no undo step of their own";
}

TEST_F(PaneTabCommandsTest, RefusedMovesKeepTheTab)
{
    FakePaneView otherPane(time, path("d"));
    auto other = makeTabs(otherPane);
    other->ensureInitialPaneTab();
    const QString only = tabs->paneTabs()[0].id;
    EXPECT_FALSE(tabs->removePaneTabForMove(only)) << "the only tab";
    openTabs({"b"});
    EXPECT_FALSE(tabs->removePaneTabForMove(QStringLiteral("unknown"))) << "an unknown tab";
    EXPECT_EQ(tabs->paneTabs().size(), 2);

    otherPane.dropZone = true;
    EXPECT_FALSE(other->canTakeMovedPaneTab());
    EXPECT_FALSE(other->insertMovedPaneTab(tabs->paneTabs()[0], 0)) << "destination in the drop zone";
    otherPane.dropZone = false;
    for (int i = 1; i < PaneTabController::paneTabLimit; ++i)
        ASSERT_TRUE(other->insertMovedPaneTab(tabs->paneTabs()[1], 0));
    ASSERT_EQ(other->paneTabs().size(), PaneTabController::paneTabLimit);
    EXPECT_FALSE(other->canTakeMovedPaneTab());
    EXPECT_FALSE(other->insertMovedPaneTab(tabs->paneTabs()[0], 0)) << "a full destination";
    EXPECT_EQ(other->paneTabs().size(), PaneTabController::paneTabLimit);
    EXPECT_EQ(otherPane.beeps, 2);
}

TEST_F(PaneTabCommandsTest, ArrivingTabGetsAFreshIdOnlyWhenTaken)
{
    openTabs({"b"});
    auto tab = tabs->paneTabs()[0];
    tab.title = "stale";
    ASSERT_TRUE(tabs->insertMovedPaneTab(tab, 99));
    ASSERT_EQ(tabs->paneTabs().size(), 3);
    EXPECT_NE(tabs->paneTabs()[2].id, tab.id);
    EXPECT_EQ(tabs->paneTabs()[2].title, "a");
    EXPECT_EQ(tabs->activePaneTabIndex(), 2);
    QSet<QString> ids;
    for (const auto &t : tabs->paneTabs())
        ids.insert(t.id);
    EXPECT_EQ(ids.size(), 3);
}

TEST_F(PaneTabCommandsTest, RestoreFromWorkspace)
{
    QList<WorkspacePaneTabSnapshot> stored;
    for (const char *name : {"a", "b", "c", "d", "e", "f", "a"}) {
        WorkspacePaneTabSnapshot tab;
        tab.id = QString("id-") + name;
        tab.title = "stored";
        tab.pane.directoryPath = path(name);
        stored.append(tab);
    }
    tabs->restorePaneTabs(stored, QStringLiteral("id-c"), stored[0].pane);
    settle();
    EXPECT_EQ(folders(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(tabs->activePaneTabID(), "id-c");
    EXPECT_EQ(shownFolder(), "c");
    EXPECT_EQ(tabs->paneTabs()[1].title, "b");
    EXPECT_FALSE(undo.canUndo());

    tabs->restorePaneTabs(stored.mid(0, 2), QStringLiteral("id-x"), stored[0].pane);
    EXPECT_EQ(tabs->activePaneTabID(), "id-a") << "an unknown active id shows the first";

    QList<WorkspacePaneTabSnapshot> repeated = {stored[0], stored[0]};
    tabs->restorePaneTabs(repeated, std::nullopt, stored[0].pane);
    EXPECT_NE(tabs->paneTabs()[0].id, tabs->paneTabs()[1].id) << "ids stay unique in a pane";

    tabs->restorePaneTabs(std::nullopt, std::nullopt, stored[3].pane);
    ASSERT_EQ(tabs->paneTabs().size(), 1);
    EXPECT_EQ(folders(), QStringList{"d"});
    EXPECT_NE(tabs->paneTabs()[0].id, "id-d");
}

TEST_F(PaneTabCommandsTest, ClearingTheDropZoneMarkKeepsOneTab)
{
    openTabs({"b", "c"});
    auto list = tabs->paneTabs();
    for (auto &tab : list) {
        tab.pane.isDropZoneMode = true;
        tab.pane.dropZoneViewMode = 1;
    }
    tabs->applyPaneTabsState(list, list[2].id);
    settle();
    tabs->clearDropZoneModeInOtherTabs(list[1].id);
    EXPECT_FALSE(tabs->paneTabs()[0].pane.isDropZoneMode.value_or(false));
    EXPECT_TRUE(tabs->paneTabs()[1].pane.isDropZoneMode.value_or(false));
    EXPECT_EQ(tabs->paneTabs()[0].title, "a");
    tabs->clearDropZoneModeInOtherTabs(std::nullopt);
    for (const auto &tab : tabs->paneTabs())
        EXPECT_FALSE(tab.pane.isDropZoneMode.value_or(false));
}

TEST_F(PaneTabCommandsTest, SwitchingKeepsEachTabsSelection)
{
    tree.file("a/one.txt");
    tree.file("b/two.txt");
    pane.selection = {url("a/one.txt"), url("a/other.txt")};
    tabs->syncActivePaneTabSnapshot(true, true);
    openTabs({"b"});
    pane.selection = {url("b/two.txt")};
    tabs->syncActivePaneTabSnapshot(true, true);
    EXPECT_EQ(tabs->paneTabs()[0].pane.selectedPaths, QStringList{path("a/one.txt")}) << "the first selected item";
    EXPECT_TRUE(tabs->paneTabs()[0].pane.selectedBookmarkData);

    tabs->selectPaneTab(tabs->paneTabs()[0].id);
    EXPECT_TRUE(tabs->isRestoringPaneTabSelection());
    settle();
    EXPECT_FALSE(tabs->isRestoringPaneTabSelection());
    EXPECT_EQ(shownFolder(), "a");
    EXPECT_EQ(pane.selection, QList<QUrl>{url("a/one.txt")});
    tabs->selectPaneTab(tabs->paneTabs()[1].id);
    settle();
    EXPECT_EQ(pane.selection, QList<QUrl>{url("b/two.txt")});

    const auto calls = pane.calls.size();
    tabs->selectPaneTab(tabs->paneTabs()[1].id);
    tabs->selectPaneTab("nope");
    EXPECT_EQ(pane.calls.size(), calls) << "the shown tab or an unknown id changes nothing";
}

} // namespace
