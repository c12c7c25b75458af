#include "PaneFixture.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
#include "views/IconGridView.h"
#include "views/IconItemModel.h"
#include "views/IconViewController.h"
#include "views/ListItemModel.h"
#include "views/ListViewController.h"

#include <QApplication>
#include <QFile>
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

    static ColumnViewController *columnsOf(PaneContainerViewController &pane)
    {
        auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController());
        EXPECT_NE(columns, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return columns && !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() > 0;
        }));
        return columns;
    }

    static QStringList sortedModelSelection(const PaneContainerViewController &pane)
    {
        QStringList names = selectedNames(pane);
        names.sort();
        return names;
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

// A switch of views keeps the selection the pane's model holds, and the new view shows it: what
// the window's commands act on is what the user sees selected. Showing it is the program's doing:
// the pane stays inactive and nothing is published again.
TEST_F(PaneActivationTest, ANewViewShowsTheModelsSelectionWithoutActivatingThePane)
{
    const std::pair<ViewMode, ViewMode> switches[] = {
        {ViewMode::list, ViewMode::icon},   {ViewMode::icon, ViewMode::list},   {ViewMode::list, ViewMode::column},
        {ViewMode::column, ViewMode::list}, {ViewMode::icon, ViewMode::column}, {ViewMode::column, ViewMode::icon},
    };
    const QStringList selections[] = {
        {},
        {QStringLiteral("b.txt")},
        {QStringLiteral("a.txt"), QStringLiteral("folder")},
    };
    for (const auto &[from, to] : switches) {
        for (const QStringList &selection : selections) {
            SCOPED_TRACE(QStringLiteral("%1 -> %2 selecting [%3]")
                             .arg(int(from))
                             .arg(int(to))
                             .arg(selection.join(QStringLiteral(", ")))
                             .toStdString());
            auto left = makePane();
            auto right = makePane({}, false);
            showMode(*right, from);
            if (from == ViewMode::column) {
                ASSERT_NE(columnsOf(*right), nullptr);
            }
            if (!selection.isEmpty()) {
                QList<QUrl> urls;
                for (const QString &name : selection)
                    urls << url(name);
                right->selectURLsInCurrentView(urls, false, false);
                settle();
            }
            ASSERT_EQ(sortedModelSelection(*right), selection);
            ASSERT_EQ(shownSelection(*right), selection);
            owner.calls.clear();
            QSignalSpy published(right->viewModel(), &BrowserViewModel::selectedItemsChanged);

            showMode(*right, to);
            if (to == ViewMode::column) {
                ASSERT_NE(columnsOf(*right), nullptr);
            }
            settle();

            EXPECT_EQ(shownSelection(*right), selection);
            EXPECT_EQ(sortedModelSelection(*right), selection);
            EXPECT_EQ(published.count(), 0);
            EXPECT_EQ(owner.count(QStringLiteral("didBecomeActive")), 0);
            EXPECT_EQ(owner.count(QStringLiteral("selectionDidChange")), 0);
            EXPECT_EQ(owner.active, left.get());
            if (to == ViewMode::column) {
                // Nothing navigates: the chain stays at its root.
                auto *columns = qobject_cast<ColumnViewController *>(right->currentViewController());
                EXPECT_EQ(columns->columnViews().size(), 1);
                EXPECT_EQ(right->viewModel()->activeDirectoryURL(), url({}));
            }
            owner.panes.clear();
        }
    }
}

// A new view starts at its top; the selected item, further down, is scrolled into view.
TEST_F(PaneActivationTest, ANewViewScrollsTheSelectedItemIntoView)
{
    for (int i = 0; i < 120; ++i)
        tree.file(QStringLiteral("many %1.txt").arg(i, 3, 10, QLatin1Char('0')));
    const QString last = QStringLiteral("many 119.txt");
    const auto onScreen = [&](PaneContainerViewController &pane) {
        QWidget *view = pane.currentViewController();
        QAbstractItemView *items = nullptr;
        int row = -1;
        if (auto *list = qobject_cast<ListViewController *>(view)) {
            items = list->outlineView();
            for (const QModelIndex &index : list->allRows())
                if (list->itemModel()->itemAt(index)->name() == last)
                    row = index.row();
        } else if (auto *icons = qobject_cast<IconViewController *>(view)) {
            items = icons->gridView();
            for (const FileItemPtr &item : icons->selectedFileItems())
                if (item->name() == last)
                    row = int(icons->itemModel()->items().indexOf(item));
        } else if (auto *columns = qobject_cast<ColumnViewController *>(view)) {
            items = columns->columnViews().value(0)->tableView();
            row = columns->columnViews().value(0)->selectedRow();
        }
        if (!items || row < 0)
            return false;
        const QRect rect = items->visualRect(items->model()->index(row, 0));
        return rect.isValid() && items->viewport()->rect().contains(rect.center());
    };
    const std::pair<ViewMode, ViewMode> switches[] = {
        {ViewMode::list, ViewMode::icon}, {ViewMode::icon, ViewMode::list}, {ViewMode::list, ViewMode::column}};
    for (const auto &[from, to] : switches) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(int(from)).arg(int(to)).toStdString());
        auto pane = makePane();
        showMode(*pane, from);
        pane->selectURLsInCurrentView({url(last)}, false, false);
        settle();
        ASSERT_TRUE(onScreen(*pane));

        showMode(*pane, to);
        if (to == ViewMode::column) {
            ASSERT_NE(columnsOf(*pane), nullptr);
        }
        settle();
        EXPECT_EQ(shownSelection(*pane), QStringList{last});
        EXPECT_TRUE(onScreen(*pane));
        owner.panes.clear();
    }
}

// Items selected inside the list's open folders cannot be shown by the icons or by the first
// column: they leave the model's selection with the switch, as the program's change, so a Copy
// after it takes only what is shown selected.
TEST_F(PaneActivationTest, ANewViewDropsFromTheModelsSelectionWhatItCannotShow)
{
    for (const ViewMode to : {ViewMode::icon, ViewMode::column}) {
        SCOPED_TRACE(int(to));
        auto left = makePane();
        auto right = makePane({}, false);
        auto *list = qobject_cast<ListViewController *>(right->currentViewController());
        ASSERT_NE(list, nullptr);
        QModelIndex folderRow;
        for (const QModelIndex &row : list->allRows())
            if (list->itemModel()->itemAt(row)->name() == QStringLiteral("folder"))
                folderRow = row;
        ASSERT_TRUE(folderRow.isValid());
        list->outlineView()->expand(folderRow);
        ASSERT_TRUE(waitUntil([&] { return list->allRows().size() == 5; }));
        ASSERT_TRUE(right->fileView()->trySelectItems({url(QStringLiteral("a.txt")), url(QStringLiteral("folder/inside.txt"))}, false, true));
        settle();
        owner.activate(left.get());
        ASSERT_EQ(sortedModelSelection(*right), (QStringList{QStringLiteral("a.txt"), QStringLiteral("inside.txt")}));
        owner.calls.clear();

        showMode(*right, to);
        if (to == ViewMode::column) {
            ASSERT_NE(columnsOf(*right), nullptr);
        }
        settle();

        EXPECT_EQ(shownSelection(*right), QStringList{QStringLiteral("a.txt")});
        EXPECT_EQ(sortedModelSelection(*right), QStringList{QStringLiteral("a.txt")});
        // Published once, through the pane, so the window's status bar follows.
        EXPECT_EQ(owner.count(QStringLiteral("selectionDidChange")), 1);
        EXPECT_EQ(owner.count(QStringLiteral("didBecomeActive")), 0);
        EXPECT_EQ(owner.active, left.get());
        owner.panes.clear();
    }
}

// Selected files removed from outside (deleted, dragged into another pane) leave the icon
// view's and the column view's selection with the reload that follows; the smaller selection,
// empty when every selected file went, reaches the model through the pane, so the window's status
// bar follows it, and the pane the user works in stays active. A newer file that takes a removed
// one's name later is not selected: Delete must not trash a file the view never showed selected.
TEST_F(PaneActivationTest, AReloadWithoutASelectedFileTellsTheWindow)
{
    struct Case
    {
        QStringList removed;
        QStringList left;
    };
    const QList<Case> cases{{{"b.txt"}, {"a.txt"}}, {{"a.txt", "b.txt"}, {}}};
    for (const ViewMode mode : {ViewMode::icon, ViewMode::column}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << int(mode) << " " << c.removed.join(',').toStdString());
            for (const QString &name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")})
                tree.file(name);
            auto left = makePane();
            auto right = makePane({}, false);
            ASSERT_TRUE(right->fileView()->trySelectItems({url(QStringLiteral("a.txt")), url(QStringLiteral("b.txt"))}, false, true));
            settle();
            showMode(*right, mode);
            if (mode == ViewMode::column) {
                ASSERT_NE(columnsOf(*right), nullptr);
            }
            settle();
            ASSERT_EQ(shownSelection(*right), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
            owner.activate(left.get());
            ASSERT_EQ(sortedModelSelection(*right), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
            owner.calls.clear();

            for (const QString &name : c.removed)
                ASSERT_TRUE(QFile::remove(tree.path(name)));
            right->reloadContents();
            EXPECT_TRUE(waitUntil([&] { return sortedModelSelection(*right) == c.left; }));
            settle();

            EXPECT_EQ(shownSelection(*right), c.left);
            EXPECT_GE(owner.count(QStringLiteral("selectionDidChange")), 1);
            EXPECT_EQ(owner.count(QStringLiteral("didBecomeActive")), 0);
            EXPECT_EQ(owner.active, left.get());

            for (const QString &name : c.removed)
                tree.file(name, "a newer file");
            reloadAndWait(*right);
            settle();
            EXPECT_EQ(shownSelection(*right), c.left);
            EXPECT_EQ(sortedModelSelection(*right), c.left);
            owner.panes.clear();
        }
    }
}

} // namespace
