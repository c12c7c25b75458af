#include "window/MainSplitViewController.h"

#include "WindowFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "fileops/FileOperationManager.h"
#include "pane/PaneFileView.h"
#include "support/FakeTime.h"

#include <QApplication>
#include <QTest>

namespace {

// Two panes side by side in a shown window: which of them the window's commands reach.
class ActivePaneTest : public WindowFixture
{
protected:
    FakeTime time;
    std::unique_ptr<MainSplitViewController> split;
    PaneContainerViewController *left = nullptr;
    PaneContainerViewController *right = nullptr;

    void SetUp() override
    {
        WindowFixture::SetUp();
        tree.file(QStringLiteral("L/l1.txt"));
        tree.file(QStringLiteral("L/l2.txt"));
        tree.file(QStringLiteral("R/r1.txt"));
        tree.file(QStringLiteral("R/r2.txt"));
        split = std::make_unique<MainSplitViewController>(false, std::nullopt, nullptr, &time);
        split->resize(1100, 600);
        split->show();
        QApplication::setActiveWindow(split.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(split.get()));
        left = qobject_cast<PaneContainerWindowPane *>(split->leftPaneContainer())->container();
        right = qobject_cast<PaneContainerWindowPane *>(split->rightPaneContainer())->container();
        ASSERT_TRUE(left && right);
        show(*left, QStringLiteral("L"));
        show(*right, QStringLiteral("R"));
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
    }

    void TearDown() override
    {
        split.reset();
        WindowFixture::TearDown();
    }

    void show(PaneContainerViewController &pane, const QString &folder)
    {
        pane.viewModel()->navigate(url(tree.path(folder)));
        ASSERT_TRUE(waitUntil([&] {
            return pane.fileView() && !pane.viewModel()->isLoading() && pane.viewModel()->items().size() == 2;
        }));
        drainEvents();
    }

    static void showMode(PaneContainerViewController &pane, ViewMode mode)
    {
        pane.viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] { return pane.fileView() && pane.fileView()->mode() == mode; }));
        drainEvents();
    }

    static bool holdsFocus(const PaneContainerViewController &pane)
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && pane.isAncestorOf(focus);
    }
};

// Tab walks the keyboard focus into the other pane's view, and that pane is then the one the
// commands reach: a paste right after Tab lands where the keys now go.
TEST_F(ActivePaneTest, TabIntoTheOtherPanesViewMakesItActive)
{
    left->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
    ASSERT_TRUE(left->isActivePane());

    for (int step = 0; step < 40 && !holdsFocus(*right); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(holdsFocus(*right)) << "Tab never reached the right pane";
    EXPECT_TRUE(right->isActivePane());
    EXPECT_FALSE(left->isActivePane());
    EXPECT_EQ(split->activePaneContainer(), split->rightPaneContainer());
}

// A focus that only falls into the other pane, because the view that had it was hidden, leaves
// the active pane as it was.
TEST_F(ActivePaneTest, FocusFallingIntoThePaneBesideDoesNotActivateIt)
{
    left->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
    // Every focusable widget of the left pane goes, so the focus has nowhere to fall but right.
    for (QWidget *child : left->findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
    left->hide();
    drainEvents();
    ASSERT_TRUE(holdsFocus(*right)) << "the focus fell elsewhere";
    EXPECT_FALSE(right->isActivePane());
    EXPECT_TRUE(left->isActivePane());
}

// A paste into a pane in column view keeps that pane active, with the focus in its column, while
// the columns are led to the destination and reload under the new item: in the first column and
// in a deeper one.
TEST_F(ActivePaneTest, PasteIntoAColumnViewKeepsItsPaneAndItsFocus)
{
    tree.file(QStringLiteral("L/sub/s1.txt"));
    showMode(*left, ViewMode::column);
    auto *columns = qobject_cast<ColumnViewController *>(left->currentViewController());
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() == 3;
    }));
    for (const QString &selected : {QStringLiteral("L/l1.txt"), QStringLiteral("L/sub/s1.txt")}) {
        SCOPED_TRACE(selected.toStdString());
        split->paneContainerDidBecomeActive(split->leftPaneContainer());
        if (selected.count(QLatin1Char('/')) == 2) {
            left->selectURLsInCurrentView({url(tree.path(QStringLiteral("L/sub")))}, true, false);
            ASSERT_TRUE(waitUntil([&] {
                return columns->columnViews().size() == 2 && columns->columnViews()[1]->itemModel()->rowCount() == 1;
            }));
        }
        left->selectURLsInCurrentView({url(tree.path(selected))}, true, false);
        ASSERT_TRUE(waitUntil([&] { return holdsFocus(*left); }));
        const int column = int(selected.count(QLatin1Char('/'))) - 1;
        const int rows = columns->columnViews()[column]->itemModel()->rowCount();
        ASSERT_TRUE(left->isActivePane());

        FileOperationManager::shared().copyToClipboard({url(tree.path(QStringLiteral("R/r1.txt")))});
        split->leftPaneContainer()->commands()->performEditCommand(QStringLiteral("paste:"));
        ASSERT_TRUE(waitUntil([&] {
            time.advance(100);
            return columns->columnViews().size() > column
                   && columns->columnViews()[column]->itemModel()->rowCount() == rows + 1;
        }));
        for (int step = 0; step < 20; ++step) { // the result's selection and its later attempts
            time.advance(100);
            drainEvents();
        }
        EXPECT_TRUE(left->isActivePane());
        EXPECT_FALSE(right->isActivePane());
        EXPECT_TRUE(holdsFocus(*left));
    }
}

} // namespace
