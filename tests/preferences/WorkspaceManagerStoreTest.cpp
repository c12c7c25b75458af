#include "WorkspaceManagerDoubles.h"

#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "preferences/PreferencesStore.h"
#include "support/FakeTime.h"
#include "support/FreshStoredDefaults.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using WorkspaceRecords::set;
using WorkspaceRecords::workspace;

// Every case starts from, and leaves, an empty library, also when the whole program runs as one
// process.
class WorkspaceManagerStoreTest : public testing::Test
{
protected:
    FreshStoredDefaults freshDefaults; // first: before the store reads the library, after it went
    WorkspaceManagerStoreTest()
    {
        store.setClock(time);
        store.setPrompter(&prompter);
        store.setWorkspaceOpener(&opener);
    }

    // Stores the lists as they are and reloads.
    void library(const QList<WorkspaceSnapshot> &workspaces, const QList<WorkspaceSetSnapshot> &sets = {})
    {
        WorkspaceRecords::store(workspaces, sets);
        store.reload();
    }
    void select(const QString &id)
    {
        store.selectWorkspaceTreeItem(id);
        ASSERT_EQ(store.selectedWorkspaceTreeItemID(), id);
    }
    static QStringList names(const auto &records)
    {
        QStringList list;
        for (const auto &r : records)
            list.append(r.name);
        return list;
    }
    static QStringList tabIDs(const std::optional<WorkspaceSnapshot::PaneTabs> &tabs)
    {
        QStringList list;
        for (const auto &tab : tabs.value_or(WorkspaceSnapshot::PaneTabs()))
            list.append(tab.id);
        return list;
    }

    FakeTime time;
    PreferencesStore store;
    ScriptedPrompter prompter;
    RecordingOpener opener;
};

TEST_F(WorkspaceManagerStoreTest, TreeListsWorkspacesThenSetsWithTheirWorkspaces)
{
    library({workspace("A"), workspace("B")}, {set("S", {"X", "Y"}), set("E", {})});
    const QList<WorkspaceTreeNode> roots = store.workspaceTreeNodes();
    QStringList ids;
    for (const WorkspaceTreeNode &node : roots)
        ids.append(node.id);
    EXPECT_EQ(ids, QStringList({"ws:A", "ws:B", "set:S", "set:E"}));
    EXPECT_EQ(roots[0].kind, WorkspaceTreeNodeKind::workspace);
    EXPECT_FALSE(roots[0].detail);
    EXPECT_EQ(roots[2].detail, L10n::format("sidebar.detail.tabsFormat", {"2"}));
    ASSERT_EQ(roots[2].children.size(), 2);
    EXPECT_EQ(roots[2].children[1].id, "setws:S|Y");
    EXPECT_EQ(roots[2].children[1].kind, WorkspaceTreeNodeKind::workspaceInSet);
    EXPECT_EQ(roots[3].detail, L10n::format("sidebar.detail.tabsFormat", {"0"}));
    EXPECT_TRUE(roots[3].children.isEmpty());
}

TEST_F(WorkspaceManagerStoreTest, SelectingARowLoadsItsDrafts)
{
    WorkspaceSetSnapshot twice = set("T", {"X", "Y"});
    twice.tabs.append(workspace("X", "second X"));
    library({workspace("A")}, {set("S", {"X", "Y", "Z"}, 7), set("N", {"X"}, -1), twice});
    struct Case
    {
        const char *row;
        std::optional<QString> workspaceName;
        std::optional<QString> setID;
        std::optional<int> tabIndex;
    };
    const Case cases[] = {
        {"set:S", std::nullopt, "S", 2},       // selectedIndex 7 of 3
        {"ws:A", "A", std::nullopt, std::nullopt},
        {"set:N", std::nullopt, "N", 0},       // selectedIndex -1
        {"setws:T|X", "X", "T", 0},           // the first of two with the id
        {"setws:S|Z", "Z", "S", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        select(c.row);
        EXPECT_EQ(store.editingWorkspace() ? std::optional(store.editingWorkspace()->name) : std::nullopt,
                  c.workspaceName);
        EXPECT_EQ(store.editingWorkspaceSet() ? std::optional(store.editingWorkspaceSet()->id) : std::nullopt, c.setID);
        EXPECT_EQ(store.editingWorkspaceTabIndex(), c.tabIndex);
        EXPECT_FALSE(store.hasPendingChanges());
    }
    // A row whose entry is not stored keeps the drafts.
    select("ws:gone");
    EXPECT_EQ(store.editingWorkspace()->id, "Z");
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(WorkspaceManagerStoreTest, NamesAreMadeUniqueAmongTheirLists)
{
    const QString base = L10n::text("workspace.new");
    const QString copyOfA = L10n::format("common.copyOfFormat", {"A"});
    struct Case
    {
        const char *name;
        QStringList workspaces;
        QStringList sets;
        std::function<QString(const PreferencesStore &)> make;
        QString expected;
    };
    auto newWorkspace = [](const PreferencesStore &s) { return s.uniqueNewWorkspaceName(); };
    auto copyA = [](const PreferencesStore &s) { return s.uniqueCopyName("A"); };
    const Case cases[] = {
        {"free", {}, {}, newWorkspace, base},
        {"B and B 2 taken", {base, base + " 2"}, {}, newWorkspace, base + " 3"},
        {"a set named B does not count", {}, {base}, newWorkspace, base},
        {"copy free", {"A"}, {}, copyA, copyOfA},
        {"copy taken by a workspace", {"A", copyOfA}, {}, copyA, copyOfA + " 2"},
        {"copy taken by a set", {"A"}, {copyOfA}, copyA, copyOfA + " 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<WorkspaceSnapshot> workspaces;
        QList<WorkspaceSetSnapshot> sets;
        for (qsizetype i = 0; i < c.workspaces.size(); ++i)
            workspaces.append(workspace(QString::number(i), c.workspaces[i]));
        for (qsizetype i = 0; i < c.sets.size(); ++i) {
            sets.append(set("s" + QString::number(i), {}));
            sets.last().name = c.sets[i];
        }
        library(workspaces, sets);
        EXPECT_EQ(c.make(store), c.expected);
    }
    // A workspace inside a set does not take a new workspace's name.
    library({}, {set("S", {"W"})});
    WorkspaceSetSnapshot holding = set("S", {});
    holding.tabs.append(workspace("W", base));
    library({}, {holding});
    EXPECT_EQ(store.uniqueNewWorkspaceName(), base);
}

TEST_F(WorkspaceManagerStoreTest, NewWorkspaceFollowsTheWindowStateAndStartPanes)
{
    WorkspaceSnapshot fresh = store.makeNewWorkspaceSnapshot("N");
    EXPECT_EQ(fresh.topPanesHeight, 400);
    EXPECT_EQ(fresh.bottomPaneHeight, 250);
    EXPECT_EQ(fresh.leftPaneWidth, 450);
    EXPECT_EQ(fresh.rightPaneWidth, 450);

    WindowState state = WindowState::builtIn();
    state.topPanesHeight = 300;
    state.bottomPaneHeight = 200;
    state.leftPaneWidth = 200;
    state.rightPaneWidth = 600;
    Settings::shared().setWindowState(state);
    InitialPaneSettings initial = InitialPaneSettings::makeDefault();
    initial.left.mode = InitialPaneMode::dropZone;
    initial.bottom.isVisible = true;
    Settings::shared().setInitialPaneSettings(initial);
    fresh = store.makeNewWorkspaceSnapshot("N");
    EXPECT_EQ(fresh.topPanesHeight, 400);
    EXPECT_EQ(fresh.bottomPaneHeight, 250);
    EXPECT_EQ(fresh.leftPaneWidth, 250);
    EXPECT_EQ(fresh.rightPaneWidth, 600);
    EXPECT_EQ(fresh.leftPane.viewMode, 1);
    EXPECT_EQ(fresh.leftPane.isDropZoneMode, true);
    EXPECT_EQ(fresh.leftPane.dropZoneViewMode, 1);
    EXPECT_EQ(fresh.rightPane.viewMode, 2);
    EXPECT_EQ(fresh.rightPane.isDropZoneMode, false);
    EXPECT_FALSE(fresh.rightPane.dropZoneViewMode);
    EXPECT_TRUE(fresh.isThreePaneMode);
    ASSERT_TRUE(fresh.bottomPane);
    EXPECT_EQ(fresh.bottomPane->directoryPath, initial.bottom.directoryPath);
    EXPECT_EQ(fresh.createdAt, time.now());
    EXPECT_EQ(fresh.id.size(), 36);

    store.createWorkspace();
    ASSERT_EQ(store.workspaces().size(), 1);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:" + store.workspaces()[0].id);
    EXPECT_EQ(store.editingWorkspace()->id, store.workspaces()[0].id);
    store.createWorkspaceSet();
    ASSERT_EQ(store.workspaceSets().size(), 1);
    EXPECT_TRUE(store.workspaceSets()[0].tabs.isEmpty());
    EXPECT_EQ(store.workspaceSets()[0].selectedIndex, 0);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "set:" + store.workspaceSets()[0].id);
    EXPECT_EQ(store.editingWorkspaceSet()->name, L10n::text("workspace.set.new"));
}

TEST_F(WorkspaceManagerStoreTest, DuplicatesTakeTheStoredEntryAndSelectTheCopy)
{
    library({workspace("A")}, {set("S", {"X", "Y", "Z"}, 5)});
    select("set:S");
    store.renameEditingWorkspaceSet("draft only");
    store.duplicateSelectedItem();
    ASSERT_EQ(store.workspaceSets().size(), 2);
    const WorkspaceSetSnapshot copy = store.workspaceSets()[1];
    EXPECT_EQ(copy.name, L10n::format("common.copyOfFormat", {"S"}));
    EXPECT_EQ(copy.selectedIndex, 2);
    EXPECT_EQ(names(copy.tabs), QStringList({"X", "Y", "Z"}));
    EXPECT_NE(copy.tabs[0].id, "X");
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "set:" + copy.id);
    EXPECT_TRUE(prompter.asked.isEmpty());

    select("setws:S|Y");
    store.duplicateSelectedItem();
    const WorkspaceSetSnapshot source = *WorkspaceLibrary::shared().findWorkspaceSet("S");
    ASSERT_EQ(source.tabs.size(), 4);
    EXPECT_EQ(source.tabs[2].name, L10n::format("common.copyOfFormat", {"Y"}));
    EXPECT_EQ(source.selectedIndex, 2);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "setws:S|" + source.tabs[2].id);
    EXPECT_EQ(store.editingWorkspace()->id, source.tabs[2].id);
    // Copy names inside a set are only made unique against the saved lists.
    select("setws:S|Y");
    store.duplicateSelectedItem();
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("S")->tabs[2].name, L10n::format("common.copyOfFormat", {"Y"}));
}

TEST_F(WorkspaceManagerStoreTest, SavingASetKeepsItsSelectedIndexInRange)
{
    library({}, {set("S", {"X", "Y", "Z"})});
    select("set:S");
    for (const auto &[index, stored] : {std::pair{-1, 0}, std::pair{9, 2}}) {
        WorkspaceSetSnapshot draft = *store.editingWorkspaceSet();
        draft.selectedIndex = index;
        draft.name = "renamed";
        store.setEditingWorkspaceSet(draft);
        store.saveEditingWorkspaceSet();
        EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("S")->selectedIndex, stored);
        EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("S")->name, "renamed");
        EXPECT_FALSE(store.hasPendingChanges());
    }
}

TEST_F(WorkspaceManagerStoreTest, SavingARenamedSetKeepsAWorkspaceMovedInMeanwhile)
{
    library({workspace("C")}, {set("S", {"A"})});
    select("set:S");
    store.renameEditingWorkspaceSet("Renamed");
    store.moveWorkspaceIntoSet("C", "S", std::nullopt);
    store.saveEditingWorkspaceSet();
    const std::optional<WorkspaceSetSnapshot> saved = WorkspaceLibrary::shared().findWorkspaceSet("S");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Renamed");
    EXPECT_EQ(names(saved->tabs), QStringList({"A", "C"}));
}

TEST_F(WorkspaceManagerStoreTest, RenamingStampsOnlyARealChange)
{
    library({workspace("A")});
    select("ws:A");
    time.advance(1000);
    store.renameEditingWorkspace("A");
    EXPECT_FALSE(store.hasPendingChanges());
    store.renameEditingWorkspace("AB");
    EXPECT_EQ(store.editingWorkspace()->updatedAt, time.now());
    store.renameEditingWorkspace("A");
    EXPECT_TRUE(store.hasPendingChanges()) << "the time stamp changed";
}

TEST_F(WorkspaceManagerStoreTest, PendingDraftIsGuardedBeforeTheSelectionMoves)
{
    library({workspace("A"), workspace("B")});
    const QString move = L10n::text("prefs.pending.action.move");
    struct Case
    {
        const char *name;
        int answer;
        QString selectedAfter;
        QString storedNameOfA;
        std::optional<QString> draftName;
    };
    const Case cases[] = {
        {"cancel", 2, "ws:A", "A", "edited"},
        {"discard", 1, "ws:B", "A", "B"},
        {"save", 0, "ws:B", "edited", "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        library({workspace("A"), workspace("B")});
        store.setSelectedWorkspaceTreeItemID(std::nullopt);
        select("ws:A");
        store.renameEditingWorkspace("edited");
        prompter.asked.clear();
        prompter.answers = {c.answer};
        store.selectWorkspaceTreeItem("ws:B");
        ASSERT_EQ(prompter.asked.size(), 1);
        EXPECT_EQ(prompter.asked[0].buttons,
                  QStringList({L10n::format("prefs.pendingChanges.saveAndActionFormat", {move}),
                               L10n::format("prefs.pendingChanges.discardAndActionFormat", {move}),
                               L10n::text("common.cancel")}));
        EXPECT_EQ(store.selectedWorkspaceTreeItemID(), c.selectedAfter);
        EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace("A")->name, c.storedNameOfA);
        EXPECT_EQ(store.editingWorkspace()->name, c.draftName);
    }
    // The same row again asks nothing.
    prompter.asked.clear();
    store.renameEditingWorkspace("edited B");
    store.selectWorkspaceTreeItem("ws:B");
    EXPECT_TRUE(prompter.asked.isEmpty());
    // Closing asks with its own action text.
    prompter.answers = {2};
    EXPECT_FALSE(store.confirmPendingChanges(L10n::text("prefs.pending.action.close")));
    EXPECT_TRUE(prompter.asked[0].buttons[0].contains(L10n::text("prefs.pending.action.close")));
}

TEST_F(WorkspaceManagerStoreTest, SaveThatStoresNothingKeepsTheDraftPendingAndSaysWhy)
{
    library({workspace("A"), workspace("B")}, {set("S", {"X"})});
    for (const char *row : {"ws:A", "setws:S|X"}) {
        SCOPED_TRACE(row);
        select(row);
        store.renameEditingWorkspace("edited");
        // Deleted in another window meanwhile.
        if (QString(row) == "ws:A")
            WorkspaceLibrary::shared().deleteWorkspace("A");
        else
            WorkspaceLibrary::shared().removeWorkspaceFromSet("S", "X");
        store.setAlertMessage(std::nullopt);
        prompter.answers = {0};
        EXPECT_FALSE(store.confirmPendingChanges(L10n::text("prefs.pending.action.move")));
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.editingWorkspace()->name, "edited");
        ASSERT_TRUE(store.alertMessage());
        EXPECT_TRUE(store.alertMessage()->text.contains("edited"));
        // Discarding lets the selection go.
        prompter.answers = {1};
        store.selectWorkspaceTreeItem("ws:B");
        EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:B");
    }
}

TEST_F(WorkspaceManagerStoreTest, DeleteSelectsBySelectionKind)
{
    struct Case
    {
        const char *row;
        std::optional<QString> after;
    };
    const Case cases[] = {{"ws:A", std::nullopt}, {"set:S", std::nullopt}, {"setws:S|X", QString("set:S")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        library({workspace("A")}, {set("S", {"X", "Y"})});
        select(c.row);
        store.renameEditingWorkspace("unsaved");
        prompter.asked.clear();
        store.deleteSelectedItem();
        EXPECT_EQ(store.selectedWorkspaceTreeItemID(), c.after);
        EXPECT_TRUE(prompter.asked.isEmpty());
    }
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceSet("S")->tabs.size(), 1);
}

TEST_F(WorkspaceManagerStoreTest, MovesSelectTheirTargetWithoutAsking)
{
    library({workspace("A"), workspace("B")}, {set("S", {"X"})});
    select("ws:A");
    store.renameEditingWorkspace("unsaved");
    store.moveWorkspaceIntoSet("B", "S", 0);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "set:S");
    EXPECT_EQ(store.selectedWorkspaceSetID(), "S");
    EXPECT_EQ(store.editingWorkspace()->name, "unsaved");
    store.moveWorkspaceOutOfSet("S", "X", std::nullopt);
    EXPECT_EQ(store.selectedWorkspaceTreeItemID(), "ws:X");
    EXPECT_EQ(names(store.workspaces()), QStringList({"A", "X"}));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(WorkspaceManagerStoreTest, OpenUsesTheStoredEntry)
{
    library({workspace("A")}, {set("S", {"X"}), set("E", {})});
    select("ws:A");
    store.renameEditingWorkspace("unsaved");
    store.openSelectedWorkspaceItem();
    prompter.answers = {1};
    select("setws:S|X");
    store.renameEditingWorkspace("unsaved X");
    store.openSelectedWorkspaceItem();
    prompter.answers = {1};
    select("set:S");
    store.openSelectedWorkspaceItem();
    EXPECT_EQ(opener.calls, QStringList({"ws A", "window X X", "set S"}));

    opener.calls.clear();
    prompter.asked.clear();
    select("set:E");
    store.openSelectedWorkspaceItem();
    EXPECT_TRUE(opener.calls.isEmpty());
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].message, L10n::text("workspace.set.empty.title"));
    EXPECT_EQ(prompter.asked[0].buttons, QStringList({L10n::text("common.ok")}));
}

// The draft's panes.

class WorkspaceDraftPanesTest : public WorkspaceManagerStoreTest
{
protected:
    void SetUp() override
    {
        library({workspace("A")});
        select("ws:A");
    }
    WorkspaceSnapshot draft() const { return *store.editingWorkspace(); }
    // Gives the left pane tabs named by titles; the first is active.
    void leftTabs(const QStringList &titles)
    {
        WorkspaceSnapshot w = draft();
        WorkspaceSnapshot::PaneTabs tabs;
        for (const QString &t : titles)
            tabs.append({t, t, w.leftPane, w.createdAt, w.createdAt});
        w.leftPaneTabs = tabs;
        w.activeLeftPaneTabID = titles.first();
        store.setEditingWorkspace(w);
    }
};

TEST_F(WorkspaceDraftPanesTest, DropZoneIsOfferedToOneTabOnly)
{
    leftTabs({"L1", "L2"});
    store.setEditingPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::left, "L1");
    EXPECT_EQ(store.editingPaneMode(InitialPaneTarget::left), InitialPaneMode::dropZone);
    // Another tab of the same pane is refused, naming the pane.
    store.setEditingPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::left, "L2");
    ASSERT_TRUE(store.alertMessage());
    EXPECT_EQ(store.alertMessage()->text,
              L10n::format("prefs.dropzone.singlePaneOnlyFormat", {title(InitialPaneTarget::left)}));
    // The tab that has it may choose it again.
    store.setAlertMessage(std::nullopt);
    store.setEditingPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::left, "L1");
    EXPECT_FALSE(store.alertMessage());

    // A bottom tab in the drop zone blocks only in three-pane mode.
    WorkspaceSnapshot w = draft();
    w.leftPaneTabs.reset();
    w.activeLeftPaneTabID.reset();
    w.leftPane.isDropZoneMode = false;
    w.bottomPane = w.leftPane;
    w.bottomPane->isDropZoneMode = true;
    store.setEditingWorkspace(w);
    EXPECT_EQ(store.otherEditingDropZonePane(InitialPaneTarget::right), InitialPaneTarget::bottom);
    store.setEditingPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::right, "no tab");
    EXPECT_FALSE(store.alertMessage());
    store.setEditingWorkspace(w);
    store.setEditingThreePaneMode(true);
    store.setEditingPaneMode(InitialPaneMode::dropZone, InitialPaneTarget::right, "no tab");
    EXPECT_TRUE(store.alertMessage());

    // viewMode 3 counts for the offer, not for the refusal.
    w = draft();
    w.bottomPane->isDropZoneMode = false;
    w.bottomPaneTabs.reset();
    w.rightPane.viewMode = 3;
    w.rightPane.isDropZoneMode.reset();
    w.rightPaneTabs.reset();
    store.setEditingWorkspace(w);
    EXPECT_EQ(store.otherEditingDropZonePane(InitialPaneTarget::left), InitialPaneTarget::right);
    EXPECT_EQ(store.editingDropZoneTabPane(InitialPaneTarget::left, std::nullopt), std::nullopt);
}

TEST_F(WorkspaceDraftPanesTest, AddingCopiesTheShownPaneUpToFiveTabs)
{
    WorkspaceSnapshot w = draft();
    w.leftPane.directoryPath = "/home/u/Projects";
    w.leftPaneTabs.reset();
    store.setEditingWorkspace(w);
    store.addEditingPaneTab(InitialPaneTarget::left);
    ASSERT_EQ(draft().leftPaneTabs->size(), 2);
    EXPECT_EQ(draft().leftPaneTabs->last().title, "Projects");
    EXPECT_EQ(draft().activeLeftPaneTabID, draft().leftPaneTabs->last().id);
    for (int i = 0; i < 4; ++i)
        store.addEditingPaneTab(InitialPaneTarget::left);
    EXPECT_EQ(draft().leftPaneTabs->size(), 5);
    time.advance(1000);
    store.addEditingPaneTab(InitialPaneTarget::left);
    EXPECT_EQ(draft().leftPaneTabs->size(), 5);
    EXPECT_EQ(draft().updatedAt, time.now()) << "a refused add still stamps";
    // The bottom pane of a two-pane workspace gets no tab.
    store.addEditingPaneTab(InitialPaneTarget::bottom);
    EXPECT_FALSE(draft().bottomPaneTabs);
}

TEST_F(WorkspaceDraftPanesTest, RemovingKeepsAnActiveTab)
{
    struct Case
    {
        const char *name;
        QStringList tabs;
        QString active;
        QString removed;
        QStringList after;
        QString activeAfter;
    };
    const Case cases[] = {
        {"active last", {"A", "B", "C"}, "C", "C", {"A", "B"}, "B"},
        {"active first", {"A", "B", "C"}, "A", "A", {"B", "C"}, "B"},
        {"another", {"A", "B", "C"}, "A", "B", {"A", "C"}, "A"},
        {"only tab", {"A"}, "A", "A", {"A"}, "A"},
        {"unknown id", {"A", "B"}, "B", "Q", {"A", "B"}, "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        leftTabs(c.tabs);
        WorkspaceSnapshot w = draft();
        w.activeLeftPaneTabID = c.active;
        store.setEditingWorkspace(w);
        store.removeEditingPaneTab(InitialPaneTarget::left, c.removed);
        EXPECT_EQ(tabIDs(draft().leftPaneTabs), c.after);
        EXPECT_EQ(draft().activeLeftPaneTabID, c.activeAfter);
    }
}

TEST_F(WorkspaceDraftPanesTest, MovingUsesAnInsertionPositionBeforeTheMove)
{
    struct Case
    {
        int from;
        int to;
        QStringList after;
    };
    const Case cases[] = {
        {0, 2, {"B", "A", "C"}}, {2, 0, {"C", "A", "B"}}, {0, 1, {"A", "B", "C"}},
        {0, 3, {"B", "C", "A"}}, {0, 9, {"B", "C", "A"}}, {5, 0, {"A", "B", "C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        leftTabs({"A", "B", "C"});
        store.moveEditingPaneTab(InitialPaneTarget::left, c.from, c.to);
        EXPECT_EQ(tabIDs(draft().leftPaneTabs), c.after);
        EXPECT_EQ(draft().activeLeftPaneTabID, "A");
    }
}

TEST_F(WorkspaceDraftPanesTest, ThreePaneModeGetsABottomPaneAndRoom)
{
    WorkspaceSnapshot w = draft();
    w.topPanesHeight = 150;
    w.bottomPaneHeight = 100;
    store.setEditingWorkspace(w);
    store.setEditingThreePaneMode(true);
    EXPECT_EQ(draft().topPanesHeight, 200);
    EXPECT_EQ(draft().bottomPaneHeight, 250);
    ASSERT_TRUE(draft().bottomPane);
    EXPECT_EQ(draft().bottomPane->directoryPath, QDir::home().filePath("Documents"));
    EXPECT_EQ(draft().bottomPane->viewMode, 2);
    store.setEditingPaneMode(InitialPaneMode::icon, InitialPaneTarget::bottom, "none");
    store.setEditingThreePaneMode(false);
    store.setEditingThreePaneMode(true);
    EXPECT_EQ(draft().bottomPane->viewMode, 1) << "the bottom pane is kept";
    w = draft();
    w.topPanesHeight = 500;
    w.bottomPaneHeight = 300;
    store.setEditingWorkspace(w);
    store.setEditingThreePaneMode(true);
    EXPECT_EQ(draft().topPanesHeight, 500);
    EXPECT_EQ(draft().bottomPaneHeight, 300);
}

} // namespace
