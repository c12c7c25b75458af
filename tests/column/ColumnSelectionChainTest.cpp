#include "ColumnViewFixture.h"

#include "views/FileViewControllerDelegate.h"

#include "support/ui/ViewEvents.h"

#include <QDir>
#include <QLayout>

namespace {

// root: A/B/C/deep.txt, A/a1.txt, A/a2.txt, Pkg.app/Inner, file.txt, link -> A
class ColumnSelectionChainTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("A/B/C/deep.txt"));
        tree.file(QStringLiteral("A/a1.txt"));
        tree.file(QStringLiteral("A/a2.txt"));
        tree.folder(QStringLiteral("Pkg.app/Inner"));
        tree.file(QStringLiteral("file.txt"));
        tree.symlink(QStringLiteral("link"), tree.path(QStringLiteral("A")));
        open();
    }

    QUrl activeDirectory() const { return model->activeDirectoryURL(); }
};

TEST_F(ColumnSelectionChainTest, ANewViewShowsThePaneFolderAsItsOnlyColumn)
{
    ASSERT_EQ(columnCount(), 1);
    EXPECT_EQ(shownNames(0), (QStringList{"A", "link", "file.txt", "Pkg.app"}));
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf({}));
    EXPECT_EQ(view->columnsStackView()->layout()->spacing(), 1);

    view->rebuildFromCurrentDirectory();
    view->rebuildFromCurrentDirectory();
    settle();
    EXPECT_EQ(columnCount(), 1);
}

TEST_F(ColumnSelectionChainTest, ChoosingAFolderOpensItsColumnAndTellsThePane)
{
    choose(0, "A");
    ASSERT_EQ(columnCount(), 2);
    EXPECT_EQ(columnFolders(), keysOf({"", "A"}));
    EXPECT_EQ(shownNames(1), (QStringList{"B", "a1.txt", "a2.txt"}));
    EXPECT_TRUE(selectedNames(1).isEmpty());
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf("A"));
    ASSERT_EQ(pane.selections.size(), 1);
    EXPECT_EQ(names(pane.selections.constFirst()), QStringList{"A"});
    EXPECT_GE(pane.count("fileViewDidBecomeActive"), 1);
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(0)), keysOf({"A"}));

    // Deeper, then a click higher up trims everything behind it.
    choose(1, "A/B");
    choose(2, "A/B/C");
    ASSERT_EQ(columnCount(), 4);
    choose(0, "file.txt");
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(view->retainedSelectedURLsByColumn().size(), 1);
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf({}));
}

TEST_F(ColumnSelectionChainTest, AClickListsTheFolderOnceAlthoughItIsReportedTwice)
{
    QAbstractItemView &table = *column(0)->tableView();
    ViewEvents::click(table, column(0)->itemModel()->index(rowOf(0, "A")));
    ASSERT_EQ(columnCount(), 2);
    ColumnTableView *opened = column(1);
    drainEvents();
    settle();
    EXPECT_EQ(column(1), opened);
    EXPECT_EQ(opened->listingGeneration(), 1u) << "one listing for the click";
}

TEST_F(ColumnSelectionChainTest, AnAliasToAFolderOpensItsTarget)
{
    choose(0, "link");
    ASSERT_EQ(columnCount(), 2);
    EXPECT_EQ(columnFolders().at(1), keyOf("A"));
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf("A"));
    EXPECT_EQ(shownNames(1), (QStringList{"B", "a1.txt", "a2.txt"}));
}

TEST_F(ColumnSelectionChainTest, SeveralItemsOrAnEmptySelectionOpenNoColumn)
{
    choose(0, "A");
    column(0)->selectRowsExclusively({rowOf(0, "A"), rowOf(0, "file.txt")});
    drainEvents();
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(view->retainedSelectedURLsByColumn().value(0).size(), 2);

    choose(0, "A");
    pane.clear();
    column(0)->selectRowsExclusively({});
    drainEvents();
    EXPECT_EQ(columnCount(), 2) << "an empty selection leaves the columns to its right";
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(0)), keysOf({"A"}));
    ASSERT_EQ(pane.selections.size(), 1);
    EXPECT_TRUE(pane.selections.constFirst().isEmpty());
}

TEST_F(ColumnSelectionChainTest, AClickBelowTheRowsClearsTheColumnAndTrimsTheChain)
{
    choose(0, "A");
    choose(1, "A/B");
    pane.clear();
    QAbstractItemView &table = *column(1)->tableView();
    ViewEvents::clickAt(table, QPoint(20, table.viewport()->height() - 5));
    drainEvents();
    EXPECT_EQ(columnCount(), 2);
    EXPECT_TRUE(selectedNames(1).isEmpty());
    EXPECT_TRUE(view->retainedSelectedURLsByColumn().value(1).isEmpty());
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf("A"));
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_TRUE(pane.selections.constLast().isEmpty());
}

TEST_F(ColumnSelectionChainTest, RestorePathOpensTheLevelsDownToTheTarget)
{
    tree.folder(QStringLiteral("A/Gone/Below"));
    struct Case
    {
        const char *name;
        QString target;
        QStringList columns;   // folders listed, from the root
        QStringList selection; // the selected URL chain
        QString active;
    };
    const Case cases[] = {
        {"the root", "", {""}, {}, ""},
        {"two levels", "A/B", {"", "A", "A/B"}, {"A", "A/B"}, "A/B"},
        {"a file stops at its folder", "A/a1.txt", {"", "A"}, {"A"}, "A"},
        {"a package stops above it", "Pkg.app/Inner", {""}, {}, ""},
        {"a deleted level ends the walk", "A/Gone/Below", {"", "A"}, {"A"}, "A"},
    };
    for (const Case &c : cases) {
        view->rebuildFromCurrentDirectory();
        settle();
        if (QString(c.name).startsWith("a deleted"))
            QDir(tree.path("A/Gone")).removeRecursively();
        pane.clear();
        view->restorePath(urlOf(c.target));
        settle();
        EXPECT_EQ(columnFolders(), keysOf(c.columns)) << c.name;
        EXPECT_EQ(keys(view->selectedURLChain()), keysOf(c.selection)) << c.name;
        EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf(c.active)) << c.name;
        EXPECT_TRUE(pane.calls.isEmpty()) << c.name << ": " << pane.calls.join(",").toStdString();
    }
}

TEST_F(ColumnSelectionChainTest, RestorePathOutsideTheRootChangesNothing)
{
    choose(0, "A");
    const QList<QByteArray> before = columnFolders();
    view->restorePath(QUrl::fromLocalFile(QDir::tempPath()));
    view->restorePath(QUrl::fromLocalFile(tree.root() + "-sibling/x"));
    settle();
    EXPECT_EQ(columnFolders(), before);
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf("A"));
}

TEST_F(ColumnSelectionChainTest, RestorePathOfAChainAlreadyShownKeepsTheDeeperColumns)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/C");
    choose(3, "A/B/C/deep.txt");
    ColumnTableView *deepest = column(3);
    const QUrl active = activeDirectory();
    view->restorePath(urlOf("A/B"));
    settle();
    EXPECT_EQ(columnCount(), 4);
    EXPECT_EQ(column(3), deepest);
    EXPECT_EQ(selectedNames(3), QStringList{"deep.txt"});
    EXPECT_EQ(activeDirectory(), active);
}

TEST_F(ColumnSelectionChainTest, ANewerRestoreEndsAnOlderOne)
{
    view->restorePath(urlOf("A/B/C"));
    view->restorePath(urlOf("A"));
    settle();
    EXPECT_EQ(columnFolders(), keysOf({"", "A"}));
}

TEST_F(ColumnSelectionChainTest, RestoreSelectionChainReportsWhetherItsFirstURLWasFound)
{
    EXPECT_FALSE(view->restoreSelectionChain({}));
    EXPECT_EQ(columnCount(), 1);

    EXPECT_FALSE(view->restoreSelectionChain({urlOf("missing")}));
    EXPECT_TRUE(view->restoreSelectionChain({urlOf("A"), urlOf("A/missing")}));
    settle();
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A"}));

    view->rebuildFromCurrentDirectory();
    settle();
    pane.clear();
    EXPECT_TRUE(view->restoreSelectionChain({urlOf("A"), urlOf("A/B"), urlOf("A/B/C"), urlOf("A/B/C/deep.txt")}));
    settle();
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A", "A/B", "A/B/C", "A/B/C/deep.txt"}));
    EXPECT_EQ(columnCount(), 4) << "a file ends the chain";
    EXPECT_TRUE(pane.calls.isEmpty()) << pane.calls.join(",").toStdString();

    // Already shown: nothing changes.
    ColumnTableView *last = column(3);
    EXPECT_TRUE(view->restoreSelectionChain({urlOf("A"), urlOf("A/B")}));
    settle();
    EXPECT_EQ(column(3), last);
}

TEST_F(ColumnSelectionChainTest, TheReadOperations)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/C");
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A", "A/B", "A/B/C"}));
    auto deepest = view->deepestSelection();
    ASSERT_TRUE(deepest);
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->selectedURL), keyOf("A/B/C"));
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->activeDirectory), keyOf("A/B/C"));

    // A gap in column 1 ends the live chain even with a selection further right.
    column(1)->selectRowsExclusively({});
    drainEvents();
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A"}));
    deepest = view->deepestSelection();
    ASSERT_TRUE(deepest);
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->selectedURL), keyOf("A/B/C"));

    // Cleared everywhere: the retained selections speak.
    column(2)->selectRowsExclusively({});
    column(0)->selectRowsExclusively({});
    drainEvents();
    EXPECT_TRUE(view->selectedURLChain().isEmpty());
    EXPECT_FALSE(view->deepestSelection());
    EXPECT_EQ(keys(view->effectiveSelectionChain()), keysOf({"A", "A/B", "A/B/C"}));
    const auto current = view->currentFolderURL();
    EXPECT_EQ(ColumnTableView::keyOf(*current.selectedURL), keyOf("A/B/C"));
    EXPECT_EQ(ColumnTableView::keyOf(*current.activeDirectory), keyOf("A/B/C")) << "a folder is where attention is";

    // A file: its column's folder.
    choose(0, "A");
    choose(1, "A/a1.txt");
    deepest = view->deepestSelection();
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->selectedURL), keyOf("A/a1.txt"));
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->activeDirectory), keyOf("A"));

    // Two folders: the first and the column's folder.
    choose(0, "A");
    column(1)->selectRowsExclusively({rowOf(1, "A/B"), rowOf(1, "A/a2.txt")});
    drainEvents();
    deepest = view->deepestSelection();
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->selectedURL), keyOf("A/B"));
    EXPECT_EQ(ColumnTableView::keyOf(*deepest->activeDirectory), keyOf("A"));
}

TEST_F(ColumnSelectionChainTest, CurrentFolderWithoutAnySelection)
{
    const auto current = view->currentFolderURL();
    EXPECT_FALSE(current.selectedURL);
    EXPECT_EQ(ColumnTableView::keyOf(*current.activeDirectory), keyOf({}));
}

TEST_F(ColumnSelectionChainTest, OpenSelectedFolderInNextColumnOpensOnlyOneFolder)
{
    choose(0, "file.txt");
    const FileItemList items = column(0)->items();
    FileItemList twoItems{items.at(rowOf(0, "A")), items.at(rowOf(0, "file.txt"))};
    view->openSelectedFolderInNextColumn(twoItems, column(0));
    view->openSelectedFolderInNextColumn({items.at(rowOf(0, "file.txt"))}, column(0));
    EXPECT_EQ(columnCount(), 1);
    view->openSelectedFolderInNextColumn({items.at(rowOf(0, "link"))}, column(0));
    settle();
    EXPECT_EQ(columnFolders(), keysOf({"", "A"}));
    EXPECT_EQ(ColumnTableView::keyOf(activeDirectory()), keyOf("A"));
}

TEST_F(ColumnSelectionChainTest, TrimmingAndRetainedSelections)
{
    choose(0, "A");
    choose(1, "A/B");
    view->trimColumnsAfter(5);
    EXPECT_EQ(columnCount(), 3);
    view->trimColumnsAfter(0);
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(view->columnURLs().size(), 1);
    EXPECT_LE(view->retainedSelectedURLsByColumn().size(), 1);
    view->setRetainedSelection({urlOf("x")}, 3);
    ASSERT_EQ(view->retainedSelectedURLsByColumn().size(), 4);
    EXPECT_TRUE(view->retainedSelectedURLsByColumn()[1].isEmpty());
    EXPECT_TRUE(view->retainedSelectedURLsByColumn()[2].isEmpty());
    ColumnTableView *added = view->appendColumn({}, urlOf("A"));
    EXPECT_EQ(added->columnIndex(), 1);
    EXPECT_EQ(added->currentWidth(), ColumnTableView::kDefaultWidth);
    EXPECT_EQ(view->retainedSelectedURLsByColumn().size(), 4);
}

TEST_F(ColumnSelectionChainTest, AStaleListingIsDropped)
{
    choose(0, "A");
    ColumnTableView *listing = column(1);
    // A second listing of the same column makes any result of the first one stale.
    view->reloadColumns();
    view->reloadColumns();
    settle();
    EXPECT_EQ(column(1), listing);
    EXPECT_EQ(shownNames(1), (QStringList{"B", "a1.txt", "a2.txt"}));
    // A column trimmed while its folder is read never gets it.
    view->reloadColumns();
    view->trimColumnsAfter(0);
    settle();
    EXPECT_EQ(columnCount(), 1);
}

} // namespace
