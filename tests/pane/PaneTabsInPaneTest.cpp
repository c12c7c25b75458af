#include "pane/PaneFixture.h"

#include "fileops/FileOperationManager.h"
#include "pane/PaneHeaderFolderButton.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneHoverCircleButton.h"
#include "pane/PaneTabPillView.h"
#include "pane/PaneTabs.h"
#include "pane/PathBarView.h"
#include "panetabs/PaneTabController.h"
#include "panetabs/PaneTabRestoreMachine.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "platform/UserInputMonitor.h"
#include "column/ColumnItemModel.h"
#include "column/KeyHandlingTableView.h"
#include "model/ui/ApplicationAppearance.h"
#include "support/ui/ReportedUserInput.h"
#include "support/ui/Snapshot.h"
#include "support/ui/ViewEvents.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// An owner of panes with tabs, as the main split view is.
class TabbedPaneOwner final : public QObject, public PaneContainerViewControllerDelegate
{
public:
    QList<PaneContainerViewController *> panes;
    PaneContainerViewController *active = nullptr;
    int activations = 0;

    void paneContainerDidBecomeActive(PaneContainerViewController *pane) override
    {
        ++activations;
        active = pane;
        for (PaneContainerViewController *each : panes) {
            each->setIsActivePane(each == pane);
            each->paneHeaderView()->setIsActivePane(each == pane);
        }
    }
    bool isActivePaneContainer(const PaneContainerViewController *pane) const override { return pane == active; }
    void syncSidebarSelection() override {}
    void paneContainerSelectionDidChange(PaneContainerViewController *) override {}
    PaneContainerViewController *findPaneContainer(const QString &id) const override
    {
        for (PaneContainerViewController *pane : panes)
            if (pane->paneDragSourceID() == id)
                return pane;
        return nullptr;
    }
    PaneContainerViewController *resolveTargetPaneContainer(PaneContainerViewController *source,
                                                            AdjacentPaneDirection direction, bool) override
    {
        PaneContainerViewController *target = nullptr;
        if (direction == AdjacentPaneDirection::left)
            target = panes.value(0);
        else if (direction == AdjacentPaneDirection::right)
            target = panes.value(1);
        return target == source ? nullptr : target;
    }
    // The window's split view moves tabs between panes (tested with the window); here the move
    // asked for is only written down.
    struct Move
    {
        QString tabID;
        PaneContainerViewController *source;
        PaneContainerViewController *destination;
        int index;
    };
    QList<Move> moves;
    void movePaneTab(const QString &tabID, PaneContainerViewController *source, PaneContainerViewController *destination,
                     int index) override
    {
        moves.append({tabID, source, destination, index});
    }
};

class PaneTabsInPaneTest : public PaneFixture
{
protected:
    PaneTabsInPaneTest()
    {
        tree.file("a/one.txt");
        tree.file("a/two.txt");
        tree.file("b/three.txt");
        tree.folder("c");
    }

    std::unique_ptr<PaneContainerViewController> makeTabPane(const QString &relative)
    {
        PaneEnvironment env = environment();
        env.clock = &time;
        auto pane = std::make_unique<PaneContainerViewController>(url(relative), env);
        pane->setDelegate(&tabOwner, &tabOwner);
        tabOwner.panes << pane.get();
        pane->resize(700, 500);
        pane->show();
        waitForListing(*pane);
        return pane;
    }

    // The active pane in mode with c.txt chosen in its first tab, then a second tab opened and
    // past the settling after it.
    void chooseCTxtThenOpenASecondTab(PaneContainerViewController &pane, ViewMode mode)
    {
        tabOwner.paneContainerDidBecomeActive(&pane);
        showMode(pane, mode);
        pane.selectURLsInCurrentView({url("sub/c.txt")}, true, false);
        ASSERT_TRUE(settleUntil([&] { return selectedNames(pane) == QStringList{"c.txt"}; }));
        pane.paneHeaderView()->addTabButton()->click();
        ASSERT_TRUE(settleUntil([&] { return titles(pane).size() == 2; }));
        settle(pane);
        time.advance(PaneTabRestoreMachine::stabilizationIntervalMs + 50);
    }

    // Lets the fake timers and the real listings run until the condition holds.
    bool settleUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 400; ++i) {
            drainEvents();
            if (condition())
                return true;
            time.advance(50);
            waitUntil([] { return false; }, 5);
        }
        return condition();
    }
    // Lets the pane settle after a step, then checks that it holds what its view draws.
    void settle(PaneContainerViewController &pane)
    {
        settleUntil([&] { return !pane.viewModel()->isLoading() && !pane.paneTabs().pendingPaneTabRestoreSequence(); });
        EXPECT_TRUE(recordIsDrawn(pane));
    }

    static PaneTabPillView *pill(PaneContainerViewController &pane, int index)
    {
        return pane.paneHeaderView()->pills().value(index);
    }
    static void clickPill(PaneTabPillView *pill)
    {
        const QPoint centre = pill->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, pill->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pill, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, pill->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pill, &release);
    }
    static QStringList titles(PaneContainerViewController &pane)
    {
        QStringList result;
        for (PaneTabPillView *p : pane.paneHeaderView()->pills())
            result << p->title();
        return result;
    }

    TabbedPaneOwner tabOwner;
};

TEST_F(PaneTabsInPaneTest, TabsKeepFolderAndSelectionAcrossSwitches)
{
    auto pane = makeTabPane("a");
    EXPECT_FALSE(pane->paneHeaderView()->isTabMode());
    EXPECT_EQ(pane->paneHeaderView()->folderButton()->text(), "a");
    pane->selectURLsInCurrentView({url("a/two.txt")}, true, false);
    ASSERT_EQ(selectedNames(*pane), QStringList{"two.txt"});

    pane->paneHeaderView()->addTabButton()->click();
    settle(*pane);
    ASSERT_TRUE(pane->paneHeaderView()->isTabMode());
    EXPECT_EQ(tabOwner.active, pane.get()) << "the header's request activates the pane first";
    pane->viewModel()->navigate(url("b"), true);
    settleUntil([&] { return titles(*pane) == QStringList({"a", "b"}); });
    EXPECT_EQ(titles(*pane), (QStringList{"a", "b"}));

    clickPill(pill(*pane, 0));
    ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"two.txt"}; }));
    EXPECT_EQ(pane->viewModel()->currentURL(), url("a"));
    EXPECT_TRUE(pill(*pane, 0)->isSelected());

    clickPill(pill(*pane, 1));
    ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->currentURL() == url("b"); }));
    settle(*pane);
    EXPECT_TRUE(selectedNames(*pane).isEmpty());

    // Going back right after a switch returns to the folder shown before it.
    EXPECT_TRUE(pane->viewModel()->canGoBack());

    // Undo of the new tab (on the shared undo history) leaves one tab showing "a".
    UndoManager &undo = pane->undoManager();
    EXPECT_EQ(undo.undoActionName(), L10n::text("menu.newPaneTab"));
    undo.undo();
    settle(*pane);
    EXPECT_FALSE(pane->paneHeaderView()->isTabMode());
    EXPECT_EQ(pane->viewModel()->currentURL(), url("a"));
}

// A column-view tab shown again from its kept columns: the pane's selection is the one its columns
// show (here one they remember, though the person had cleared it), and a key pressed at once,
// inside the short settling after the switch, moves that selection for good. Inputs are raised
// as the application raises them.
TEST_F(PaneTabsInPaneTest, AColumnTabShownAgainSelectsWhatItShowsAndTakesAKeyAtOnce)
{
    tree.file("sub/c.txt");
    tree.file("sub/d.txt");
    auto pane = makeTabPane("sub");
    tabOwner.paneContainerDidBecomeActive(pane.get());
    showMode(*pane, ViewMode::column);
    auto firstColumn = [&] { return qobject_cast<ColumnViewController *>(pane->currentViewController())->columnViews()[0]; };
    auto pressDown = [&] {
        KeyHandlingTableView *table = firstColumn()->tableView();
        table->setFocus();
        const UserInputMonitor::Scope key;
        ViewEvents::pressKey(*table, Qt::Key_Down);
    };
    pane->selectURLsInCurrentView({url("sub/c.txt")}, true, false);
    ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"c.txt"}; }));
    firstColumn()->tableView()->selectionModel()->clearSelection();
    ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane).isEmpty(); }));
    pane->paneHeaderView()->addTabButton()->click();
    ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
    settle(*pane);

    {
        const UserInputMonitor::Scope click;
        clickPill(pill(*pane, 0));
    }
    drainEvents(); // the columns' pass, no time passing
    EXPECT_EQ(shownSelection(*pane), QStringList{"c.txt"});
    EXPECT_EQ(selectedNames(*pane), QStringList{"c.txt"}) << "the pane acts on what its column shows";

    pressDown();
    drainEvents();
    EXPECT_EQ(shownSelection(*pane), QStringList{"d.txt"});
    EXPECT_EQ(selectedNames(*pane), QStringList{"d.txt"});
    settle(*pane);
    EXPECT_EQ(shownSelection(*pane), QStringList{"d.txt"}) << "nothing takes the key's row back";
    EXPECT_EQ(selectedNames(*pane), QStringList{"d.txt"});
}

// A column-view tab shown again gives the keys to the column whose selection is drawn bright, four
// folders deep, not to the first column: Down moves that column's selection, the chain stays whole.
// The key comes as soon as a column holds the keys, and once the switch has settled.
TEST_F(PaneTabsInPaneTest, AColumnTabShownAgainGivesTheKeysToTheColumnThatHoldsTheSelection)
{
    tree.file("deep/L1a/L2/L3/file0.txt");
    tree.file("deep/L1a/L2/L3/file1.txt");
    tree.file("deep/L1b/other.txt");
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "Down once the switch settled" : "Down at once");
        auto pane = makeTabPane("deep");
        tabOwner.paneContainerDidBecomeActive(pane.get());
        showMode(*pane, ViewMode::column);
        auto columns = [&] { return qobject_cast<ColumnViewController *>(pane->currentViewController())->columnViews(); };
        qobject_cast<ColumnViewController *>(pane->currentViewController())->restorePath(url("deep/L1a/L2/L3"));
        ASSERT_TRUE(settleUntil([&] { return columns().size() == 4 && columns()[3]->itemModel()->rowCount() == 2; }));
        columns()[3]->selectRowsExclusively({0});
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"file0.txt"} && columns().size() == 4; }));
        columns()[3]->tableView()->setFocus();
        ASSERT_TRUE(columns()[3]->tableView()->isFocusedInWindow());
        pane->paneHeaderView()->addTabButton()->click();
        ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
        settle(*pane);

        {
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        auto keysHolder = [&] { return qobject_cast<KeyHandlingTableView *>(pane->window()->focusWidget()); };
        ASSERT_TRUE(waitUntil([&] { return keysHolder() != nullptr; }));
        if (settled)
            settle(*pane);
        ASSERT_EQ(columns().size(), 4);
        EXPECT_EQ(keysHolder(), columns()[3]->tableView()) << "the keys are in the column that holds file0.txt";
        {
            const UserInputMonitor::Scope key;
            ViewEvents::pressKey(*pane->window()->focusWidget(), Qt::Key_Down);
        }
        settle(*pane);
        EXPECT_EQ(selectedNames(*pane), QStringList{"file1.txt"});
        ASSERT_EQ(columns().size(), 4) << "the chain of columns stays whole";
        QStringList chain;
        for (ColumnTableView *column : columns()) {
            const FileItemList selected = column->selectedItems();
            chain << (selected.size() == 1 ? selected.first()->name() : QString());
        }
        EXPECT_EQ(chain, (QStringList{"L1a", "L2", "L3", "file1.txt"}));
        tabOwner.panes.clear();
    }
}

// A column-view tab shown again after a list-view tab, or coming back with a saved workspace, has
// no kept columns: its chain is walked again level by level with the columns' reports muted. Once
// the walk ends the pane acts on the deepest item (it held the list view's empty selection, so
// Copy copied nothing) and the keys are in the column that draws it (they stayed in the first
// column, where Down collapsed the chain to its second folder).
TEST_F(PaneTabsInPaneTest, AColumnTabWalkedAgainGivesThePaneAndTheKeysItsDeepestSelection)
{
    tree.file("deep/L1a/L2/L3/L4/file0.txt");
    tree.file("deep/L1a/L2/L3/L4/file1.txt");
    tree.file("deep/L1b/other.txt");
    const QString chainEnd = QStringLiteral("deep/L1a/L2/L3/L4");
    for (const bool workspace : {false, true}) {
        SCOPED_TRACE(workspace ? "a workspace opened" : "shown again after a list tab");
        auto pane = makeTabPane("deep");
        tabOwner.paneContainerDidBecomeActive(pane.get());
        showMode(*pane, ViewMode::column);
        auto columns = [&] {
            auto *view = qobject_cast<ColumnViewController *>(pane->currentViewController());
            return view ? view->columnViews() : QList<ColumnTableView *>{};
        };
        qobject_cast<ColumnViewController *>(pane->currentViewController())->restorePath(url(chainEnd));
        ASSERT_TRUE(settleUntil([&] { return columns().size() == 5 && columns()[4]->itemModel()->rowCount() == 2; }));
        columns()[4]->selectRowsExclusively({0});
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"file0.txt"} && columns().size() == 5; }));
        columns()[4]->tableView()->setFocus();
        const WorkspacePaneSnapshot saved = pane->paneTabs().captureCurrentPaneSnapshot(true);

        if (workspace) {
            auto shown = makeTabPane("c");
            tabOwner.paneContainerDidBecomeActive(shown.get());
            showMode(*shown, ViewMode::list);
            shown->focusFileView();
            WorkspacePaneTabSnapshot tab;
            tab.id = QStringLiteral("saved");
            tab.pane = saved;
            shown->paneTabs().controller().restorePaneTabs(QList<WorkspacePaneTabSnapshot>{tab}, tab.id, saved);
            tabOwner.panes.removeAll(pane.get());
            pane = std::move(shown);
        } else {
            pane->paneHeaderView()->addTabButton()->click();
            ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
            settle(*pane);
            showMode(*pane, ViewMode::list);
            settle(*pane);
            ASSERT_TRUE(selectedNames(*pane).isEmpty());
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        settle(*pane);
        ASSERT_TRUE(settleUntil([&] { return columns().size() == 5; }));
        EXPECT_EQ(columns()[4]->selectedItems().size(), 1);
        EXPECT_EQ(selectedNames(*pane), QStringList{"file0.txt"}) << "the pane acts on the item drawn selected";
        EXPECT_EQ(pane->window()->focusWidget(), columns()[4]->tableView()) << "the keys are in the deepest column";
        {
            const UserInputMonitor::Scope key;
            ViewEvents::pressKey(*pane->window()->focusWidget(), Qt::Key_Down);
        }
        settle(*pane);
        EXPECT_EQ(selectedNames(*pane), QStringList{"file1.txt"});
        EXPECT_EQ(columns().size(), 5) << "the chain stays whole";
        tabOwner.panes.clear();
    }
}

// A column-view tab shown again comes back at once with the rows it had, and then lists what its
// folders hold now: another program removed and added files in the deepest folder, added a
// folder beside it and a file in the first one while another tab was shown (in the same folder,
// whose columns followed the changes, or elsewhere). The removed file stayed listed for good.
// The selection and the keys stay in the column they came back in. When the selected file, or a
// folder of the chain, is what was removed, the pane holds nothing gone (it held the remembered
// file: the status bar counted "1 of 1 selected" beside an empty column and Delete failed on it),
// and its selection lies in the folder the status bar counts.
TEST_F(PaneTabsInPaneTest, AColumnTabShownAgainListsWhatItsFoldersHoldNow)
{
    enum class Change { editsBesideTheSelection, selectedFileRemoved, chainFolderRemoved };
    struct Case
    {
        const char *name;
        QString other;
        Change change;
    };
    const QList<Case> cases = {
        {"edits, the other tab in the same folder", QStringLiteral("same"), Change::editsBesideTheSelection},
        {"edits, the other tab elsewhere", QStringLiteral("c"), Change::editsBesideTheSelection},
        {"the selected file removed", QStringLiteral("same"), Change::selectedFileRemoved},
        {"a folder of the chain removed", QStringLiteral("c"), Change::chainFolderRemoved},
    };
    tree.file("c/elsewhere.txt");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = c.other;
        const QString root = QStringLiteral("r%1_").arg(++n) + other;
        tree.file(root + "/top.txt");
        tree.file(root + "/A/a.txt");
        tree.file(root + "/A/B/keep.txt");
        tree.file(root + "/A/B/gone.txt");
        auto pane = makeTabPane(root);
        tabOwner.paneContainerDidBecomeActive(pane.get());
        showMode(*pane, ViewMode::column);
        auto *view = qobject_cast<ColumnViewController *>(pane->currentViewController());
        ASSERT_NE(view, nullptr);
        auto columns = [&] { return view->columnViews(); };
        auto rows = [&](int index) {
            QStringList names;
            if (ColumnTableView *column = columns().value(index)) {
                for (const FileItemPtr &item : column->itemModel()->items())
                    names << item->name();
            }
            names.sort();
            return names;
        };
        auto selectionChain = [&] {
            QStringList chain;
            for (ColumnTableView *column : columns()) {
                const FileItemList selected = column->selectedItems();
                chain << (selected.size() == 1 ? selected.first()->name() : QString());
            }
            return chain;
        };
        view->restorePath(url(root + "/A/B"));
        ASSERT_TRUE(settleUntil([&] { return columns().size() == 3 && rows(2).size() == 2; }));
        int keepRow = -1;
        for (qsizetype row = 0; row < columns()[2]->items().size(); ++row)
            if (columns()[2]->items()[row]->name() == QStringLiteral("keep.txt"))
                keepRow = int(row);
        columns()[2]->selectRowsExclusively({keepRow});
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"keep.txt"} && columns().size() == 3; }));
        columns()[2]->tableView()->setFocus();
        pane->paneHeaderView()->addTabButton()->click();
        ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
        settle(*pane);
        if (other != QStringLiteral("same")) {
            pane->viewModel()->navigate(url(other), true);
            ASSERT_TRUE(settleUntil([&] { return titles(*pane).value(1) == other; }));
            settle(*pane);
            // The pane's record of what the shown tab selects is no selection of the hidden tab.
            ASSERT_TRUE(settleUntil([&] { return rows(0) == QStringList{"elsewhere.txt"}; })) << rows(0).join(',').toStdString();
            {
                KeyHandlingTableView *table = columns()[0]->tableView();
                table->setFocus();
                const UserInputMonitor::Scope key;
                ViewEvents::pressKey(*table, Qt::Key_Down);
            }
            ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"elsewhere.txt"}; }));
        }

        if (c.change == Change::selectedFileRemoved) {
            ASSERT_TRUE(QFile::remove(tree.path(root + "/A/B/keep.txt")));
            ASSERT_TRUE(settleUntil([&] { return rows(2) == QStringList{"gone.txt"}; }));
        } else if (c.change == Change::chainFolderRemoved) {
            ASSERT_TRUE(QDir(tree.path(root + "/A/B")).removeRecursively());
        }
        if (c.change != Change::editsBesideTheSelection) {
            {
                const UserInputMonitor::Scope click;
                clickPill(pill(*pane, 0));
            }
            const bool chainCut = c.change == Change::chainFolderRemoved;
            const QStringList second = chainCut ? QStringList{"a.txt"} : QStringList{"B", "a.txt"};
            // The re-read ends inside the short settling after the switch (no time passes), as it
            // does for a folder of a few files.
            EXPECT_TRUE(waitUntil([&] { return rows(1) == second && (chainCut || rows(2) == QStringList{"gone.txt"}); }))
                << rows(1).join(',').toStdString() << " | " << rows(2).join(',').toStdString();
            drainEvents();
            settle(*pane);
            EXPECT_EQ(selectionChain().value(0), "A");
            EXPECT_FALSE(selectionChain().contains("keep.txt"));
            // The status bar counts the one selected folder's items, else the selection among the
            // active folder's items.
            const FileItemList held = pane->viewModel()->selectedItems().items();
            const QUrl active = FilePath::standardizedUrl(pane->viewModel()->activeDirectoryURL());
            const bool oneFolder = held.size() == 1 && held.first()->isNavigableFolder();
            for (const FileItemPtr &item : held) {
                EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(item->path()))) << "the pane holds a gone item: " << item->name().toStdString();
                const QUrl counted = oneFolder ? item->url() : item->url().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
                EXPECT_EQ(FilePath::standardizedUrl(counted), active) << "the status bar counts another folder";
            }
            tabOwner.panes.clear();
            continue;
        }

        ASSERT_TRUE(QFile::remove(tree.path(root + "/A/B/gone.txt")));
        tree.file(root + "/A/B/new1.txt");
        tree.file(root + "/A/B/new2.txt");
        tree.folder(root + "/A/B2");
        tree.file(root + "/fresh.txt");
        const QStringList first = {"A", "fresh.txt", "top.txt"};
        const QStringList second = {"B", "B2", "a.txt"};
        const QStringList third = {"keep.txt", "new1.txt", "new2.txt"};
        if (other == QStringLiteral("same")) { // the shown tab's columns follow the changes
            ASSERT_TRUE(settleUntil([&] { return rows(0) == first && rows(2) == third; }));
        }

        {
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        EXPECT_TRUE(settleUntil([&] { return rows(0) == first && rows(1) == second && rows(2) == third; }))
            << rows(0).join(',').toStdString() << " | " << rows(1).join(',').toStdString() << " | "
            << rows(2).join(',').toStdString();
        settle(*pane);
        ASSERT_EQ(columns().size(), 3);
        EXPECT_EQ(selectionChain(), (QStringList{"A", "B", "keep.txt"}));
        EXPECT_EQ(selectedNames(*pane), QStringList{"keep.txt"});
        EXPECT_EQ(pane->window()->focusWidget(), columns()[2]->tableView()) << "the keys stay in the deepest column";
        tabOwner.panes.clear();
    }
}

// A new pane tab acts on the selection it draws. Opened from a column-view tab whose only selection
// is a file in the first column, the new tab starts in that folder with nothing selected, and the
// pane held the old tab's file (the status bar counted "1 of 2 selected", Copy, Delete and Get Info
// acted on a file drawn nowhere): the columns told of their empty selection inside the short
// settling after the switch, where it was compared with the pane's old record, not with what they
// told, and undone as one of the program's late passes. A list or icon tab's new tab opens with
// the selection of the tab it came from, drawn and held alike.
TEST_F(PaneTabsInPaneTest, ANewTabActsOnTheSelectionItDraws)
{
    struct Case
    {
        const char *name;
        ViewMode mode;
        QStringList drawn;
    };
    const QList<Case> cases = {
        {"from a column tab, a file of the first column selected", ViewMode::column, {}},
        {"from a list tab, a file selected", ViewMode::list, {"c.txt"}},
        {"from an icon tab, a file selected", ViewMode::icon, {"c.txt"}},
    };
    tree.file("sub/c.txt");
    tree.file("sub/d.txt");
    // What the shown view draws selected, in every column of the column view.
    const auto drawn = [](PaneContainerViewController &pane) {
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        if (!columns)
            return shownSelection(pane);
        QStringList names;
        for (ColumnTableView *column : columns->columnViews())
            for (const FileItemPtr &item : column->selectedItems())
                names << item->name();
        names.sort();
        return names;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto pane = makeTabPane("sub");
        tabOwner.paneContainerDidBecomeActive(pane.get());
        showMode(*pane, c.mode);
        pane->selectURLsInCurrentView({url("sub/c.txt")}, true, false);
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"c.txt"} && drawn(*pane) == QStringList{"c.txt"}; }));
        {
            const UserInputMonitor::Scope click;
            pane->paneHeaderView()->addTabButton()->click();
        }
        ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
        settle(*pane);
        // Past the settling after the switch: nothing is left to set the record right.
        time.advance(PaneTabRestoreMachine::stabilizationIntervalMs + 50);
        drainEvents();
        ASSERT_EQ(pane->fileView()->mode(), c.mode);
        EXPECT_EQ(drawn(*pane), c.drawn);
        EXPECT_EQ(selectedNames(*pane), c.drawn) << "the pane acts on what the new tab draws";
        EXPECT_EQ(pane->viewModel()->selectedItemCount(), c.drawn.size()) << "the status bar counts what is drawn";
        tabOwner.panes.clear();
    }
}

// A column tab shown again acts on nothing but what it draws. Its file in `lvl2` was removed by
// another program while it was hidden. Shown again from its kept columns after a column tab on the
// same folder that selected `lvl2`, the pane held that tab's `lvl2` (Delete moved the whole folder
// to the Trash) while no row of `lvl2`'s column, where the keys are, was drawn selected. Walked again
// after a list tab, the restore waited its whole grace for the gone file with the columns' reports
// muted, the pane holding the list tab's empty selection beside `lvl2` drawn selected.
TEST_F(PaneTabsInPaneTest, AColumnTabShownAgainActsOnlyOnWhatItDraws)
{
    enum class Other { columnTabOnTheFolder, listTabInside };
    struct Case
    {
        const char *name;
        Other other;
        QStringList held;
        int keysColumn;
    };
    const QList<Case> cases = {
        {"kept columns, the other tab selects the folder", Other::columnTabOnTheFolder, {}, 2},
        {"walked again, the other tab lists the folder", Other::listTabInside, {QStringLiteral("sync/lvl2")}, 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("W%1").arg(++n);
        const auto at = [&](const QString &relative) { return root + "/" + relative; };
        tree.file(at("sync/lvl2/k1.txt"));
        tree.file(at("sync/lvl2/k2.txt"));
        tree.file(at("sync/other.txt"));
        auto pane = makeTabPane(root);
        tabOwner.paneContainerDidBecomeActive(pane.get());
        showMode(*pane, ViewMode::column);
        auto columns = [&] {
            auto *view = qobject_cast<ColumnViewController *>(pane->currentViewController());
            return view ? view->columnViews() : QList<ColumnTableView *>{};
        };
        auto rowOf = [&](int column, const QString &name) {
            const FileItemList items = columns().value(column) ? columns()[column]->items() : FileItemList{};
            for (qsizetype row = 0; row < items.size(); ++row)
                if (items[row]->name() == name)
                    return int(row);
            return -1;
        };
        auto choose = [&](int column, const QString &name) {
            const UserInputMonitor::Scope click;
            columns()[column]->tableView()->setFocus();
            columns()[column]->selectRowsExclusively({rowOf(column, name)});
        };
        qobject_cast<ColumnViewController *>(pane->currentViewController())->restorePath(url(at("sync/lvl2")));
        ASSERT_TRUE(settleUntil([&] { return columns().size() == 3 && rowOf(2, "k1.txt") >= 0; }));
        choose(2, "k1.txt");
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"k1.txt"}; }));
        EXPECT_TRUE(recordIsDrawn(*pane));
        pane->paneHeaderView()->addTabButton()->click();
        ASSERT_TRUE(settleUntil([&] { return titles(*pane).size() == 2; }));
        settle(*pane);
        EXPECT_TRUE(recordIsDrawn(*pane));
        if (c.other == Other::columnTabOnTheFolder) {
            qobject_cast<ColumnViewController *>(pane->currentViewController())->restorePath(url(at("sync/lvl2")));
            ASSERT_TRUE(settleUntil([&] { return columns().size() >= 2 && rowOf(1, "lvl2") >= 0; }));
            choose(1, "lvl2");
            ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"lvl2"}; }));
        } else {
            showMode(*pane, ViewMode::list);
            pane->viewModel()->navigate(url(at("sync/lvl2")), true);
            ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->items().size() == 2; }));
        }
        settle(*pane);
        EXPECT_TRUE(recordIsDrawn(*pane));

        ASSERT_TRUE(QFile::remove(tree.path(at("sync/lvl2/k1.txt"))));
        if (c.other == Other::columnTabOnTheFolder)
            ASSERT_TRUE(settleUntil([&] { return columns().size() == 3 && rowOf(2, "k1.txt") < 0; }));
        else
            ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->items().size() == 1; }));
        {
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        // Columns that come back from memory start from an empty record, as a navigation does,
        // until they tell what they draw.
        if (c.other == Other::columnTabOnTheFolder) {
            EXPECT_TRUE(selectedNames(*pane).isEmpty()) << "the pane holds the other tab's selection";
        }
        // Within a few of the restore's checks, far inside its grace.
        for (int step = 0; step < 10 && pane->paneTabs().pendingPaneTabRestoreSequence(); ++step) {
            drainEvents();
            time.advance(PaneTabRestoreMachine::completionCheckIntervalMs);
            waitUntil([] { return false; }, 5);
        }
        EXPECT_FALSE(pane->paneTabs().pendingPaneTabRestoreSequence()) << "the restore waits for the gone file";
        ASSERT_TRUE(settleUntil([&] { return !pane->viewModel()->isLoading() && columns().size() == 3 && rowOf(2, "k1.txt") < 0; }));
        settle(*pane);
        EXPECT_TRUE(recordIsDrawn(*pane));
        QStringList held;
        for (const QString &relative : c.held)
            held << tree.path(at(relative));
        EXPECT_EQ(sortedPaths(pane->viewModel()->selectedItems().items()), held);
        EXPECT_EQ(pane->window()->focusWidget(), columns()[c.keysColumn]->tableView()) << "the keys are in the column drawn";
        if (held.isEmpty()) {
            pane->deleteSelectedItems();
            drainEvents();
            waitUntil([] { return FileOperationProgressTracker::shared().activeOperations().value().isEmpty(); });
            EXPECT_TRUE(QFileInfo::exists(tree.path(at("sync/lvl2/k2.txt")))) << "Delete acts on nothing drawn";
        }
        tabOwner.panes.clear();
    }
}

// The short settling after a tab is shown again still undoes a selection the program makes there on
// its own (a late pass of the switch) that moves away from the tab's selection, and the pane goes
// on holding what is drawn: the tab's selection. In the list and icon views the pass was compared
// with the pane's record, which held the tab's selection, so it went through.
TEST_F(PaneTabsInPaneTest, TheSettlingAfterASwitchUndoesTheProgramsOwnLatePass)
{
    tree.file("sub/c.txt");
    tree.file("sub/d.txt");
    for (const ViewMode mode : {ViewMode::column, ViewMode::list, ViewMode::icon}) {
        SCOPED_TRACE(mode == ViewMode::column ? "column view" : mode == ViewMode::list ? "list view" : "icon view");
        auto pane = makeTabPane("sub");
        ASSERT_NO_FATAL_FAILURE(chooseCTxtThenOpenASecondTab(*pane, mode));
        pane->selectURLsInCurrentView({url("sub/d.txt")}, true, false);
        ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"d.txt"}; }));

        {
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        settle(*pane); // ends as the restore finishes: the settling has begun
        ASSERT_EQ(selectedNames(*pane), QStringList{"c.txt"});
        pane->selectURLsInCurrentView({url("sub/d.txt")}, false, false);
        drainEvents();
        EXPECT_EQ(shownSelection(*pane), QStringList{"c.txt"}) << "the late pass is undone";
        EXPECT_EQ(selectedNames(*pane), QStringList{"c.txt"}) << "the pane holds what is drawn";
        tabOwner.panes.clear();
    }
}

// A late pass the settling cannot undo, because the tab's own file is gone (another program removed
// it while the tab was hidden), is what the pane holds: the pass stayed drawn while the pane, which
// had not heard of it, held nothing.
TEST_F(PaneTabsInPaneTest, ALatePassTheSettlingCannotUndoIsWhatThePaneHolds)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::column}) {
        SCOPED_TRACE(mode == ViewMode::list ? "list view" : "column view");
        tree.file("sub/c.txt");
        tree.file("sub/d.txt");
        auto pane = makeTabPane("sub");
        ASSERT_NO_FATAL_FAILURE(chooseCTxtThenOpenASecondTab(*pane, mode));
        ASSERT_TRUE(QFile::remove(tree.path("sub/c.txt")));
        ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->items().size() == 1; }));

        {
            const UserInputMonitor::Scope click;
            clickPill(pill(*pane, 0));
        }
        settle(*pane); // ends as the restore finishes: the settling has begun
        pane->selectURLsInCurrentView({url("sub/d.txt")}, false, false);
        drainEvents();
        EXPECT_EQ(shownSelection(*pane), QStringList{"d.txt"});
        EXPECT_TRUE(recordIsDrawn(*pane));
        tabOwner.panes.clear();
    }
}

// Select All by its shortcut right after a click on a pill, inside the settling after the switch,
// is the person's choice, as a key or a click is: every item stays selected. Qt runs a matched
// shortcut outside the delivery of the key that matched it, and the settling took it for the
// program's own late pass and put the tab's selection back.
TEST_F(PaneTabsInPaneTest, SelectAllRightAfterAPillClickStays)
{
    tree.file("sub/c.txt");
    tree.file("sub/d.txt");
    auto pane = makeTabPane("sub");
    QAction selectAll;
    selectAll.setShortcut(QKeySequence::SelectAll);
    QObject::connect(&selectAll, &QAction::triggered, pane.get(), [&] { pane->selectAll(); });
    pane->addAction(&selectAll);
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    ASSERT_NO_FATAL_FAILURE(chooseCTxtThenOpenASecondTab(*pane, ViewMode::list));
    pane->selectURLsInCurrentView({url("sub/d.txt")}, true, false);
    ASSERT_TRUE(settleUntil([&] { return selectedNames(*pane) == QStringList{"d.txt"}; }));

    {
        const ReportedUserInput person;
        clickPill(pill(*pane, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    }
    settle(*pane);
    time.advance(PaneTabRestoreMachine::stabilizationIntervalMs + 50);
    drainEvents();
    const QStringList all{"c.txt", "d.txt"};
    EXPECT_EQ(shownSelection(*pane), all);
    QStringList held = selectedNames(*pane);
    held.sort();
    EXPECT_EQ(held, all);
    tabOwner.panes.clear();
}

// Dragging a pane's own tab to another place is working in that pane, as a click on it is.
TEST_F(PaneTabsInPaneTest, ReorderingOwnTabsActivatesThePane)
{
    auto pane = makeTabPane("a");
    pane->paneHeaderView()->addTabButton()->click();
    settle(*pane);
    pane->viewModel()->navigate(url("b"), true);
    ASSERT_TRUE(settleUntil([&] { return titles(*pane) == QStringList({"a", "b"}); }));
    tabOwner.active = nullptr;

    const QString second = pane->paneTabs().controller().paneTabs().at(1).id;
    pane->paneTabs().paneHeaderDidDropOwnTab(second, 0);
    settle(*pane);
    EXPECT_EQ(titles(*pane), (QStringList{"b", "a"}));
    EXPECT_EQ(tabOwner.active, pane.get());
}

TEST_F(PaneTabsInPaneTest, FileDragSpringLoadsAPill)
{
    auto pane = makeTabPane("a");
    pane->paneTabs().controller().openFolderInNewPaneTab(url("b"));
    settle(*pane);
    ASSERT_EQ(pane->paneHeaderView()->pills().size(), 2);
    PaneHeaderView &header = *pane->paneHeaderView();
    const QPoint overFirst = pill(*pane, 0)->mapTo(&header, pill(*pane, 0)->rect().center());
    std::unique_ptr<QMimeData> files(ViewEvents::fileUrlsMimeData({url("b/three.txt")}));
    ASSERT_TRUE(ViewEvents::dragEnter(header, overFirst, *files, Qt::CopyAction));
    // The drag ends with the case, while the header that took it exists.
    const auto endDrag = qScopeGuard([&] { ViewEvents::dragLeave(header); });
    EXPECT_TRUE(pill(*pane, 0)->isSpringLoadingHighlighted());
    time.advance(450);
    ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->currentURL() == url("a"); }));
    EXPECT_EQ(tabOwner.active, pane.get());
}

TEST_F(PaneTabsInPaneTest, ContextMenuEntries)
{
    auto left = makeTabPane("a");
    auto right = makeTabPane("c");
    const auto entries = [](QMenu &menu) {
        QStringList result;
        for (QAction *action : menu.actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isEnabled() ? "" : " (off)"));
        return result;
    };
    const QString first = left->paneTabs().controller().paneTabs()[0].id;
    auto single = left->paneTabs().makePaneTabContextMenu(first);
    EXPECT_EQ(entries(*single), (QStringList{L10n::text("paneTab.duplicate"), L10n::text("menu.newPaneTab")}));

    left->paneTabs().controller().openFolderInNewPaneTab(url("b"));
    settle(*left);
    auto two = left->paneTabs().makePaneTabContextMenu(first);
    EXPECT_EQ(entries(*two), (QStringList{L10n::text("paneTab.close"), L10n::text("paneTab.closeOthers"), "-",
                                           L10n::text("paneTab.duplicate"), L10n::text("menu.newPaneTab"), "-",
                                           L10n::text("paneTab.moveToRightPane")}));

    // At five tabs duplicating and adding are shown but off.
    for (const char *name : {"a", "b", "c"})
        left->paneTabs().controller().openFolderInNewPaneTab(url(name));
    settle(*left);
    ASSERT_EQ(left->paneTabs().controller().paneTabs().size(), 5);
    auto five = left->paneTabs().makePaneTabContextMenu(first);
    EXPECT_TRUE(entries(*five).contains(L10n::text("paneTab.duplicate") + " (off)"));
    EXPECT_TRUE(entries(*five).contains(L10n::text("menu.newPaneTab") + " (off)"));
    for (int i = 0; i < 3; ++i)
        left->paneTabs().controller().closePaneTab();
    settle(*left);

    // Moving through the menu asks the owner to append the tab as the right pane's last tab.
    right->paneTabs().controller().openFolderInNewPaneTab(url("b"));
    settle(*right);
    two->actions().last()->trigger();
    ASSERT_EQ(tabOwner.moves.size(), 1);
    EXPECT_EQ(tabOwner.moves[0].tabID, first);
    EXPECT_EQ(tabOwner.moves[0].source, left.get());
    EXPECT_EQ(tabOwner.moves[0].destination, right.get());
    EXPECT_EQ(tabOwner.moves[0].index, 2);
}

TEST_F(PaneTabsInPaneTest, PathBarAndHierarchyMenuNavigate)
{
    auto pane = makeTabPane("a");
    PathBarView &bar = *pane->pathBarView();
    ASSERT_TRUE(settleUntil([&] { return !bar.pathButtons().isEmpty(); }));
    EXPECT_EQ(PathBarView::folderOf(bar.pathButtons().last()), url("a"));
    bar.pathButtons()[bar.pathButtons().size() - 2]->click();
    ASSERT_TRUE(settleUntil([&] { return pane->viewModel()->currentURL() == url(""); }));

    PaneHeaderView &header = *pane->paneHeaderView();
    header.menuRunner = [](QMenu &menu, const QPoint &) { return menu.actions().value(1); };
    header.folderButton()->click();
    EXPECT_TRUE(settleUntil([&] { return pane->viewModel()->currentURL() == QUrl::fromLocalFile(QFileInfo(tree.root()).path()); }));
}

TEST_F(PaneTabsInPaneTest, PicturesOfAPaneWithTabs)
{
    for (const bool dark : {false, true}) {
        auto pane = makeTabPane("a");
        pane->setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        pane->paneTabs().controller().openFolderInNewPaneTab(url("b"));
        pane->paneTabs().controller().openFolderInNewPaneTab(url("c"));
        tabOwner.paneContainerDidBecomeActive(pane.get());
        settle(*pane);
        EXPECT_TRUE(pane->paneHeaderView()->isTabMode());
        snapshotWidget(pane.get(), dark ? QStringLiteral("pane-with-tabs-dark") : QStringLiteral("pane-with-tabs-light"));
        tabOwner.panes.removeAll(pane.get());
    }
}

} // namespace
