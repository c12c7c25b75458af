// The deeper columns follow what another program changes in their folders, through their own
// watchers, while the pane's model watches only the first column's folder.
#include "ColumnViewFixture.h"

#include "column/ColumnFolderWatchers.h"
#include "platform/DirectoryEventSource.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// root: A/B/b1.txt, A/keep.txt, A/gone.txt, A/other.txt
class ColumnFollowsOutsideChangesTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("A/B/b1.txt"));
        tree.file(QStringLiteral("A/keep.txt"), "kept\n");
        tree.file(QStringLiteral("A/gone.txt"));
        tree.file(QStringLiteral("A/other.txt"), "other\n");
        open();
        // Changes are heard as in a pane: the fixture's own hold on them is lifted.
        model->setDirectoryWatcherReloadSuspendCount(0);
    }

    FileItemPtr shownItem(int columnIndex, const QString &relative) const
    {
        const int row = rowOf(columnIndex, relative);
        return row < 0 ? nullptr : column(columnIndex)->itemModel()->items().at(row);
    }

    QList<QByteArray> watched() const { return keys(view->folderWatchers().watchedFolders()); }
};

TEST_F(ColumnFollowsOutsideChangesTest, EntriesMadeAndRemovedThereShowAndTheSelectionStays)
{
    choose(0, "A");
    choose(1, "A/keep.txt");
    ASSERT_EQ(shownNames(1), (QStringList{"B", "gone.txt", "keep.txt", "other.txt"}));

    tree.file(QStringLiteral("A/new.txt"));
    ASSERT_TRUE(QFile::remove(tree.path(QStringLiteral("A/gone.txt"))));
    ASSERT_TRUE(waitUntil([&] { return shownNames(1) == QStringList{"B", "keep.txt", "new.txt", "other.txt"}; }))
        << shownNames(1).join(QLatin1Char(' ')).toStdString();
    settle();
    EXPECT_EQ(selectedNames(1), QStringList{"keep.txt"});
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(1)), keysOf({"A/keep.txt"}));
    EXPECT_EQ(columnFolders(), keysOf({"", "A"}));
}

TEST_F(ColumnFollowsOutsideChangesTest, AFileRewrittenThereChangesOnlyItsOwnRowInPlace)
{
    choose(0, "A");
    choose(1, "A/keep.txt");
    const FileItemPtr other = shownItem(1, "A/other.txt");
    const int passes = column(1)->reloadPassCount();
    // Appended to, then saved by an editor under a hidden name and renamed over the old one.
    {
        QFile file(tree.path(QStringLiteral("A/keep.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(file.write("appended\n"), 9);
    }
    ASSERT_TRUE(waitUntil([&] { return shownItem(1, "A/keep.txt")->size() == 14; }));
    tree.file(QStringLiteral("A/.keep.txt.new"), "saved by an editor, longer\n");
    ASSERT_EQ(::rename(QFile::encodeName(tree.path(QStringLiteral("A/.keep.txt.new"))).constData(),
                       QFile::encodeName(tree.path(QStringLiteral("A/keep.txt"))).constData()),
              0);
    ASSERT_TRUE(waitUntil([&] { return shownItem(1, "A/keep.txt")->size() == 27; }));
    settle();
    EXPECT_EQ(column(1)->reloadPassCount(), passes) << "the rows changed in place, without a reload";
    EXPECT_EQ(shownItem(1, "A/other.txt"), other) << "an entry no one changed keeps its item";
    EXPECT_EQ(view->columnData().at(1), column(1)->items());
    EXPECT_EQ(selectedNames(1), QStringList{"keep.txt"});
    // The pane hears of the entry read anew, for what shows it apart from the rows.
    EXPECT_TRUE(names(pane.itemsReadAgain).contains("keep.txt"));
    EXPECT_FALSE(names(pane.itemsReadAgain).contains("other.txt"));
}

// A folder of the chain that another program removes and makes again (a checkout of another branch
// and back) is listed in its column again, and followed from then on: its watch had gone with the
// removed folder, so the column stayed empty for good, and the status bar, which counts again on
// each read the pane hears of, kept its count.
TEST_F(ColumnFollowsOutsideChangesTest, AFolderRemovedAndMadeAgainIsListedAndFollowedAgain)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/b1.txt");
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("A/B"))).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return rowOf(1, "A/B") < 0; }));
    settle();

    const QStringList made = {"c1.txt", "c2.txt", "c3.txt"};
    for (const QString &name : made)
        tree.file(QStringLiteral("A/B/") + name);
    ASSERT_TRUE(waitUntil([&] { return rowOf(1, "A/B") >= 0; }));
    EXPECT_TRUE(waitUntil([&] { return columnCount() == 3 && shownNames(2) == made; }))
        << columnCount() << ": " << (columnCount() == 3 ? shownNames(2).join(' ').toStdString() : std::string());
    settle();
    EXPECT_TRUE(names(pane.itemsReadAgain).contains("c3.txt")) << "the pane hears of the folder's entries";

    tree.file(QStringLiteral("A/B/c4.txt"));
    EXPECT_TRUE(waitUntil([&] { return columnCount() == 3 && shownNames(2).contains("c4.txt"); }))
        << "a file made there later shows";
}

// Entries that come while the reload a read started is on its way are in the rows that reload
// shows, and the next read finds nothing changed there: the pane hears of those rows as of a read,
// so that the status bar, which counts again on each read the pane hears of, counts them (it read
// 990 of 1,001 after a checkout brought the files back).
TEST_F(ColumnFollowsOutsideChangesTest, ThePaneHearsOfTheRowsAReloadForComingEntriesShows)
{
    choose(0, "A");
    choose(1, "A/B");
    QList<int> rowsWhenHeard;
    pane.onItemsReadAgain = [&](const FileItemList &items) {
        if (!items.isEmpty() && QFileInfo(QFile::decodeName(items.constFirst()->path())).dir().dirName() == "B")
            rowsWhenHeard << int(column(2)->items().size());
    };
    constexpr int kMade = 40;
    for (int i = 0; i < kMade; ++i)
        tree.file(QStringLiteral("A/B/n%1.txt").arg(i));
    ASSERT_TRUE(waitUntil([&] { return columnCount() == 3 && column(2)->itemModel()->rowCount() == kMade + 1; }));
    settle();
    ASSERT_FALSE(rowsWhenHeard.isEmpty());
    EXPECT_EQ(rowsWhenHeard.constLast(), kMade + 1) << "the pane last heard of a read with "
                                                    << rowsWhenHeard.constLast() << " rows listed";
}

// The same, with the folder made again before the column before it is read again (a checkout of
// another branch and back at once): the folder listed there is born anew, and followed as such.
TEST_F(ColumnFollowsOutsideChangesTest, AFolderMadeAgainAtOnceIsFollowedAgain)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/b1.txt");
    const auto birth = [&] { return QFileInfo(tree.path(QStringLiteral("A/B"))).birthTime(); };
    if (!birth().isValid())
        GTEST_SKIP() << "the file system here keeps no birth times";
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("A/B"))).removeRecursively());
    tree.file(QStringLiteral("A/B/c1.txt"));
    EXPECT_TRUE(waitUntil([&] { return columnCount() == 3 && shownNames(2) == QStringList{"c1.txt"}; }))
        << columnCount() << ": " << (columnCount() == 3 ? shownNames(2).join(' ').toStdString() : std::string());
    settle();

    tree.file(QStringLiteral("A/B/c2.txt"));
    EXPECT_TRUE(waitUntil([&] { return columnCount() == 3 && shownNames(2).contains("c2.txt"); }))
        << "a file made there later shows";
}

TEST_F(ColumnFollowsOutsideChangesTest, AFolderIsWatchedWhileAColumnListsIt)
{
    const int before = DirectoryEventSource::shared().kernelWatchCount();
    choose(0, "A");
    choose(1, "A/B");
    EXPECT_EQ(watched(), keysOf({"A", "A/B"}));
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), before + 2);

    choose(1, "A/other.txt"); // closes the column of B
    EXPECT_EQ(watched(), keysOf({"A"}));
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), before + 1);

    view.reset();
    EXPECT_EQ(DirectoryEventSource::shared().kernelWatchCount(), before);
}

} // namespace
