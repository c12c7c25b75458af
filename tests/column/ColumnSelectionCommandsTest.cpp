// Selections the pane puts into the columns: which column wins, what the columns and the preview
// become, and the steps that follow on the next turn.
#include "ColumnViewFixture.h"

#include "column/ColumnPreviewView.h"

#include <QApplication>

namespace {

class ColumnSelectionCommandsTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("P/f1.txt"), "1");
        tree.file(QStringLiteral("P/f2.txt"), "2");
        tree.file(QStringLiteral("P/Q/R/g1.txt"), "a");
        tree.file(QStringLiteral("P/Q/R/g2.txt"), "b");
        tree.file(QStringLiteral("P/Q/R/g3.txt"), "c");
        tree.folder(QStringLiteral("P/Q/R/Deep"));
    }

    // Columns: the root, P, Q, R.
    void openChain()
    {
        view->rebuildFromCurrentDirectory();
        settle();
        choose(0, QStringLiteral("P"));
        choose(1, QStringLiteral("P/Q"));
        choose(2, QStringLiteral("P/Q/R"));
        ASSERT_EQ(columnCount(), 4);
        pane.clear();
    }

    QList<QUrl> urls(const QStringList &relatives, bool trailingSlash = false) const
    {
        QList<QUrl> result;
        for (const QString &relative : relatives)
            result << (trailingSlash ? QUrl::fromLocalFile(tree.path(relative) + QLatin1Char('/')) : urlOf(relative));
        return result;
    }

    QStringList previewNames() const
    {
        return view->previewView() ? names(view->previewView()->currentSelectionItems()) : QStringList();
    }
};

TEST_F(ColumnSelectionCommandsTest, TheColumnHoldingMostOfTheURLsWinsAndTheLeftmostOnATie)
{
    struct Case
    {
        const char *name;
        QList<QUrl> wanted;
        int column;
        QStringList selected;
        int columnsAfter;
    };
    open();
    const QList<Case> cases{
        {"two against three", urls({"P/f1.txt", "P/f2.txt", "P/Q/R/g1.txt", "P/Q/R/g2.txt", "P/Q/R/g3.txt"}), 3,
         {"g1.txt", "g2.txt", "g3.txt"}, 4},
        {"two against two", urls({"P/Q/R/g1.txt", "P/f1.txt", "P/Q/R/g2.txt", "P/f2.txt"}), 1, {"f1.txt", "f2.txt"}, 2},
        {"trailing slash", urls({"P/Q/R/g2.txt"}, true), 3, {"g2.txt"}, 4},
        {"one path twice", QList<QUrl>{urlOf("P/f1.txt"), QUrl::fromLocalFile(tree.path("P/./f1.txt"))}, 1,
         {"f1.txt"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openChain();
        view->selectItems(c.wanted, false, false);
        EXPECT_EQ(selectedNames(c.column), c.selected);
        EXPECT_EQ(columnCount(), c.columnsAfter);
        ASSERT_FALSE(pane.selections.isEmpty());
        EXPECT_EQ(names(pane.selections.constLast()), c.selected);
        EXPECT_EQ(previewNames(), c.selected);
        EXPECT_EQ(view->retainedSelectedURLsByColumn().value(c.column).size(), c.selected.size());
        drainEvents();
    }
}

TEST_F(ColumnSelectionCommandsTest, NothingShownChangesNothingAndTellsNobody)
{
    open();
    openChain();
    view->selectItems({}, true, false);
    view->selectItems(urls({"elsewhere.txt"}), true, false);
    EXPECT_EQ(columnCount(), 4);
    EXPECT_TRUE(pane.selections.isEmpty());
    EXPECT_FALSE(view->isSelectingWithoutNavigation());
}

TEST_F(ColumnSelectionCommandsTest, OneFolderOpensItsColumnAndDropsThePreview)
{
    open();
    openChain();
    view->selectItems(urls({"P/Q/R/g1.txt"}), false, false);
    ASSERT_NE(view->previewView(), nullptr);
    view->selectItems(urls({"P/Q/R/Deep"}), false, false);
    settle();
    EXPECT_EQ(view->previewView(), nullptr);
    ASSERT_EQ(columnCount(), 5);
    EXPECT_EQ(ColumnTableView::keyOf(*column(4)->directoryURL()), keyOf("P/Q/R/Deep"));
    EXPECT_EQ(ColumnTableView::keyOf(model->activeDirectoryURL()), keyOf("P/Q/R/Deep"));
}

TEST_F(ColumnSelectionCommandsTest, SyncFollowsTheSelectionTheDeepestColumnHasWhenTheStepRuns)
{
    open();
    openChain();
    view->selectItemsAndSyncColumns(urls({"P/Q/R/g1.txt", "P/Q/R/g2.txt"}), false, true);
    EXPECT_EQ(previewNames(), (QStringList{"g1.txt", "g2.txt"}));
    // Before the next turn the column comes to hold only one of them.
    column(3)->beginSuppressSelectionDidChange(QStringLiteral("test"));
    column(3)->selectRowsExclusively({rowOf(3, QStringLiteral("P/Q/R/g2.txt"))});
    column(3)->endSuppressSelectionDidChange(QStringLiteral("test"));
    oneTurn();
    EXPECT_EQ(previewNames(), QStringList{"g2.txt"});
}

TEST_F(ColumnSelectionCommandsTest, TrimmingShowsTheFileWhereverItIs)
{
    open();
    openChain();
    view->selectItemAndTrimColumns(urlOf("P/f2.txt"), false, true);
    drainEvents();
    EXPECT_EQ(columnCount(), 2);
    EXPECT_EQ(selectedNames(1), QStringList{"f2.txt"});
    EXPECT_EQ(previewNames(), QStringList{"f2.txt"});
}

TEST_F(ColumnSelectionCommandsTest, DeferredStepsOfAGoneControllerDoNothing)
{
    open();
    openChain();
    view->selectItemsAndSyncColumns(urls({"P/Q/R/g1.txt"}), false, true);
    view->selectItemAndTrimColumns(urlOf("P/f1.txt"), false, true);
    view.reset();
    drainEvents(); // nothing runs against the gone controller
    SUCCEED();
}

TEST_F(ColumnSelectionCommandsTest, SelectAllTakesTheLastColumnWhenNoneIsFocused)
{
    open();
    openChain();
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    view->selectAllInFocusedColumn();
    EXPECT_EQ(selectedNames(3), (QStringList{"Deep", "g1.txt", "g2.txt", "g3.txt"}));
    EXPECT_EQ(columnCount(), 4); // no trimming
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_EQ(pane.selections.constLast().size(), 4);

    // An empty column: its selection and memory are emptied and the pane hears of none.
    view->selectItems(urls({"P/Q/R/Deep"}), false, false);
    settle();
    ASSERT_EQ(columnCount(), 5);
    view->selectAllInFocusedColumn();
    EXPECT_TRUE(selectedNames(4).isEmpty());
    EXPECT_TRUE(view->retainedSelectedURLsByColumn().value(4).isEmpty());
    EXPECT_TRUE(pane.selections.constLast().isEmpty());
}

} // namespace
