#include "ColumnViewFixture.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>

namespace {

// root: A/B/b1.txt, A/a1.txt, A/a2.txt, root.txt
class ColumnReloadsTest : public ColumnViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("A/B/b1.txt"));
        tree.file(QStringLiteral("A/a1.txt"));
        tree.file(QStringLiteral("A/a2.txt"));
        tree.file(QStringLiteral("root.txt"));
        open();
    }

    // Listings started for each column so far.
    QList<quint64> listings() const
    {
        QList<quint64> result;
        for (const ColumnTableView *column : view->columnViews())
            result << column->listingGeneration();
        return result;
    }

    FileOperationInfoPtr startOperation(bool archive)
    {
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), archive, Progress::create(1, Progress::Unit::Items),
            {QUrl::fromLocalFile(QStringLiteral("/src/x"))}, {QStringLiteral("x")}, QStringLiteral("dest"),
            time.now(), std::nullopt, std::nullopt});
        tracker->registerOperation(info);
        return info;
    }
};

TEST_F(ColumnReloadsTest, AReloadReadsTheColumnsAgainAndKeepsEachSelection)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/b1.txt");
    tree.file(QStringLiteral("A/new.txt"));
    tree.file(QStringLiteral("A/B/b0.txt"));
    view->reloadColumns();
    settle();
    EXPECT_EQ(shownNames(1), (QStringList{"B", "a1.txt", "a2.txt", "new.txt"}));
    EXPECT_EQ(shownNames(2), (QStringList{"b0.txt", "b1.txt"}));
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A", "A/B", "A/B/b1.txt"}));
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(2)), keysOf({"A/B/b1.txt"}));
    EXPECT_TRUE(pane.selections.isEmpty() || pane.calls.count("fileViewSelectionDidChange") == 3);
}

TEST_F(ColumnReloadsTest, WhatEachColumnKeeps)
{
    choose(0, "A");
    choose(1, "A/B");
    // Column 0 without a live or retained selection keeps the row leading to column 1; column 1
    // cleared by the user keeps what it remembers.
    view->setRetainedSelection({}, 0);
    column(0)->selectRowsExclusively({});
    column(1)->selectRowsExclusively({});
    drainEvents();
    view->setRetainedSelection({}, 0);
    pane.clear();
    view->reloadColumns();
    settle();
    // Unchanged rows keep the table as it is; what is kept becomes the retained selection.
    EXPECT_TRUE(selectedNames(0).isEmpty());
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(0)), keysOf({"A"}));
    EXPECT_EQ(keys(view->retainedSelectedURLsByColumn().value(1)), keysOf({"A/B"}));
    // Changed rows: the kept selection is selected again.
    tree.file(QStringLiteral("A/0.txt"));
    view->reloadColumns();
    settle();
    EXPECT_EQ(selectedNames(1), QStringList{"B"});
    EXPECT_EQ(columnCount(), 3) << "a reload never changes the chain";
    EXPECT_TRUE(pane.calls.isEmpty()) << pane.calls.join(",").toStdString();

    // A selected folder deleted elsewhere: its column stays, empty; nothing is retained.
    QDir(tree.path("A/B")).removeRecursively();
    view->reloadColumns();
    settle();
    EXPECT_EQ(columnCount(), 3);
    EXPECT_TRUE(shownNames(2).isEmpty());
    EXPECT_TRUE(view->retainedSelectedURLsByColumn().value(1).isEmpty());
}

TEST_F(ColumnReloadsTest, TheFolderFilterReadsOnlyTheNamedColumns)
{
    choose(0, "A");
    choose(1, "A/B");
    const QList<quint64> before = listings();
    view->reloadColumns(true, QList<QUrl>{urlOf("A/B")});
    settle();
    EXPECT_EQ(listings(), (QList<quint64>{before[0], before[1], before[2] + 1}));
    view->reloadColumns(true, QList<QUrl>{urlOf("elsewhere")});
    settle();
    EXPECT_EQ(listings(), (QList<quint64>{before[0], before[1], before[2] + 1}));
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A", "A/B"}));
}

TEST_F(ColumnReloadsTest, ColumnZeroComesFromTheModelUnlessTheRootIsReadAgain)
{
    tree.file(QStringLiteral("late.txt"));
    view->reloadColumns(false);
    settle();
    EXPECT_FALSE(shownNames(0).contains("late.txt"));
    view->reloadColumns(true);
    settle();
    EXPECT_EQ(shownNames(0), (QStringList{"A", "late.txt", "root.txt"}));
}

TEST_F(ColumnReloadsTest, AReloadDuringANameEditWaitsAndKeepsTheRootRead)
{
    choose(0, "A");
    tree.file(QStringLiteral("late.txt"));
    tree.file(QStringLiteral("A/late.txt"));
    const FileItemPtr edited = column(1)->items().at(0);
    column(1)->columnCellViewDidBeginEditing(edited);
    view->reloadColumns(true);
    view->reloadColumns(false, QList<QUrl>{urlOf("A")});
    settle();
    EXPECT_TRUE(view->hasDeferredReloadWhileRenaming());
    EXPECT_FALSE(shownNames(0).contains("late.txt"));
    EXPECT_FALSE(shownNames(1).contains("late.txt"));

    column(1)->columnCellViewDidEndEditing(edited);
    drainEvents();
    settle();
    EXPECT_FALSE(view->hasDeferredReloadWhileRenaming());
    EXPECT_TRUE(shownNames(0).contains("late.txt")) << "the root was read from disk";
    EXPECT_TRUE(shownNames(1).contains("late.txt")) << "every column, the filter is not kept";
}

// A search typed while the chain is deep: its results show in column 0, scrolled into sight, with
// no column or preview left of the place it began. The same search published again (a folder
// changed) keeps what was opened from its results; a new query shows its own.
TEST_F(ColumnReloadsTest, ASearchShowsItsResultsInTheFirstColumnInSight)
{
    tree.file(QStringLiteral("A/B/C/c1.txt"));
    view->resize(360, 300);
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/C");
    choose(3, "A/B/C/c1.txt");
    ASSERT_EQ(columnCount(), 4);
    const QScrollBar *strip = view->scrollView()->horizontalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return strip->value() > 0; }));

    const auto publish = [&](const QString &query, const QStringList &results) {
        model->updateSearchQuery(query);
        FileItemList items;
        for (const QString &result : results)
            items.append(FileItem::make(urlOf(result)));
        model->setItems(items);
        view->reloadColumns(); // as the pane does when its model publishes
        settle();
    };
    publish("1", {"A/B/b1.txt", "A/B/C/c1.txt"});
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(shownNames(0), (QStringList{"b1.txt", "c1.txt"}));
    EXPECT_EQ(view->previewView(), nullptr);
    EXPECT_EQ(strip->value(), 0);

    publish("a", {"A", "A/a1.txt"});
    choose(0, "A");
    ASSERT_EQ(columnCount(), 2);
    publish("a", {"A", "A/a1.txt"});
    EXPECT_EQ(columnCount(), 2) << "the same search published again";
    EXPECT_EQ(keys(view->selectedURLChain()), keysOf({"A"}));
    publish("a1", {"A/a1.txt"});
    EXPECT_EQ(columnCount(), 1);
    EXPECT_EQ(shownNames(0), QStringList{"a1.txt"});
}

TEST_F(ColumnReloadsTest, DirectoryChangedReloadsOnlyForNoObjectOrThisModel)
{
    choose(0, "A");
    struct Case
    {
        const char *name;
        QVariant object;
        bool reloads;
    };
    BrowserViewModel other(QUrl::fromLocalFile(tree.root()));
    const Case cases[] = {
        {"no object", QVariant(), true},
        {"this pane's model", QVariant::fromValue<QObject *>(model.get()), true},
        {"another model", QVariant::fromValue<QObject *>(&other), false},
        {"a folder URL", QVariant(urlOf("A")), false},
    };
    for (const Case &c : cases) {
        const quint64 before = column(1)->listingGeneration();
        NotificationCenter::shared().post(AppNotification::directoryChanged, c.object);
        settle();
        EXPECT_EQ(column(1)->listingGeneration() > before, c.reloads) << c.name;
    }
}

TEST_F(ColumnReloadsTest, ActivationsWithinTheThrottleGiveOneReloadAfterTheDelay)
{
    choose(0, "A");
    const quint64 before = column(1)->listingGeneration();
    view->handleAppDidBecomeActive();
    time.advance(100);
    view->handleAppDidBecomeActive();
    time.advance(99);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before);
    time.advance(1);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before + 1) << "0.2 s after the first";
    time.advance(1000);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before + 1) << "the second was dropped";

    view->handleAppDidBecomeActive();
    time.advance(199);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before + 1);
    time.advance(1);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before + 2);
}

TEST_F(ColumnReloadsTest, AnInactivePaneWaitsUntilItBecomesActive)
{
    choose(0, "A");
    const quint64 before = column(1)->listingGeneration();
    pane.active = false;
    view->handleAppDidBecomeActive();
    time.advance(1000);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before);
    EXPECT_TRUE(view->hasDeferredAppActiveReload());
    NotificationCenter::shared().post(AppNotification::activePaneURLChanged);
    time.advance(1000);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before) << "still inactive";
    pane.active = true;
    NotificationCenter::shared().post(AppNotification::activePaneURLChanged);
    time.advance(200);
    settle();
    EXPECT_EQ(column(1)->listingGeneration(), before + 1);
    EXPECT_FALSE(view->hasDeferredAppActiveReload());
}

TEST_F(ColumnReloadsTest, TransfersReloadAtOnceThenAtMostOnceASecond)
{
    choose(0, "A");
    choose(1, "A/B");
    const FileOperationInfoPtr copy = startOperation(false);
    const QString destination = tree.path("A/B/copy.txt");
    const quint64 before = column(2)->listingGeneration();
    // Registering posts the transfer report: the destination's folder is read at once.
    tracker->registerDestination(QFile::encodeName(destination + ".part"), copy->id, 10, false, QFile::encodeName(destination));
    settle();
    EXPECT_EQ(column(2)->listingGeneration(), before + 1);
    EXPECT_EQ(column(1)->listingGeneration(), 1u) << "only the destination's folder";
    ASSERT_TRUE(shownNames(2).contains("copy.txt")) << shownNames(2).join(",").toStdString();
    EXPECT_TRUE(column(2)->items().at(shownNames(2).indexOf("copy.txt"))->isInProgress());

    view->handleTransferStateChanged();
    settle();
    EXPECT_EQ(column(2)->listingGeneration(), before + 2) << "the first periodic report passes";
    time.advance(1000);
    view->handleTransferStateChanged();
    settle();
    EXPECT_EQ(column(2)->listingGeneration(), before + 2) << "1.0 s is not more than 1.0 s";
    time.advance(1);
    view->handleTransferStateChanged();
    settle();
    EXPECT_EQ(column(2)->listingGeneration(), before + 3);

    tracker->unregisterDestination(QFile::encodeName(destination + ".part"));
    settle();
    EXPECT_EQ(column(2)->listingGeneration(), before + 4) << "the destination went";
}

TEST_F(ColumnReloadsTest, ArchivesAloneCauseNoPeriodicReloads)
{
    choose(0, "A");
    const FileOperationInfoPtr zip = startOperation(true);
    tracker->registerDestination(QFile::encodeName(tree.path("A/x.zip")), zip->id, 10, false, std::nullopt);
    settle();
    const quint64 before = column(1)->listingGeneration();
    for (int i = 0; i < 3; ++i) {
        time.advance(1500);
        view->handleTransferStateChanged();
        settle();
    }
    EXPECT_EQ(column(1)->listingGeneration(), before);
}

TEST_F(ColumnReloadsTest, PerformAfterColumnsSettleWaitsForListingsInFlight)
{
    choose(0, "A");
    int runs = 0;
    view->reloadColumns(true);
    view->performAfterColumnsSettle([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(column(1)->isListing());
    ASSERT_TRUE(waitUntil([&] { return runs == 1; }));
    EXPECT_FALSE(column(0)->isListing());
    EXPECT_FALSE(column(1)->isListing());
    EXPECT_FALSE(column(1)->hasPendingTableReload());
    drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(ColumnReloadsTest, ACompletionWaitingForAColumnThatGoesStillRuns)
{
    choose(0, "A");
    choose(1, "A/B");
    int runs = 0;
    column(2)->scheduleTableReload();
    view->performAfterColumnsSettle([&] { ++runs; });
    QPointer<ColumnTableView> gone = column(2);
    view->trimColumnsAfter(1);
    // The column is gone before its queued reload could run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(gone.isNull());
    drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST_F(ColumnReloadsTest, DeletedItemsLeaveSelectionsAndTheirColumns)
{
    choose(0, "A");
    choose(1, "A/B");
    choose(2, "A/B/b1.txt");
    pane.clear();
    view->removeDeletedItems({});
    EXPECT_EQ(columnCount(), 3);

    // A deleted file in the last column leaves its selection and its retained selection.
    view->removeDeletedItems({QUrl::fromLocalFile(tree.path("A/B/./b1.txt"))});
    drainEvents();
    EXPECT_TRUE(selectedNames(2).isEmpty());
    EXPECT_TRUE(view->retainedSelectedURLsByColumn().value(2).isEmpty());

    // A deleted folder takes its column and everything behind it.
    view->removeDeletedItems({urlOf("A/B")});
    drainEvents();
    EXPECT_EQ(columnFolders(), keysOf({"", "A"}));
    EXPECT_TRUE(selectedNames(1).isEmpty());
    EXPECT_EQ(ColumnTableView::keyOf(model->activeDirectoryURL()), keyOf("A"));
    EXPECT_TRUE(pane.calls.isEmpty()) << pane.calls.join(",").toStdString();

    // The root's own folder: nothing is trimmed.
    view->removeDeletedItems({urlOf({})});
    EXPECT_EQ(columnCount(), 2);
}

// A job emptying a large folder publishes its listing again and again: the items that left it
// leave the pane's selection as soon as the first column has the new listing, not once its table
// has drawn it, or the window counts gone items selected all the while.
TEST_F(ColumnReloadsTest, ItemsThatLeftTheListingLeaveThePanesSelectionWithIt)
{
    column(0)->selectRowsExclusively({rowOf(0, "A"), rowOf(0, "root.txt")});
    drainEvents();
    settle();
    ASSERT_EQ(selectedNames(0), (QStringList{"A", "root.txt"}));
    model->replaceSelection(column(0)->selectedItems()); // as the pane does with the report
    pane.clear();

    // The model's next listing, without the file that went.
    ASSERT_TRUE(QFile::remove(tree.path("root.txt")));
    FileItemList listing = model->items();
    listing.removeIf([](const FileItemPtr &item) { return item->name() == QStringLiteral("root.txt"); });
    model->setItems(listing);
    view->reloadColumns(); // as the pane does when its model publishes
    EXPECT_TRUE(column(0)->hasPendingTableReload()) << "the table draws the new rows later";
    QCoreApplication::processEvents(); // the next turn, before the columns settle
    ASSERT_EQ(pane.selections.size(), 1);
    EXPECT_EQ(names(pane.selections.constFirst()), QStringList{"A"});
    model->replaceSelection(pane.selections.constFirst());

    settle();
    EXPECT_EQ(selectedNames(0), QStringList{"A"});
    EXPECT_EQ(pane.selections.size(), 1) << "told once";
    EXPECT_EQ(pane.count("fileViewDidBecomeActive"), 0);
}

// A previewed file removed behind the view's back takes its preview with it at the next reload,
// in the root column as in a deeper one.
TEST_F(ColumnReloadsTest, APreviewedFileThatVanishedLeavesNoPreview)
{
    for (const QString &file : {QStringLiteral("A/a1.txt"), QStringLiteral("root.txt")}) {
        const QString folder = file.contains('/') ? file.section('/', 0, 0) : QString();
        if (!folder.isEmpty())
            choose(0, folder);
        choose(folder.isEmpty() ? 0 : 1, file);
        settle();
        ASSERT_NE(view->previewView(), nullptr) << file.toStdString();
        ASSERT_TRUE(QFile::remove(tree.path(file)));
        if (folder.isEmpty()) {
            // Column 0 shows the pane's model, which reads the folder itself.
            model->reloadContents();
            ASSERT_TRUE(waitUntil([&] {
                const FileItemList items = model->items();
                return !model->isLoading() && std::none_of(items.cbegin(), items.cend(), [&](const FileItemPtr &item) {
                    return item->name() == file;
                });
            }));
        }
        view->reloadColumns();
        settle();
        EXPECT_EQ(view->previewView(), nullptr) << file.toStdString();
    }
}

TEST_F(ColumnReloadsTest, ArchiveResultsStartFromAClearedSelectionSilently)
{
    choose(0, "A");
    choose(1, "A/a1.txt");
    pane.clear();
    view->clearSelectionForArchiveResult();
    drainEvents();
    EXPECT_TRUE(view->selectedURLChain().isEmpty());
    EXPECT_EQ(view->retainedSelectedURLsByColumn(), (QList<QList<QUrl>>{{}, {}}));
    EXPECT_EQ(columnCount(), 2);
    EXPECT_TRUE(pane.calls.isEmpty()) << pane.calls.join(",").toStdString();
}

} // namespace
