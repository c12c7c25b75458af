// The column state a pane tab keeps in memory: taken from the live columns and given back without
// listing a folder.
#include "ColumnViewFixture.h"

#include "column/ColumnPreviewView.h"
#include "column/HorizontalScrollView.h"

#include <QScrollBar>

namespace {

using Snapshot = ColumnViewController::RuntimeColumnSnapshot;

class ColumnRuntimeSnapshotTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("A/B/C/deep.txt"), "d");
        tree.file(QStringLiteral("A/B/other.txt"), "o");
        tree.file(QStringLiteral("A/top.txt"), "t");
        tree.file(QStringLiteral("Z/z.txt"), "z");
    }
};

TEST_F(ColumnRuntimeSnapshotTest, ARoundTripBringsBackColumnsRowsAndSelectionsWithoutListing)
{
    open();
    choose(0, QStringLiteral("A"));
    choose(1, QStringLiteral("A/B"));
    choose(2, QStringLiteral("A/B/other.txt"));
    const std::optional<Snapshot> snapshot = view->captureRuntimeSnapshot();
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(snapshot->columnURLs.size(), 3);
    EXPECT_EQ(ColumnTableView::keyOf(snapshot->rootDirectoryURL), keyOf(QString()));
    EXPECT_EQ(keys(snapshot->selectionChainURLs()), keysOf({"A", "A/B", "A/B/other.txt"}));

    // The disk changes and the view moves elsewhere; the restore shows the rows as they were.
    tree.file(QStringLiteral("A/B/later.txt"), "l");
    view->rebuildFromCurrentDirectory();
    settle();
    choose(0, QStringLiteral("Z"));
    model->replaceSelection(column(0)->selectedItems());
    pane.clear();
    pane.active = false;
    ASSERT_TRUE(view->restoreRuntimeSnapshot(*snapshot));
    EXPECT_EQ(columnFolders(), keysOf({QString(), "A", "A/B"}));
    drainEvents();
    EXPECT_EQ(selectedNames(0), QStringList{"A"});
    EXPECT_EQ(selectedNames(2), QStringList{"other.txt"});
    EXPECT_EQ(rowOf(2, QStringLiteral("A/B/later.txt")), -1);
    ASSERT_NE(view->previewView(), nullptr);
    EXPECT_EQ(names(view->previewView()->currentSelectionItems()), QStringList{"other.txt"});
    EXPECT_EQ(ColumnTableView::keyOf(model->activeDirectoryURL()), keyOf(QStringLiteral("A/B")));
    // The columns' passes send no reports; the pane hears once, as the program's, of the
    // selection shown, which its model does not hold yet. It stays inactive.
    EXPECT_EQ(pane.count(QStringLiteral("fileViewSelectionDidChange")), 1);
    EXPECT_EQ(names(pane.selections.value(0)), QStringList{"other.txt"});
    EXPECT_EQ(pane.count(QStringLiteral("fileViewDidBecomeActive")), 0);
    EXPECT_FALSE(pane.active);

    // A model holding the shown selection already hears nothing.
    model->replaceSelection(pane.selections.value(0));
    pane.clear();
    ASSERT_TRUE(view->restoreRuntimeSnapshot(*snapshot));
    drainEvents();
    EXPECT_EQ(selectedNames(2), QStringList{"other.txt"});
    EXPECT_EQ(pane.count(QStringLiteral("fileViewSelectionDidChange")), 0);
}

TEST_F(ColumnRuntimeSnapshotTest, RecordsThatDoNotPairUpAreRefused)
{
    open();
    choose(0, QStringLiteral("A"));
    const QList<QByteArray> before = columnFolders();
    const QUrl root = urlOf(QString());
    const Snapshot empty(root, {}, {}, {}, {}, std::nullopt, 0);
    const Snapshot uneven(root, {root, urlOf("A"), urlOf("A/B")}, {FileItemList(), FileItemList()}, {}, {}, std::nullopt, 0);
    EXPECT_FALSE(view->restoreRuntimeSnapshot(empty));
    EXPECT_FALSE(view->restoreRuntimeSnapshot(uneven));
    EXPECT_EQ(columnFolders(), before);
    EXPECT_EQ(selectedNames(0), QStringList{"A"});
}

TEST_F(ColumnRuntimeSnapshotTest, WithoutAnActiveFolderTheLastColumnBecomesActiveAndTheOffsetIsClamped)
{
    open();
    choose(0, QStringLiteral("A"));
    choose(1, QStringLiteral("A/B"));
    std::optional<Snapshot> snapshot = view->captureRuntimeSnapshot();
    ASSERT_TRUE(snapshot);
    for (double offset : {100000.0, -50.0}) {
        Snapshot record(snapshot->rootDirectoryURL, snapshot->columnURLs, snapshot->columnItems, snapshot->selectedURLsByColumn,
                        snapshot->retainedSelectedURLsByColumn, std::nullopt, offset);
        view->resize(300, 400);
        ASSERT_TRUE(view->restoreRuntimeSnapshot(record));
        EXPECT_EQ(ColumnTableView::keyOf(model->activeDirectoryURL()), keyOf(QStringLiteral("A/B")));
        drainEvents();
        QScrollBar *bar = view->scrollView()->horizontalScrollBar();
        EXPECT_EQ(bar->value(), offset < 0 ? 0 : bar->maximum()) << offset;
    }
}

TEST_F(ColumnRuntimeSnapshotTest, CapturedSelectionsFallBackToTheRetainedOnes)
{
    open();
    EXPECT_TRUE(view->captureRuntimeSnapshot().has_value());
    choose(0, QStringLiteral("A"));
    column(0)->beginSuppressSelectionDidChange(QStringLiteral("test"));
    column(0)->selectRowsExclusively({});
    column(0)->endSuppressSelectionDidChange(QStringLiteral("test"));
    const std::optional<Snapshot> snapshot = view->captureRuntimeSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(keys(snapshot->selectedURLsByColumn.value(0).urls()), keysOf({"A"}));

    // A chain of [a], [], [c] skips the empty entry.
    const Snapshot gaps(urlOf(QString()), {}, {}, {{urlOf("A")}, {}, {urlOf("A/B/C")}}, {}, std::nullopt, 0);
    EXPECT_EQ(keys(gaps.selectionChainURLs()), keysOf({"A", "A/B/C"}));
}

TEST_F(ColumnRuntimeSnapshotTest, TheDeferredStepsOfAGoneControllerDoNothing)
{
    open();
    choose(0, QStringLiteral("A"));
    const std::optional<Snapshot> snapshot = view->captureRuntimeSnapshot();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(view->restoreRuntimeSnapshot(*snapshot));
    view.reset();
    drainEvents();
    SUCCEED();
}

} // namespace
