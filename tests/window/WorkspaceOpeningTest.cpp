#include "window/MainSplitViewController.h"

#include "WindowFixture.h"

#include "fileops/FileOperationManager.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "sidebar/SidebarItem.h"
#include "sidebar/SidebarWorkspaceAction.h"
#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "window/ContentSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"

#include <QTest>

namespace {

class WorkspaceOpeningTest : public WindowFixture
{
protected:
    FakeTime time;
    int confirmations = 0;
    bool confirmAnswer = true;
    bool checkBoxAnswer = false;
    QStringList reports;
    QList<QWidget *> reportParents;

    void SetUp() override
    {
        WindowFixture::SetUp();
        WindowAlerts::shared().confirmWorkspaceReplacement = [this](QWidget *, const QString &, bool &dontAsk) {
            ++confirmations;
            dontAsk = checkBoxAnswer;
            return confirmAnswer;
        };
        WindowAlerts::shared().showWorkspacePathReport = [this](QWidget *parent, const QString &text, bool) {
            reports << text;
            reportParents << parent;
        };
    }

    std::unique_ptr<MainSplitViewController> makeSplitView()
    {
        return std::make_unique<MainSplitViewController>(false, std::nullopt, nullptr, &time);
    }

    WorkspaceSnapshot workspace(const QString &id, const QString &name, const QString &left, const QString &right)
    {
        WorkspaceSnapshot snapshot;
        snapshot.id = id;
        snapshot.name = name;
        snapshot.leftPane.directoryPath = left;
        snapshot.rightPane.directoryPath = right;
        return snapshot;
    }

    static QStringList titles(const MainSplitViewController &split)
    {
        QStringList names;
        for (const TabItem &tab : split.contentTabsViewController()->tabs())
            names << tab.title;
        return names;
    }

    static QString leftFolder(const MainSplitViewController &split)
    {
        return split.leftPaneContainer()->viewModel()->currentURL().path();
    }
};

TEST_F(WorkspaceOpeningTest, TheReplaceQuestionFollowsItsSkipKeyAndCheckBox)
{
    const QString kept = tree.folder("kept");
    const WorkspaceSnapshot saved = workspace("W", "Work", kept, kept);
    struct Case
    {
        const char *name;
        bool skipStored;
        bool answer;
        bool checkBox;
        int expectedQuestions;
        bool expectReplaced;
        bool expectSkipAfterwards;
    };
    const Case cases[] = {
        {"skip key set: no question", true, false, false, 0, true, true},
        {"check box and Cancel", false, false, true, 1, false, false},
        {"check box and Replace", false, true, true, 1, true, true},
        {"Replace alone", false, true, false, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::shared().setValue(QStringLiteral("skipWorkspaceReplaceConfirm"), c.skipStored);
        confirmations = 0;
        confirmAnswer = c.answer;
        checkBoxAnswer = c.checkBox;
        auto split = makeSplitView();
        const QString before = titles(*split).join(',');
        split->openWorkspace(saved, WorkspaceOpenTarget::currentTab, true);
        EXPECT_EQ(confirmations, c.expectedQuestions);
        EXPECT_EQ(titles(*split), c.expectReplaced ? QStringList{"Work"} : QStringList{before});
        EXPECT_EQ(UserDefaults::shared().boolForKey(QStringLiteral("skipWorkspaceReplaceConfirm")),
                  c.expectSkipAfterwards);
        if (c.expectReplaced) {
            EXPECT_EQ(split->contentTabsViewController()->tabs().first().linkedWorkspaceID, std::optional<QString>("W"));
            EXPECT_TRUE(split->shouldSkipInitialLayoutRestore());
        }
    }
}

TEST_F(WorkspaceOpeningTest, ARepairedWorkspaceIsStoredOnlyOnceItOpenedAndReportedLater)
{
    const QString kept = tree.folder("kept");
    const QString gone = tree.path("kept/gone");
    WorkspaceLibrary::shared().addWorkspace(workspace("W", "Plan %2", gone, kept));
    const WorkspaceSnapshot saved = *WorkspaceLibrary::shared().findWorkspace("W");
    int &libraryChanges = countPosts(AppNotification::workspaceLibraryDidChange);

    // A refused replacement stores nothing and reports nothing.
    auto split = makeSplitView();
    confirmAnswer = false;
    split->openWorkspace(saved, WorkspaceOpenTarget::currentTab, true);
    EXPECT_EQ(libraryChanges, 0);
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace("W")->leftPane.directoryPath, gone);
    time.advance(1000);
    EXPECT_TRUE(reports.isEmpty());

    confirmAnswer = true;
    split->openWorkspace(saved, WorkspaceOpenTarget::currentTab, true);
    EXPECT_EQ(leftFolder(*split), kept);
    EXPECT_EQ(libraryChanges, 1);
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace("W")->leftPane.directoryPath, kept);
    time.advance(MainSplitViewController::reportDelayMs - 1);
    EXPECT_TRUE(reports.isEmpty());
    time.advance(1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().contains(QStringLiteral("Plan %2")));
    EXPECT_TRUE(reports.first().contains(gone + QStringLiteral(" -> ") + kept));

    // Sound now: no write, no report.
    split->openWorkspace(*WorkspaceLibrary::shared().findWorkspace("W"), WorkspaceOpenTarget::newTab, false);
    time.advance(1000);
    EXPECT_EQ(libraryChanges, 1);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(WorkspaceOpeningTest, AWorkspaceFromASetIsRepairedInThatSetNotInAStandaloneOneSharingItsID)
{
    const QString kept = tree.folder("kept");
    WorkspaceLibrary::shared().addWorkspace(workspace("W", "Standalone", tree.path("kept/gone"), kept));
    WorkspaceSetSnapshot set;
    set.id = QStringLiteral("S");
    set.name = QStringLiteral("Set");
    set.tabs = {workspace("W", "In set", tree.path("kept/gone"), kept)};
    WorkspaceLibrary::shared().addWorkspaceSet(set);
    const WorkspaceSnapshot fromSet = WorkspaceLibrary::shared().findWorkspaceInSet("S", "W").value();

    auto split = makeSplitView();
    split->openWorkspace(fromSet, WorkspaceOpenTarget::newTab, false, QStringLiteral("S"));
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspaceInSet("S", "W")->leftPane.directoryPath, kept);
    EXPECT_EQ(WorkspaceLibrary::shared().findWorkspace("W")->leftPane.directoryPath, tree.path("kept/gone"));
}

TEST_F(WorkspaceOpeningTest, NewTabsGoAfterTheSelectedTab)
{
    const QString kept = tree.folder("kept");
    auto split = makeSplitView();
    split->openNewWorkspaceTab();
    ContentTabsViewController *tabs = split->contentTabsViewController();
    const QString first = tabs->tabs()[0].title;
    const QString second = tabs->tabs()[1].title;
    tabs->selectedIndex = 1;
    split->openWorkspace(workspace("A", "A", kept, kept), WorkspaceOpenTarget::newTab, false);
    EXPECT_EQ(titles(*split), (QStringList{first, second, "A"}));
    tabs->selectedIndex = 0;
    tabs->showSelectedTabContent();
    split->openWorkspace(workspace("B", "B", kept, kept), WorkspaceOpenTarget::newTab, false);
    EXPECT_EQ(titles(*split), (QStringList{first, "B", second, "A"}));
    EXPECT_EQ(tabs->selectedIndex, 1);
    EXPECT_EQ(split->currentContentSplitViewController(), tabs->tabs()[1].contentController.get());
}

TEST_F(WorkspaceOpeningTest, ASetReplacesOrJoinsTheTabsWithItsSelectionClamped)
{
    const QString kept = tree.folder("kept");
    WorkspaceSetSnapshot set;
    set.id = QStringLiteral("S");
    set.name = QStringLiteral("Set");
    set.tabs = {workspace("1", "One", kept, kept), workspace("2", "Two", kept, kept), workspace("3", "Three", kept, kept)};

    struct Case
    {
        qint64 storedIndex;
        int expected;
    };
    for (const Case &c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
        auto split = makeSplitView();
        split->openNewWorkspaceTab();
        // The New Tab step keeps the tab's layout for its Redo; with it gone, the replaced tab's
        // layout must be released.
        FileOperationManager::shared().undoManager().removeAllActions();
        QPointer<ContentSplitViewController> old = split->currentContentSplitViewController();
        set.selectedIndex = c.storedIndex;
        split->openWorkspaceSet(set, WorkspaceOpenTarget::currentTab, false);
        EXPECT_EQ(titles(*split), (QStringList{"One", "Two", "Three"}));
        EXPECT_EQ(split->contentTabsViewController()->selectedIndex, c.expected) << c.storedIndex;
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!old); }, 5000));
    }

    auto split = makeSplitView();
    split->openNewWorkspaceTab();
    split->openWorkspaceSet(set, WorkspaceOpenTarget::newTab, false);
    EXPECT_EQ(split->contentTabsViewController()->tabs().size(), 5);
    EXPECT_EQ(split->contentTabsViewController()->selectedIndex, 2);

    // An empty set leaves the tabs alone.
    WorkspaceSetSnapshot empty = set;
    empty.tabs.clear();
    split->openWorkspaceSet(empty, WorkspaceOpenTarget::currentTab, false);
    EXPECT_EQ(split->contentTabsViewController()->tabs().size(), 5);
}

TEST_F(WorkspaceOpeningTest, AWorkspaceOpenedInANewWindowTakesItsSizeAndGetsTheReport)
{
    const QString kept = tree.folder("kept");
    MainWindowController source(false, std::nullopt, std::nullopt);
    source.showWindow();
    source.window()->resize(1000, 700);

    struct Case
    {
        const char *name;
        std::optional<double> width;
        std::optional<double> height;
        QSize expected;
    };
    const Case cases[] = {
        {"both preferred sizes", 900, 650, QSize(900, 650)},
        {"only a width: the current window's size", 900, std::nullopt, QSize(1000, 700)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        reportParents.clear();
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        WorkspaceSnapshot snapshot = workspace("N", "New", tree.path("kept/gone"), kept);
        snapshot.preferredWindowWidth = c.width;
        snapshot.preferredWindowHeight = c.height;
        source.splitViewController()->openWorkspace(snapshot, WorkspaceOpenTarget::newWindow, true);
        VellumarchWindow *made = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!before.contains(widget) && qobject_cast<VellumarchWindow *>(widget))
                made = static_cast<VellumarchWindow *>(widget);
        }
        ASSERT_TRUE(made);
        std::unique_ptr<MainWindowController> controller(made->controller());
        EXPECT_EQ(made->size(), c.expected);
        EXPECT_EQ(controller->splitViewController()->contentTabsViewController()->tabs().first().title, "New");
        waitUntil([&] { return (reports.size()) == (1); }, 5000);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reportParents.first(), made);
    }
}

TEST_F(WorkspaceOpeningTest, SidebarRowsOpenTheirWorkspacesAsTheirCommandsSay)
{
    const QString kept = tree.folder("kept");
    WorkspaceLibrary::shared().addWorkspace(workspace("W", "Work", kept, kept));
    WorkspaceSetSnapshot set;
    set.id = QStringLiteral("S");
    set.name = QStringLiteral("Set");
    set.tabs = {workspace("1", "One", kept, kept), workspace("2", "Two", kept, kept)};
    WorkspaceLibrary::shared().addWorkspaceSet(set);
    const SidebarItem saved(QStringLiteral("Work"), {}, SidebarItemType::workspace, {}, {}, {}, QStringLiteral("W"));
    const SidebarItem inSet(QStringLiteral("One"), {}, SidebarItemType::workspace, {}, {}, {}, QStringLiteral("1"), {},
                            QStringLiteral("S"));
    const SidebarItem setRow(QStringLiteral("Set"), {}, SidebarItemType::workspaceSet, {}, {}, {}, {},
                             QStringLiteral("S"));

    const QString untitled = QStringLiteral("*");
    struct Case
    {
        const char *name;
        const SidebarItem *row;
        std::optional<SidebarWorkspaceAction> action; // none: Return on the row
        QStringList expected;
        int confirmations;
    };
    const Case cases[] = {
        {"open a saved workspace", &saved, SidebarWorkspaceAction::open, {"Work"}, 1},
        {"Return on a saved workspace", &saved, std::nullopt, {"Work"}, 1},
        {"a saved workspace in a new tab", &saved, SidebarWorkspaceAction::openInNewTab, {untitled, "Work"}, 0},
        {"open a workspace of a set", &inSet, SidebarWorkspaceAction::open, {"One"}, 1},
        {"a workspace is no set to expand", &saved, SidebarWorkspaceAction::expandSet, {untitled}, 0},
        {"expand a set", &setRow, SidebarWorkspaceAction::expandSet, {"One", "Two"}, 1},
        {"Return on a set", &setRow, std::nullopt, {"One", "Two"}, 1},
        {"merge a set", &setRow, SidebarWorkspaceAction::mergeSet, {untitled, "One", "Two"}, 0},
        {"a set does not open as one tab", &setRow, SidebarWorkspaceAction::open, {untitled}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        confirmations = 0;
        auto split = makeSplitView();
        split->contentTabsViewController()->loadInitialTab();
        const QString first = titles(*split).value(0);
        if (c.action)
            split->performWorkspaceItemAction(*c.row, *c.action);
        else
            split->openWorkspaceItem(*c.row);
        QStringList expected = c.expected;
        std::replace(expected.begin(), expected.end(), untitled, first);
        EXPECT_EQ(titles(*split), expected);
        EXPECT_EQ(confirmations, c.confirmations);
    }

    // A set in a new window leaves this window alone.
    auto split = makeSplitView();
    split->contentTabsViewController()->loadInitialTab();
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    split->performWorkspaceItemAction(setRow, SidebarWorkspaceAction::openInNewWindow);
    VellumarchWindow *made = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget) && qobject_cast<VellumarchWindow *>(widget))
            made = static_cast<VellumarchWindow *>(widget);
    }
    ASSERT_TRUE(made);
    std::unique_ptr<MainWindowController> controller(made->controller());
    EXPECT_EQ(titles(*controller->splitViewController()), (QStringList{"One", "Two"}));
    EXPECT_EQ(split->contentTabsViewController()->tabs().size(), 1);
}

} // namespace
