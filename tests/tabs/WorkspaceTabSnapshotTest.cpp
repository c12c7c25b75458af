#include "WorkspaceTabsFixture.h"

#include "model/WorkspaceLibrary.h"
#include "panetabs/PaneSnapshotPath.h"

namespace {

// A pane whose tab list the test can set (the real strip stops at 5).
class ListedTabsPane : public CountingPane
{
public:
    using CountingPane::CountingPane;
    std::optional<QList<WorkspacePaneTabSnapshot>> listedTabs;
    std::optional<QString> listedActiveID;

    QList<WorkspacePaneTabSnapshot> paneTabs() const override
    {
        return listedTabs ? *listedTabs : CountingPane::paneTabs();
    }
    std::optional<QString> activePaneTabID() const override
    {
        return listedTabs ? listedActiveID : CountingPane::activePaneTabID();
    }
};

class WorkspaceTabSnapshotTest : public WorkspaceTabsFixture
{
protected:
    void SetUp() override
    {
        WorkspaceTabsFixture::SetUp();
        setWindowPaneFactory([this](const QUrl &url) {
            auto *pane = new ListedTabsPane(url);
            panes.append(pane);
            return pane;
        });
    }

    static ListedTabsPane *listed(WindowPane *pane) { return static_cast<ListedTabsPane *>(pane); }
    static TopPanesSplitViewController *top(const TabItem &tab) { return tab.contentController->topPanesController(); }

    QStringList savedNames() const
    {
        QStringList names;
        for (const WorkspaceSnapshot &workspace : WorkspaceLibrary::shared().workspaces())
            names << workspace.name;
        return names;
    }

    // Saves tab index through the dialog with the given answer.
    void save(ContentTabsViewController &tabs, int index, const QString &name,
              const std::optional<QString> &destination = std::nullopt)
    {
        tabs.promptSaveTabAsWorkspace(index, QStringLiteral("t"), QStringLiteral("m"));
        ASSERT_TRUE(prompter->pendingSave);
        std::exchange(prompter->pendingSave, nullptr)(WorkspaceTabPrompter::SaveAnswer{name, destination});
    }
};

TEST_F(WorkspaceTabSnapshotTest, APaneOfSevenTabsIsSavedWithItsFirstFive)
{
    auto tabs = makeTabs();
    QList<WorkspacePaneTabSnapshot> seven;
    for (int i = 0; i < 7; ++i)
        seven << tab(QStringLiteral("t%1").arg(i), tree.folder(QStringLiteral("f%1").arg(i)));
    ListedTabsPane *left = listed(top(tabs->tabs()[0])->leftPaneContainer());
    left->listedTabs = seven;
    left->listedActiveID = QStringLiteral("t5"); // the sixth: not kept

    const std::optional<WorkspaceSnapshot> snapshot = tabs->makeWorkspaceSnapshot(tabs->tabs()[0], QStringLiteral("W"));
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->leftPaneTabs);
    EXPECT_EQ(snapshot->leftPaneTabs->size(), 5);
    EXPECT_EQ(snapshot->activeLeftPaneTabID, QStringLiteral("t0"));
    EXPECT_EQ(snapshot->leftPane.directoryPath, seven[0].pane.directoryPath);
    EXPECT_EQ(snapshot->name, QStringLiteral("W"));
    EXPECT_EQ(snapshot->createdAt, time.now());

    left->listedActiveID = QStringLiteral("t3");
    EXPECT_EQ(tabs->makeWorkspaceSnapshot(tabs->tabs()[0], QStringLiteral("W"))->leftPane.directoryPath,
              seven[3].pane.directoryPath);

    // A pane without tabs cannot be captured.
    left->listedTabs = QList<WorkspacePaneTabSnapshot>{};
    EXPECT_FALSE(tabs->makeWorkspaceSnapshot(tabs->tabs()[0], QStringLiteral("W")));
}

TEST_F(WorkspaceTabSnapshotTest, TheActivePaneAndTheBottomPaneFollowThreePaneMode)
{
    auto tabs = makeTabs();
    const TabItem &item = tabs->tabs()[0];
    top(item)->leftPaneContainer()->setActivePane(false);
    top(item)->rightPaneContainer()->setActivePane(true);
    EXPECT_EQ(tabs->makeWorkspaceSnapshot(item, {})->activePane, WorkspaceActivePane::right);

    top(item)->rightPaneContainer()->setActivePane(false);
    item.contentController->bottomPaneContainer()->setActivePane(true);
    const WorkspaceSnapshot twoPanes = *tabs->makeWorkspaceSnapshot(item, {});
    EXPECT_EQ(twoPanes.activePane, WorkspaceActivePane::left);
    EXPECT_FALSE(twoPanes.bottomPane);
    EXPECT_FALSE(twoPanes.bottomPaneTabs);
    EXPECT_FALSE(twoPanes.activeBottomPaneTabID);

    item.contentController->isThreePaneMode = true;
    item.contentController->applyThreePaneMode();
    const WorkspaceSnapshot threePanes = *tabs->makeWorkspaceSnapshot(item, {});
    EXPECT_EQ(threePanes.activePane, WorkspaceActivePane::bottom);
    EXPECT_TRUE(threePanes.bottomPane);
    EXPECT_TRUE(threePanes.bottomPaneTabs);
    EXPECT_TRUE(threePanes.isThreePaneMode);
}

TEST_F(WorkspaceTabSnapshotTest, AWindowBecomesASetNamedByItsTabs)
{
    auto tabs = makeTabs(3);
    rename(*tabs, 0, QStringLiteral("Mail"));
    rename(*tabs, 1, QStringLiteral("Photos"));
    rename(*tabs, 2, QStringLiteral("Code"));
    tabs->selectTab(2);
    const std::optional<WorkspaceSetSnapshot> set = tabs->makeWorkspaceSetSnapshot(QStringLiteral("Day"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->name, QStringLiteral("Day"));
    EXPECT_EQ(set->selectedIndex, 2);
    ASSERT_EQ(set->tabs.size(), 3);
    EXPECT_EQ(set->tabs[0].name, QStringLiteral("Mail"));
    EXPECT_EQ(set->tabs[2].name, QStringLiteral("Code"));
    // Only the shown tab is in the window and carries its size.
    EXPECT_FALSE(set->tabs[0].preferredWindowWidth);
    EXPECT_FALSE(set->tabs[1].preferredWindowWidth);
    EXPECT_EQ(set->tabs[2].preferredWindowWidth, tabs->width());
    EXPECT_EQ(set->tabs[2].preferredWindowHeight, tabs->height());

    // A tab that cannot be captured is skipped and the selection clamped.
    listed(top(tabs->tabs()[2])->leftPaneContainer())->listedTabs = QList<WorkspacePaneTabSnapshot>{};
    EXPECT_EQ(tabs->makeWorkspaceSetSnapshot(QStringLiteral("Day"))->selectedIndex, 1);
}

TEST_F(WorkspaceTabSnapshotTest, SavingOverAWorkspaceKeepsItsIdentityAndPlace)
{
    auto tabs = makeTabs(2);
    save(*tabs, 0, QStringLiteral("First"));
    save(*tabs, 1, QStringLiteral("Second"));
    const WorkspaceSnapshot first = WorkspaceLibrary::shared().workspaces()[0];
    EXPECT_EQ(tabs->tabs()[0].linkedWorkspaceID, first.id);

    time.advance(60000);
    int &changes = countPosts(AppNotification::workspaceLibraryDidChange);
    save(*tabs, 1, QStringLiteral("  Renamed "), first.id);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(savedNames(), (QStringList{QStringLiteral("Renamed"), QStringLiteral("Second")}));
    const WorkspaceSnapshot overwritten = WorkspaceLibrary::shared().workspaces()[0];
    EXPECT_EQ(overwritten.id, first.id);
    EXPECT_EQ(overwritten.createdAt, first.createdAt);
    EXPECT_EQ(overwritten.updatedAt, time.now());
    EXPECT_EQ(tabs->tabs()[1].linkedWorkspaceID, first.id);
    // Saving does not rename the tab.
    EXPECT_NE(tabs->tabs()[1].title, QStringLiteral("Renamed"));

    // A name of spaces and line breaks saves nothing.
    save(*tabs, 0, QStringLiteral(" \n "));
    EXPECT_EQ(savedNames().size(), 2);
}

TEST_F(WorkspaceTabSnapshotTest, AStaleLinkPreselectsANewWorkspaceAndStays)
{
    auto tabs = makeTabs();
    save(*tabs, 0, QStringLiteral("Linked"));
    const QString id = *tabs->tabs()[0].linkedWorkspaceID;
    tabs->promptSaveTabAsWorkspace(0, QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(prompter->preselectedID, id);
    EXPECT_EQ(prompter->destinations.size(), 1);

    WorkspaceLibrary::shared().deleteWorkspace(id);
    tabs->promptSaveTabAsWorkspace(0, QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(prompter->preselectedID, std::nullopt);
    EXPECT_EQ(tabs->tabs()[0].linkedWorkspaceID, id); // ignored, not cleared

    // Saving to the vanished workspace makes a new one.
    std::exchange(prompter->pendingSave, nullptr)(WorkspaceTabPrompter::SaveAnswer{QStringLiteral("Again"), id});
    ASSERT_EQ(WorkspaceLibrary::shared().workspaces().size(), 1);
    EXPECT_NE(WorkspaceLibrary::shared().workspaces()[0].id, id);
    EXPECT_EQ(tabs->tabs()[0].linkedWorkspaceID, WorkspaceLibrary::shared().workspaces()[0].id);
}

TEST_F(WorkspaceTabSnapshotTest, ASaveAnsweredAfterTheListChangedSavesItsOwnTab)
{
    auto tabs = makeTabs(3);
    rename(*tabs, 1, QStringLiteral("Mine"));
    const QString mine = tree.folder(QStringLiteral("mine"));
    leftPane(tabs->tabs()[1])->viewModel()->navigate(url(mine), true);
    const QUuid id = tabs->tabs()[1].id;
    tabs->promptSaveTabAsWorkspace(1, QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(prompter->proposedSaveName, QStringLiteral("Mine"));
    tabs->closeTab(0);
    std::exchange(prompter->pendingSave, nullptr)(WorkspaceTabPrompter::SaveAnswer{QStringLiteral("Saved"), {}});
    ASSERT_EQ(WorkspaceLibrary::shared().workspaces().size(), 1);
    EXPECT_EQ(WorkspaceLibrary::shared().workspaces()[0].leftPane.directoryPath, mine);
    EXPECT_EQ(tabs->tabs()[0].id, id);
    EXPECT_TRUE(tabs->tabs()[0].linkedWorkspaceID);
    EXPECT_FALSE(tabs->tabs()[1].linkedWorkspaceID);

    // Gone before the answer: nothing is saved.
    tabs->promptSaveTabAsWorkspace(1, QStringLiteral("t"), QStringLiteral("m"));
    tabs->closeTab(1);
    std::exchange(prompter->pendingSave, nullptr)(WorkspaceTabPrompter::SaveAnswer{QStringLiteral("Lost"), {}});
    EXPECT_EQ(WorkspaceLibrary::shared().workspaces().size(), 1);
}

TEST_F(WorkspaceTabSnapshotTest, AnOpenedWorkspaceIsATabLinkedToIt)
{
    auto tabs = makeTabs();
    const QString left = tree.folder(QStringLiteral("left"));
    const QString right = tree.folder(QStringLiteral("right"));
    WorkspaceSnapshot stored;
    stored.id = QStringLiteral("W-1");
    stored.name = QStringLiteral("Stored");
    stored.leftPane.directoryPath = left;
    stored.rightPane.directoryPath = right;
    stored.activePane = WorkspaceActivePane::right;
    stored.leftPaneWidth = 300;
    stored.rightPaneWidth = 500;
    stored.topPanesHeight = 400;
    stored.bottomPaneHeight = 250;
    WorkspaceLibrary::shared().addWorkspace(stored);

    const TabItem item = tabs->makeTabItem(stored);
    EXPECT_EQ(item.title, QStringLiteral("Stored"));
    EXPECT_EQ(item.linkedWorkspaceID, QStringLiteral("W-1"));
    EXPECT_EQ(top(item)->leftPaneContainer()->viewModel()->currentURL(), PaneSnapshotPath::url(left));
    EXPECT_EQ(top(item)->rightPaneContainer()->viewModel()->currentURL(), PaneSnapshotPath::url(right));
    EXPECT_TRUE(top(item)->rightPaneContainer()->isActivePane());
    EXPECT_FALSE(top(item)->leftPaneContainer()->isActivePane());

    tabs->replaceTab(item, 0);
    tabs->promptSaveSelectedTabAsWorkspace(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(prompter->preselectedID, QStringLiteral("W-1"));
}

TEST_F(WorkspaceTabSnapshotTest, TheSetNameProposesDateTimeAndTitle)
{
    time = FakeTime(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    auto tabs = makeTabs(2);
    rename(*tabs, 1, QStringLiteral("Documents"));
    tabs->presentSaveWorkspaceSetDialog(1);
    EXPECT_EQ(prompter->proposedSetName, QStringLiteral("2024-05-01 09:30 Documents"));
    std::exchange(prompter->pendingSetName, nullptr)(QStringLiteral(""));
    EXPECT_TRUE(WorkspaceLibrary::shared().workspaceSets().isEmpty());

    tabs->presentSaveWorkspaceSetDialog(0);
    std::exchange(prompter->pendingSetName, nullptr)(QStringLiteral(" Morning "));
    ASSERT_EQ(WorkspaceLibrary::shared().workspaceSets().size(), 1);
    EXPECT_EQ(WorkspaceLibrary::shared().workspaceSets()[0].name, QStringLiteral("Morning"));
    EXPECT_EQ(WorkspaceLibrary::shared().workspaceSets()[0].tabs.size(), 2);
}

} // namespace
