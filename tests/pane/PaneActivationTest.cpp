#include "PaneFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"

#include <QApplication>
#include <QTest>

namespace {

// Which pane the window's commands go to: the user's clicks, keys and focus decide it, never a
// selection or a reload the program makes.
class PaneActivationTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("a.txt"));
        tree.file(QStringLiteral("b.txt"));
        tree.folder(QStringLiteral("folder"));
        tree.file(QStringLiteral("folder/inside.txt"));
        tree.file(QStringLiteral("folder/other.txt"));
    }

    static void showMode(PaneContainerViewController &pane, ViewMode mode)
    {
        pane.viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] { return pane.fileView() && pane.fileView()->mode() == mode; }));
        drainEvents();
    }

    static ColumnViewController *columnsOf(PaneContainerViewController &pane)
    {
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        EXPECT_NE(columns, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return columns && !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() > 0;
        }));
        return columns;
    }

    // Lets the column tables deliver their deferred reports and the pane its timers.
    void settle()
    {
        drainEvents();
        time.advance(500);
        drainEvents();
    }
};

// The right pane keeps a selection while the user works in the left one; its folder then changes
// from outside (a shell, a copy into it). Its reload keeps the selection and leaves the left pane
// active, in every view.
TEST_F(PaneActivationTest, AReloadOfAnotherPaneKeepsItsSelectionAndLeavesTheActivePane)
{
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        SCOPED_TRACE(int(mode));
        auto left = makePane();
        auto right = makePane(QStringLiteral("folder"), false);
        showMode(*right, mode);
        right->selectURLsInCurrentView({url(QStringLiteral("folder/inside.txt"))}, false, false);
        settle();
        ASSERT_EQ(selectedNames(*right), QStringList{QStringLiteral("inside.txt")});
        owner.activate(left.get());
        owner.calls.clear();

        tree.file(QStringLiteral("folder/new-%1.txt").arg(int(mode)));
        reloadAndWait(*right);
        settle();

        EXPECT_EQ(owner.active, left.get());
        EXPECT_EQ(owner.count(QStringLiteral("didBecomeActive")), 0);
        EXPECT_EQ(selectedNames(*right), QStringList{QStringLiteral("inside.txt")});
        owner.panes.clear();
    }
}

// A selection the pane puts into a column left of the active folder is followed by the columns:
// the folder that receives new items is the one the selection stands in, not the column that went.
TEST_F(PaneActivationTest, ColumnSelectionsMoveTheActiveFolderWithoutActivatingThePane)
{
    auto left = makePane();
    auto right = makePane({}, false);
    showMode(*right, ViewMode::column);
    ColumnViewController *columns = columnsOf(*right);
    ASSERT_NE(columns, nullptr);
    right->selectURLsInCurrentView({url(QStringLiteral("folder"))}, false, false);
    settle();
    ASSERT_EQ(columns->columnURLs().value(1), url(QStringLiteral("folder")));
    right->selectURLsInCurrentView({url(QStringLiteral("folder/inside.txt"))}, false, false);
    settle();
    ASSERT_EQ(right->viewModel()->activeDirectoryURL(), url(QStringLiteral("folder")));

    right->selectURLsInCurrentView({url(QStringLiteral("a.txt"))}, false, false);
    settle();
    EXPECT_EQ(right->viewModel()->activeDirectoryURL(), url({}));
    EXPECT_EQ(columns->columnURLs().size(), 1);
    EXPECT_EQ(owner.active, left.get());

    // Select All in the column that has the focus: that column's folder receives new items.
    owner.activate(right.get());
    right->selectURLsInCurrentView({url(QStringLiteral("folder"))}, false, false);
    settle();
    ASSERT_EQ(right->viewModel()->activeDirectoryURL(), url(QStringLiteral("folder")));
    columns->columnViews()[0]->tableView()->setFocus(Qt::OtherFocusReason);
    right->fileView()->selectAll();
    settle();
    EXPECT_EQ(right->viewModel()->activeDirectoryURL(), url({}));
    EXPECT_EQ(selectedNames(*right).size(), 3);
}

} // namespace
