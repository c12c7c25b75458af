#include "panetabs/PaneTabRestoreMachine.h"
#include "panetabs/PaneTabControllerFixture.h"

#include <QDir>

namespace {

// Restore traces on fake time: a tab with a selected file is shown, and the machine checks the
// pane every 0.08 s until it matches twice, re-applies at most every 0.35 s, gives up after 6 s.
class PaneTabRestoreMachineTest : public PaneTabControllerFixture
{
protected:
    PaneTabRestoreMachineTest()
    {
        tree.file("b/target.txt");
        tree.file("b/other.txt");
        openTabs({"b"});
        pane.selection = {url("b/target.txt")};
        tabs->syncActivePaneTabSnapshot(true, true);
        tabs->selectPaneTab(tabs->paneTabs()[0].id);
        settle();
        pane.calls.clear();
    }

    QString idOf(const QString &folder) const { return tabs->paneTabs()[int(folders().indexOf(folder))].id; }
    void showTargetTab() { tabs->selectPaneTab(idOf("b")); }
    PaneTabRestoreMachine &machine() { return tabs->restoreMachine(); }
    int selects() const { return int(pane.calls.count("select")); }
    void userSelects(const QList<QUrl> &urls)
    {
        UserInputMonitor::Scope scope(input);
        pane.selection = urls;
        tabs->detectRestoreUserOverride(tabs->captureCurrentPaneSnapshot(false));
    }
};

TEST_F(PaneTabRestoreMachineTest, TwoMatchesFinishTheRestore)
{
    showTargetTab();
    const QDateTime start = time.now();
    EXPECT_TRUE(machine().pendingSequence());
    time.advance(0); // the selection lands and the first check matches
    EXPECT_EQ(pane.selection, QList<QUrl>{url("b/target.txt")});
    EXPECT_EQ(machine().matchedCount(), 1);
    time.advance(79);
    EXPECT_TRUE(machine().pendingSequence());
    time.advance(1);
    EXPECT_FALSE(machine().pendingSequence()) << "finished 0.08 s after the first match";
    EXPECT_EQ(tabs->paneTabs()[1].updatedAt, start.addMSecs(80)) << "the active tab was synced";
    EXPECT_TRUE(machine().isStabilizationWindowOpen());
    time.advance(200);
    EXPECT_FALSE(machine().isStabilizationWindowOpen());
}

TEST_F(PaneTabRestoreMachineTest, ReapplyIsThrottled)
{
    pane.ignoresSelections = true;
    showTargetTab();
    struct Step
    {
        int atMs;
        int selects;
    };
    // The switch's own selection at 0 ms, a re-apply by the first check right after it, then
    // re-applies no closer than 0.35 s: the checks run every 0.08 s.
    const Step steps[] = {{0, 2}, {80, 2}, {320, 2}, {400, 3}, {720, 3}, {800, 4}};
    int now = 0;
    for (const Step &step : steps) {
        time.advance(step.atMs - now);
        now = step.atMs;
        EXPECT_EQ(selects(), step.selects) << "at " << step.atMs << " ms";
    }
    EXPECT_TRUE(machine().pendingSequence());
}

// A restore that times out (the tab's folder is gone) keeps the tab's stored snapshot.
TEST_F(PaneTabRestoreMachineTest, TimeoutKeepsTheStoredSnapshot)
{
    const auto stored = tabs->paneTabs()[1].pane;
    ASSERT_TRUE(QDir(path("b")).removeRecursively());
    showTargetTab();
    EXPECT_EQ(shownFolder(), "a") << "the model refused the vanished folder";
    time.advance(5999);
    EXPECT_TRUE(machine().pendingSequence());
    time.advance(81);
    EXPECT_FALSE(machine().pendingSequence()) << "ended by timeout";
    EXPECT_FALSE(machine().isStabilizationWindowOpen());
    EXPECT_EQ(tabs->paneTabs()[1].pane, stored);
    settle();
    EXPECT_EQ(tabs->paneTabs()[1].pane, stored);

    // The user's next navigation saves as usual.
    pane.navigate(url("c"));
    tabs->syncActivePaneTabSnapshot(true, true);
    EXPECT_EQ(tabs->paneTabs()[1].pane.directoryPath, path("c"));
}

// A check asked for a newer restore while an older restore's check is queued takes its place, so
// the newer restore still ends and tab saving resumes.
TEST_F(PaneTabRestoreMachineTest, NewerCheckReplacesAQueuedOlderOne)
{
    openTabs({"c"});
    tabs->selectPaneTab(idOf("a"));
    settle();
    showTargetTab();
    time.advance(0); // first match of the first restore; its second check is queued
    ASSERT_TRUE(machine().isCheckScheduled());
    tabs->selectPaneTab(idOf("c")); // no selection: checked at once
    EXPECT_EQ(shownFolder(), "c");
    settle();
    EXPECT_FALSE(machine().pendingSequence());
    pane.navigate(url("d"));
    tabs->syncActivePaneTabSnapshot(true, true);
    EXPECT_EQ(folders(), (QStringList{"a", "d", "b"})) << "the active tab saves again";
}

TEST_F(PaneTabRestoreMachineTest, UserClickThatLeavesTheTargetCancels)
{
    pane.ignoresSelections = true;
    showTargetTab();
    time.advance(100);
    ASSERT_TRUE(machine().pendingSequence());

    // A programmatic change is no override.
    pane.selection = {url("b/other.txt")};
    tabs->detectRestoreUserOverride(tabs->captureCurrentPaneSnapshot(false));
    EXPECT_TRUE(machine().pendingSequence());

    userSelects({url("b/other.txt")});
    EXPECT_FALSE(machine().pendingSequence());
    const int before = selects();
    time.advance(2000);
    EXPECT_EQ(selects(), before) << "nothing is re-applied after a cancel";
    tabs->syncActivePaneTabSnapshot(true, true);
    EXPECT_EQ(tabs->paneTabs()[1].pane.selectedPaths, QStringList{path("b/other.txt")});
}

TEST_F(PaneTabRestoreMachineTest, KeyPressLandingOnTheTargetDoesNotCancel)
{
    pane.ignoresSelections = true;
    showTargetTab();
    time.advance(100);
    userSelects({url("b/target.txt")});
    EXPECT_TRUE(machine().pendingSequence());
    pane.ignoresSelections = false;
    settle();
    EXPECT_FALSE(machine().pendingSequence());
    EXPECT_EQ(pane.selection, QList<QUrl>{url("b/target.txt")});
}

TEST_F(PaneTabRestoreMachineTest, StabilizationReappliesOnceAgainstLateChanges)
{
    showTargetTab();
    time.advance(80);
    ASSERT_TRUE(machine().isStabilizationWindowOpen());
    pane.selection = {};
    machine().applyPostRestoreStabilization();
    EXPECT_EQ(pane.selection, QList<QUrl>{url("b/target.txt")});
    time.advance(200);
    pane.selection = {};
    machine().applyPostRestoreStabilization();
    EXPECT_TRUE(pane.selection.isEmpty()) << "the window has closed";
    EXPECT_FALSE(machine().stabilizationTarget());
}

TEST_F(PaneTabRestoreMachineTest, ChainRestoresOfOneSwitchShareOneLoop)
{
    pane.mode = ViewMode::column;
    pane.columnShown = true;
    const int sequence = machine().begin(tabs->paneTabs()[1].pane);
    QStringList ran;
    const QList<QUrl> chain = {url("b")};
    machine().joinColumnSelectionChainRestore(chain, sequence, [&] { ran << "first"; });
    machine().joinColumnSelectionChainRestore(chain, sequence, [&] { ran << "second"; });
    EXPECT_EQ(pane.activeSuppressions, 1);
    time.advance(0);
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    EXPECT_EQ(pane.activeSuppressions, 0);
    EXPECT_EQ(pane.calls.count("columnRestoreSelectionChain"), 1);

    // A newer sequence drops the older one's completions.
    pane.ignoresSelections = true;
    pane.columnChain.clear();
    const int older = machine().begin(tabs->paneTabs()[1].pane);
    machine().joinColumnSelectionChainRestore(chain, older, [&] { ran << "older"; });
    const int newer = machine().begin(tabs->paneTabs()[1].pane);
    machine().joinColumnSelectionChainRestore(chain, newer, [&] { ran << "newer"; });
    time.advance(2000);
    EXPECT_EQ(ran, (QStringList{"first", "second", "newer"}));
    EXPECT_EQ(pane.activeSuppressions, 0);

    machine().joinColumnSelectionChainRestore({}, newer, [&] { ran << "empty"; });
    EXPECT_EQ(ran.last(), "empty") << "an empty chain completes at once";
}

} // namespace
