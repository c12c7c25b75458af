#include "ListViewFixture.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Another program's changes of files of the shown folder reach the list as rows changed in
// place: no reset and no new listing, the selection and the rows of the other files untouched.
class ListViewRefreshTest : public ListViewFixture
{
protected:
    struct ModelSignals
    {
        explicit ModelSignals(ListItemModel &model)
            : resets(&model, &QAbstractItemModel::modelReset),
              layouts(&model, &QAbstractItemModel::layoutChanged),
              changes(&model, &QAbstractItemModel::dataChanged),
              inserts(&model, &QAbstractItemModel::rowsInserted),
              removals(&model, &QAbstractItemModel::rowsRemoved)
        {
        }
        QSignalSpy resets, layouts, changes, inserts, removals;

        // The top-level rows the dataChanged signals covered.
        QSet<int> changedRows() const
        {
            QSet<int> rows;
            for (const QList<QVariant> &change : changes) {
                const auto first = change.at(0).value<QModelIndex>();
                const auto last = change.at(1).value<QModelIndex>();
                for (int row = first.row(); row <= last.row(); ++row)
                    rows.insert(row);
            }
            return rows;
        }
    };

    void append(const QString &relative, const QByteArray &bytes)
    {
        QFile file(tree.path(relative));
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void touch(const QString &relative, qint64 seconds)
    {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(tree.path(relative)).constData(), times, 0), 0);
    }

    FileItemPtr shownItem(const QString &relative) { return items().itemAt(rowOf(relative)); }

    QStringList shownNames() { return names(items().topLevelItems()); }

    void selectRows(const QStringList &relatives)
    {
        QItemSelection selection;
        for (const QString &relative : relatives) {
            const QModelIndex row = rowOf(relative);
            selection.select(row, row.siblingAtColumn(items().columnCount() - 1));
        }
        outline().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(ListViewRefreshTest, WrittenAndTouchedFilesChangeOnlyTheirRowsAndTheSelectionStays)
{
    tree.file("a", "1");
    tree.file("b", "1");
    tree.file("c", "1");
    tree.file("d", "1");
    tree.file(".hidden-log", "1");
    open();
    ASSERT_EQ(shownNames(), (QStringList{"a", "b", "c", "d"}));
    selectRows({"b", "c"});
    const FileItemPtr untouched = shownItem("a");
    const int generation = model->contentsLoadGeneration();
    pane.clear();
    ModelSignals spies(items());

    // b is written, d touched, and a hidden file the list does not show written too: its name
    // comes with the others, and it must not appear.
    append("b", "2345");
    touch("d", 1'000'000'000);
    append(".hidden-log", "x");
    ASSERT_TRUE(waitUntil([&] {
        return shownItem("b") && shownItem("b")->size() == 5 && shownItem("d")
               && shownItem("d")->modificationDate() == QDateTime::fromSecsSinceEpoch(1'000'000'000);
    }));
    drainEvents();

    EXPECT_EQ(spies.resets.count(), 0);
    EXPECT_EQ(spies.layouts.count(), 0);
    EXPECT_EQ(spies.inserts.count() + spies.removals.count(), 0);
    EXPECT_TRUE(spies.changedRows().contains(rowOf("b").row()));
    EXPECT_TRUE(spies.changedRows().contains(rowOf("d").row()));
    EXPECT_EQ(shownNames(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(shownItem("a"), untouched);
    EXPECT_EQ(selectedNames(), (QStringList{"b", "c"}));
    EXPECT_EQ(model->contentsLoadGeneration(), generation); // the folder was not listed again
    EXPECT_EQ(outline().model()->data(rowOf("b").siblingAtColumn(ListColumn::size)).toString(),
              ListItemModel::sizeText(*shownItem("b")));

    // A file written and then removed before it is read again: the listing its removal brings
    // drops its row, and the others keep theirs and the selection.
    append("a", "22");
    ASSERT_TRUE(QFile::remove(tree.path("a")));
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList{"b", "c", "d"}; }));
    drainEvents();
    EXPECT_EQ(shownNames(), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(selectedNames(), (QStringList{"b", "c"}));
}

// Sorted by size, a file that grows past the others moves: its row moves with the selection
// and the current row, as one layout change, not a reset.
TEST_F(ListViewRefreshTest, AFileWhoseSizeMovesItInTheOrderKeepsItsSelectionAndTheRowsStay)
{
    tree.file("small", "1");
    tree.file("middle", "12345");
    tree.file("large", "1234567890");
    open();
    model->applySortDescriptor(SortDescriptor{QStringLiteral("size"), true});
    ASSERT_TRUE(waitUntil([&] { return names(model->items()) == QStringList{"small", "middle", "large"}; }));
    // The view hears of the sorted items after the model holds them: that is let happen before
    // the signals are counted.
    drainEvents();
    view->reloadItems();
    ASSERT_EQ(shownNames(), (QStringList{"small", "middle", "large"}));
    selectRows({"small"});
    outline().selectionModel()->setCurrentIndex(rowOf("small"), QItemSelectionModel::NoUpdate);
    const FileItemPtr middle = shownItem("middle");
    ModelSignals spies(items());

    append("small", QByteArray(20, 'x'));
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList{"middle", "large", "small"}; }));
    drainEvents();

    EXPECT_EQ(spies.resets.count(), 0);
    EXPECT_EQ(spies.layouts.count(), 1);
    EXPECT_EQ(spies.inserts.count() + spies.removals.count(), 0);
    EXPECT_EQ(shownItem("small")->size(), 21);
    EXPECT_EQ(shownItem("middle"), middle);
    EXPECT_EQ(selectedNames(), (QStringList{"small"}));
    EXPECT_EQ(outline().selectionModel()->currentIndex().row(), rowOf("small").row());
    EXPECT_EQ(names(model->items()), (QStringList{"middle", "large", "small"}));
}

// A job empties a folder by thousands while it is shown: each new listing removes the rows that
// left in place of a rebuild, the rest keep their selection and the current row, and the pane
// hears of the smaller selection once per listing, not once per removed run.
TEST_F(ListViewRefreshTest, FilesThatLeaveOrComeAreRemovedAndInsertedInPlaceAndTheSelectionFollows)
{
    QStringList files;
    for (int i = 0; i < 60; ++i)
        files << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &name : std::as_const(files))
        tree.file(name, "1");
    tree.file("sub/inner", "1");
    open();
    selectRows(files);
    outline().selectionModel()->setCurrentIndex(rowOf("f59"), QItemSelectionModel::NoUpdate);
    pane.clear();
    QSignalSpy published(model.get(), &BrowserViewModel::itemsChanged);
    ModelSignals spies(items());

    // Every other file leaves (thirty runs of one row) and one comes.
    QStringList kept;
    for (int i = 0; i < files.size(); ++i) {
        if (i % 2 == 0)
            ASSERT_TRUE(QFile::remove(tree.path(files[i])));
        else
            kept << files[i];
    }
    tree.file("g", "1");
    reloadFromDisk();
    ASSERT_TRUE(waitUntil([&] { return names(items().topLevelItems()) == QStringList{"sub"} + kept + QStringList{"g"}; }))
        << names(items().topLevelItems()).join(QLatin1Char(' ')).toStdString();
    drainEvents();

    EXPECT_EQ(spies.resets.count(), 0);
    EXPECT_EQ(spies.layouts.count(), 0);
    EXPECT_EQ(spies.removals.count(), 30);
    EXPECT_EQ(spies.inserts.count(), 1);
    EXPECT_EQ(selectedNames(), kept);
    EXPECT_EQ(outline().selectionModel()->currentIndex().siblingAtColumn(0), rowOf("f59"));
    // One report per listing that took selected rows away, the last one with what is left.
    EXPECT_GE(pane.count("fileViewSelectionDidChange"), 1);
    EXPECT_LE(pane.count("fileViewSelectionDidChange"), published.count());
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_EQ(names(pane.selections.constLast()), kept);
}

} // namespace
