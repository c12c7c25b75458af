// The column state each pane tab keeps in memory: when it is kept, when it is used, and what a new
// tab starts with.
#include "panetabs/PaneSnapshotRules.h"
#include "panetabs/PaneTabControllerFixture.h"
#include "panetabs/PaneTabRestoreMachine.h"

namespace {

class PaneTabColumnRuntimeTest : public PaneTabControllerFixture
{
protected:
    RuntimeColumnSnapshot stateAt(const QString &folder, const QList<LocationList> &selected = {}) const
    {
        const QUrl root = url(folder);
        return RuntimeColumnSnapshot(root, {root}, {FileItemList()}, selected.isEmpty() ? QList<LocationList>{{}} : selected,
                                     {{}}, std::nullopt, 0);
    }

    static QList<QList<QUrl>> urlsOf(const QList<LocationList> &selections)
    {
        QList<QList<QUrl>> urls;
        for (const LocationList &selection : selections)
            urls << selection.urls();
        return urls;
    }

    void showColumns(const QString &folder)
    {
        pane.mode = ViewMode::column;
        pane.columnShown = true;
        pane.folder = url(folder);
        pane.activeDirectory = url(folder);
        pane.runtimeState = stateAt(folder);
    }
};

TEST_F(PaneTabColumnRuntimeTest, ASyncKeepsTheColumnsOfTheShownTabAndListViewDropsThem)
{
    showColumns(QStringLiteral("a"));
    tabs->syncActivePaneTabSnapshot(true, true);
    const QString id = *tabs->activePaneTabID();
    ASSERT_EQ(tabs->paneTabColumnRuntimeSnapshots().count(id), 1u);

    const WorkspacePaneSnapshot here = tabs->captureCurrentPaneSnapshot(true);
    EXPECT_TRUE(tabs->runtimeColumnSnapshotForTab(here).has_value());
    WorkspacePaneSnapshot elsewhere = here;
    elsewhere.directoryPath = path(QStringLiteral("b"));
    EXPECT_FALSE(tabs->runtimeColumnSnapshotForTab(elsewhere).has_value()); // another root: not this state

    pane.mode = ViewMode::list;
    pane.columnShown = false;
    tabs->syncActivePaneTabSnapshot(true, true);
    EXPECT_EQ(tabs->paneTabColumnRuntimeSnapshots().count(id), 0u);
}

TEST_F(PaneTabColumnRuntimeTest, SwitchingBackRebuildsTheColumnsFromMemory)
{
    showColumns(QStringLiteral("a"));
    tabs->syncActivePaneTabSnapshot(true, true);
    const QString first = *tabs->activePaneTabID();
    tabs->openFolderInNewPaneTab(url(QStringLiteral("b")));
    settle();
    pane.runtimeState = stateAt(QStringLiteral("b"));
    pane.calls.clear();
    tabs->selectPaneTab(first);
    ASSERT_EQ(pane.restoredRuntimeStates.size(), 1);
    EXPECT_EQ(pane.restoredRuntimeStates.constLast().rootDirectoryURL, url(QStringLiteral("a")));
    EXPECT_FALSE(pane.calls.contains(QStringLiteral("columnRestoreSelectionChain")));
    EXPECT_FALSE(tabs->restoreMachine().pendingSequence().has_value()); // complete at once
    EXPECT_EQ(pane.keptColumnsThroughNavigation, QList<bool>{true});
    // The listing the switch's navigation brings must not re-read the restored columns.
    EXPECT_EQ(pane.columnItemsReloadSuppressedUntil, QList<QDateTime>{time.now().addMSecs(350)});

    // A state the view refuses falls back to the ordinary restore.
    const QString second = tabs->paneTabs().at(1).id;
    tabs->selectPaneTab(second);
    settle();
    pane.refusesRuntimeRestore = true;
    pane.keptColumnsThroughNavigation.clear();
    pane.columnItemsReloadSuppressedUntil.clear();
    tabs->selectPaneTab(first);
    EXPECT_EQ(pane.keptColumnsThroughNavigation, (QList<bool>{true, false}));
    EXPECT_TRUE(pane.columnItemsReloadSuppressedUntil.isEmpty()) << "no pause without a restore from memory";
}

// For a moment after a tab comes back from memory, a selection change of the click that showed it
// is the switch's own; a key pressed in that moment is the person's, and ends the settling after
// the switch, which would otherwise take the key's selection back.
TEST_F(PaneTabColumnRuntimeTest, AKeyRightAfterASwitchFromMemoryIsThePersonsOwn)
{
    tree.file(QStringLiteral("a/one.txt"), "1");
    tree.file(QStringLiteral("a/two.txt"), "2");
    showColumns(QStringLiteral("a"));
    pane.columnChain = {url(QStringLiteral("a/one.txt"))};
    tabs->syncActivePaneTabSnapshot(true, true);
    const QString first = *tabs->activePaneTabID();
    tabs->openFolderInNewPaneTab(url(QStringLiteral("b")));
    settle();
    pane.runtimeState = stateAt(QStringLiteral("b"));
    pane.columnChain = {};
    auto selectInColumns = [&](const QString &name) {
        pane.columnChain = {url(name)};
        tabs->detectRestoreUserOverride(tabs->captureCurrentPaneSnapshot(false));
    };
    {
        const UserInputMonitor::Scope click(input);
        tabs->selectPaneTab(first);
        pane.columnChain = {url(QStringLiteral("a/one.txt"))}; // the columns as they come back
        ASSERT_TRUE(tabs->restoreMachine().isStabilizationWindowOpen());
        selectInColumns(QStringLiteral("a/two.txt"));
    }
    EXPECT_TRUE(tabs->restoreMachine().isStabilizationWindowOpen()) << "the click's own change";
    time.advance(50);
    {
        const UserInputMonitor::Scope key(input);
        selectInColumns(QStringLiteral("a/two.txt"));
    }
    EXPECT_FALSE(tabs->restoreMachine().stabilizationTarget().has_value()) << "the key's change ends the settling";
}

TEST_F(PaneTabColumnRuntimeTest, ANewTabStartsFromTheColumnsWithoutTheSelectedFile)
{
    tree.file(QStringLiteral("a/sub/file.txt"), "f");
    const QUrl sub = url(QStringLiteral("a/sub"));
    const QUrl file = url(QStringLiteral("a/sub/file.txt"));
    const RuntimeColumnSnapshot state(url(QStringLiteral("a")), {url(QStringLiteral("a")), sub}, {FileItemList(), FileItemList()},
                                      {{sub}, {file}}, {{sub}, {file}}, sub, 12);
    const RuntimeColumnSnapshot seed = PaneSnapshotRules::newPaneTabRuntimeSeedSnapshot(state);
    EXPECT_EQ(urlsOf(seed.selectedURLsByColumn), (QList<QList<QUrl>>{{sub}, {}}));
    EXPECT_EQ(urlsOf(seed.retainedSelectedURLsByColumn), (QList<QList<QUrl>>{{sub}, {}}));
    EXPECT_EQ(seed.activeDirectoryURL, sub);
    EXPECT_EQ(seed.horizontalScrollOffsetX, 12);
    // A chain that ends at a folder stays as it is.
    const RuntimeColumnSnapshot folders(state.rootDirectoryURL, state.columnURLs, state.columnItems, {{sub}, {}}, {}, sub, 0);
    EXPECT_EQ(PaneSnapshotRules::newPaneTabRuntimeSeedSnapshot(folders).selectedURLsByColumn, folders.selectedURLsByColumn);

    showColumns(QStringLiteral("a"));
    pane.runtimeState = state;
    tabs->newPaneTab();
    const QString created = *tabs->activePaneTabID();
    ASSERT_EQ(tabs->paneTabColumnRuntimeSnapshots().count(created), 1u);
}

} // namespace
