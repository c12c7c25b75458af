#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/UserDefaults.h"
#include "support/FakeTime.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using Tabs = WorkspaceSnapshot::PaneTabs;
using enum WorkspaceActivePane;

WorkspacePaneSnapshot pane(const QString &path, qint64 viewMode = 0)
{
    WorkspacePaneSnapshot snapshot;
    snapshot.directoryPath = path;
    snapshot.viewMode = viewMode;
    return snapshot;
}

class WorkspacePaneTabsTest : public testing::Test
{
protected:
    WorkspaceSnapshot workspace(bool threePanes = false) const
    {
        WorkspaceSnapshot w;
        w.id = "W";
        w.name = "Work";
        w.leftPane = pane("/home/u/Documents");
        w.rightPane = pane("/home/u/Downloads/", 1);
        w.isThreePaneMode = threePanes;
        w.createdAt = start;
        w.updatedAt = start;
        return w;
    }
    WorkspacePaneTabSnapshot tab(const QString &id, const QString &path) const
    {
        return {id, id, pane(path), start, start};
    }
    Tabs tabs(int count) const
    {
        Tabs list;
        for (int i = 1; i <= count; ++i)
            list.append(tab(QStringLiteral("T%1").arg(i), QStringLiteral("/t%1").arg(i)));
        return list;
    }

    FakeTime time;
    const QDateTime start = time.now().addDays(-3);
};

TEST_F(WorkspacePaneTabsTest, TwoPaneWorkspaceGetsOneTabPerSide)
{
    const WorkspaceSnapshot before = workspace();
    const WorkspaceSnapshot w = WorkspaceSnapshot::normalizeWorkspaces({before}, time).first();
    ASSERT_TRUE(w.leftPaneTabs && w.rightPaneTabs);
    ASSERT_EQ(w.leftPaneTabs->size(), 1);
    const WorkspacePaneTabSnapshot &left = w.leftPaneTabs->first();
    EXPECT_EQ(left.pane, before.leftPane);
    EXPECT_EQ(left.title, "Documents");
    EXPECT_EQ(w.rightPaneTabs->first().title, "Downloads"); // trailing slash ignored
    EXPECT_EQ(left.createdAt, time.now());
    EXPECT_EQ(w.activeLeftPaneTabID, left.id);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(left.id)
                    .hasMatch());
    EXPECT_FALSE(w.bottomPaneTabs);
    EXPECT_FALSE(w.activeBottomPaneTabID);
    EXPECT_EQ(w.updatedAt, start);
    EXPECT_TRUE(WorkspaceSnapshot::normalizeWorkspaces({}, time).isEmpty());
    time.advance(1);
    EXPECT_NE(WorkspaceSnapshot::normalizeWorkspaces({w}, time).first(), w) << "always restamped";
}

TEST_F(WorkspacePaneTabsTest, RepairOfTabListsAndActiveIDs)
{
    struct Case
    {
        const char *name;
        int tabCount;
        std::optional<QString> activeID;
        QString expectedActive;
        int expectedCount;
    };
    const Case cases[] = {
        {"seven tabs, active sixth", 7, "T6", "T1", 5},
        {"active third stays", 3, "T3", "T3", 3},
        {"unknown active id", 2, "nope", "T1", 2},
        {"no active id", 2, std::nullopt, "T1", 2},
    };
    for (const Case &c : cases) {
        WorkspaceSnapshot w = workspace();
        w.leftPaneTabs = tabs(c.tabCount);
        w.activeLeftPaneTabID = c.activeID;
        time.advance(1000);
        w.normalize(time);
        EXPECT_EQ(w.leftPaneTabs->size(), c.expectedCount) << c.name;
        EXPECT_EQ(w.activeLeftPaneTabID, c.expectedActive) << c.name;
        const auto active = std::find_if(w.leftPaneTabs->begin(), w.leftPaneTabs->end(),
                                         [&](const auto &t) { return t.id == c.expectedActive; });
        EXPECT_EQ(active->pane, w.leftPane) << c.name;
        EXPECT_EQ(active->updatedAt, time.now()) << c.name;
        EXPECT_EQ(active->createdAt, start) << c.name;
    }
}

TEST_F(WorkspacePaneTabsTest, BottomPaneRules)
{
    WorkspaceSnapshot three = workspace(true);
    three.normalize(time);
    ASSERT_TRUE(three.bottomPane && three.bottomPaneTabs);
    EXPECT_EQ(*three.bottomPane, three.leftPane);
    EXPECT_EQ(three.bottomPaneTabs->first().title, "Documents");

    WorkspaceSnapshot two = workspace();
    two.bottomPane = pane("/b");
    two.bottomPaneTabs = tabs(2);
    two.activeBottomPaneTabID = "T1";
    two.normalize(time);
    EXPECT_FALSE(two.bottomPaneTabs);
    EXPECT_FALSE(two.activeBottomPaneTabID);
    EXPECT_EQ(two.bottomPane, pane("/b"));

    EXPECT_EQ(workspace().activePaneSnapshot(bottom), workspace().leftPane);
}

TEST_F(WorkspacePaneTabsTest, TitlesFromFolderPaths)
{
    // The language list is the process's: it goes with the case.
    const auto restore = qScopeGuard([] { UserDefaults::shared().removeVolatileValue("AppleLanguages"); });
    UserDefaults::shared().setVolatileValue("AppleLanguages", QStringList{"en"});
    const struct
    {
        QString path;
        QString title;
    } cases[] = {{"/", "/"}, {"//", "/"}, {"/home/u/Documents", "Documents"}, {"/home/u/Documents/", "Documents"},
                 {"relative", "relative"}, {"", "Right Pane"}};
    for (const auto &c : cases) {
        WorkspaceSnapshot w = workspace();
        w.rightPane = pane(c.path);
        w.normalize(time);
        EXPECT_EQ(w.rightPaneTabs->first().title, c.title) << c.path.toStdString();
    }
}

TEST_F(WorkspacePaneTabsTest, SetActiveTabPaneNeedsAnActiveTab)
{
    WorkspaceSnapshot w = workspace();
    w.leftPaneTabs = tabs(2);
    const WorkspaceSnapshot before = w;
    w.setActiveTabPane(pane("/x"), left, time);
    EXPECT_EQ(w, before);
}

TEST_F(WorkspacePaneTabsTest, DropZoneModeWithoutTabID)
{
    const struct
    {
        qint64 viewMode;
        qint64 expectedDropZoneViewMode;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}};
    for (const auto &c : cases) {
        WorkspaceSnapshot w = workspace();
        w.rightPane.viewMode = c.viewMode;
        w.setPaneMode(right, std::nullopt, InitialPaneMode::dropZone, time);
        EXPECT_EQ(w.rightPane.isDropZoneMode, true);
        EXPECT_EQ(w.rightPane.dropZoneViewMode, c.expectedDropZoneViewMode);
        EXPECT_EQ(w.rightPane.viewMode, c.viewMode);
        EXPECT_EQ(w.activePaneSnapshot(right), w.rightPane);
    }
}

TEST_F(WorkspacePaneTabsTest, ModeOfANonActiveTab)
{
    WorkspaceSnapshot w = workspace();
    w.leftPaneTabs = tabs(3);
    w.activeLeftPaneTabID = "T1";
    w.normalize(time);
    const WorkspacePaneSnapshot shown = w.leftPane;
    time.advance(5000);
    w.setPaneMode(left, QStringLiteral("T2"), InitialPaneMode::column, time);
    const WorkspacePaneTabSnapshot &second = (*w.leftPaneTabs)[1];
    EXPECT_EQ(second.pane.viewMode, 2);
    EXPECT_EQ(second.pane.isDropZoneMode, false);
    EXPECT_EQ(second.updatedAt, time.now());
    EXPECT_EQ(w.leftPane, shown);
    EXPECT_EQ(w.leftPaneTabs->first().pane, shown);

    // An id that names no tab changes the shown pane instead.
    w.setPaneMode(left, QStringLiteral("missing"), InitialPaneMode::icon, time);
    EXPECT_EQ(w.leftPane.viewMode, 1);
    EXPECT_EQ(w.leftPaneTabs->first().pane.viewMode, 1);
}

TEST_F(WorkspacePaneTabsTest, BottomEditsOnATwoPaneWorkspace)
{
    WorkspaceSnapshot w = workspace();
    w.bottomPane = pane("/b");
    w.modifyPane(bottom, std::nullopt, [](WorkspacePaneSnapshot &p) { p.viewMode = 2; }, time);
    ASSERT_TRUE(w.bottomPaneTabs);
    EXPECT_EQ(w.bottomPaneTabs->size(), 1);
    EXPECT_EQ(w.bottomPane->viewMode, 2);
    w.normalize(time);
    EXPECT_FALSE(w.bottomPaneTabs);
    EXPECT_EQ(w.bottomPane->viewMode, 2);

    WorkspaceSnapshot untouched = workspace();
    untouched.setPaneMode(bottom, QStringLiteral("any"), InitialPaneMode::icon, time);
    WorkspaceSnapshot normalized = workspace();
    normalized.normalize(time);
    EXPECT_EQ(untouched.leftPane, normalized.leftPane);
    EXPECT_EQ(untouched.rightPane, normalized.rightPane);
    EXPECT_FALSE(untouched.bottomPane);
}

TEST_F(WorkspacePaneTabsTest, SetsClampTheirSelectedIndex)
{
    const struct
    {
        int count;
        qint64 selected;
        qint64 expected;
    } cases[] = {{3, 9, 2}, {3, -1, 0}, {0, 4, 0}, {3, 1, 1}};
    for (const auto &c : cases) {
        WorkspaceSetSnapshot set{"S", "Set", {}, c.selected, start, start};
        for (int i = 0; i < c.count; ++i)
            set.tabs.append(workspace());
        const auto normalized = WorkspaceSetSnapshot::normalizeWorkspaceSets({set}, time);
        EXPECT_EQ(normalized.first().selectedIndex, c.expected);
        EXPECT_EQ(normalized.first().updatedAt, start);
        if (c.count > 0) {
            EXPECT_TRUE(normalized.first().tabs.first().leftPaneTabs);
        }
    }
}

} // namespace
