#include "browser/LocationList.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnTableViewDelegate.h"
#include "column/KeyHandlingTableView.h"
#include "views/FileItemCellServices.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QMenu>
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Records what a column tells its controller.
class RecordingColumnDelegate : public QObject, public ColumnTableViewDelegate
{
public:
    QList<QStringList> reports;

    void columnTableViewSelectionDidChange(ColumnTableView *, const FileItemList &items, int) override
    {
        QStringList names;
        for (const FileItemPtr &item : items)
            names << item->name();
        reports << names;
    }
    void columnTableViewDidDoubleClickItem(const FileItemPtr &) override {}
    void columnTableViewDidClickEmptyArea(int) override {}
    bool columnTableViewHoldsKey(ColumnTableView *, const QKeyEvent *) override { return false; }
    bool columnTableViewHandleKeyDown(ColumnTableView *, QKeyEvent *) override { return false; }
    bool columnTableViewShouldBeginRenameOnClick(ColumnTableView *) override { return false; }
    bool columnTableViewCanRename() const override { return true; }
    void columnTableViewDidEndInlineRename() override {}
    void columnTableViewCommitRename(const FileItemPtr &, const QString &) override {}
    std::unique_ptr<QMenu> columnTableViewMenuForItems(const FileItemList &, const QRect &) override { return nullptr; }
    void columnTableViewNeedsReload() override {}
    void columnTableViewDidImportDroppedItems(const QList<QUrl> &) override {}
};

class ColumnTableViewTest : public testing::Test
{
protected:
    TempTree tree;
    FakeTime time;
    std::unique_ptr<FileItemCellServices> services;
    std::unique_ptr<ColumnTableView> column;
    RecordingColumnDelegate controller;

    void SetUp() override
    {
        FileItemCellSources sources;
        sources.clock = &time;
        services = std::make_unique<FileItemCellServices>(sources);
        column = std::make_unique<ColumnTableView>(0, *services);
        column->setDelegate(&controller, &controller);
        column->resize(220, 400);
        column->show();
    }

    // One turn of the main queue: the work queued before this call, not what it queues.
    static void oneTurn() { QCoreApplication::sendPostedEvents(); }

    FileItemList items(const QStringList &names)
    {
        FileItemList list;
        for (const QString &name : names)
            list << FileItem::make(QUrl::fromLocalFile(tree.file(name)));
        return list;
    }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(tree.path(name)); }

    QStringList selected() const
    {
        QStringList names;
        for (const FileItemPtr &item : column->selectedItems())
            names << item->name();
        return names;
    }

    // The column showing names with the given ones selected, settled and with nothing queued.
    void showWithSelection(const QStringList &names, const QStringList &selection)
    {
        QList<QUrl> urls;
        for (const QString &name : selection)
            urls << url(name);
        column->setSelectionURLsForNextReload(urls);
        column->setItems(items(names));
        drainEvents();
        controller.reports.clear();
    }
};

TEST_F(ColumnTableViewTest, ANewColumnReloadsOnceOnTheNextTurnWithNothingSelected)
{
    column->setItems(items({"a", "b"}));
    EXPECT_EQ(column->reloadPassCount(), 0);
    EXPECT_TRUE(column->isTableReloadScheduled());
    oneTurn();
    EXPECT_EQ(column->reloadPassCount(), 1);
    EXPECT_EQ(column->itemModel()->rowCount(), 2);
    EXPECT_TRUE(selected().isEmpty());
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), 1);
    EXPECT_TRUE(controller.reports.isEmpty());
}

TEST_F(ColumnTableViewTest, TwoAssignmentsInOneTurnRunTwoPassesThatKeepTheSelection)
{
    showWithSelection({"a", "b", "c"}, {"b"});
    ASSERT_EQ(selected(), QStringList{"b"});
    const int before = column->reloadPassCount();
    column->setItems(items({"a", "b", "c", "d"}));
    column->setItems(items({"b", "c", "d"}));
    EXPECT_TRUE(column->needsTableReloadAfterCurrentPass());
    oneTurn();
    EXPECT_EQ(column->reloadPassCount(), before + 1);
    oneTurn();
    EXPECT_EQ(column->reloadPassCount(), before + 2);
    EXPECT_EQ(column->itemModel()->rowCount(), 3);
    EXPECT_EQ(selected(), QStringList{"b"});
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), before + 2);
    EXPECT_TRUE(controller.reports.isEmpty());
}

TEST_F(ColumnTableViewTest, ARequestDuringAPassCostsExactlyOneMorePass)
{
    showWithSelection({"a", "b"}, {});
    bool requested = false;
    QObject::connect(column->itemModel(), &QAbstractItemModel::modelReset, column.get(), [&] {
        if (!requested) {
            requested = true;
            column->scheduleTableReload();
            column->scheduleTableReload();
        }
    });
    const int before = column->reloadPassCount();
    column->setItems(items({"a", "b", "c"}));
    oneTurn();
    EXPECT_EQ(column->reloadPassCount(), before + 1);
    EXPECT_TRUE(column->isTableReloadScheduled());
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), before + 2);
}

TEST_F(ColumnTableViewTest, SettledHandlersRunInOrderAfterTheLastPassAndNeverDuringTheCall)
{
    showWithSelection({"a"}, {});
    QStringList ran;
    column->performAfterTableReloadSettles([&] { ran << "idle"; });
    EXPECT_TRUE(ran.isEmpty());
    oneTurn();
    EXPECT_EQ(ran, QStringList{"idle"});

    ran.clear();
    column->setItems(items({"a", "b"}));
    column->performAfterTableReloadSettles([&] { ran << "first"; });
    column->setItems(items({"a", "b", "c"}));
    column->performAfterTableReloadSettles([&] { ran << "second"; });
    oneTurn(); // first pass
    oneTurn(); // second pass
    EXPECT_TRUE(ran.isEmpty());
    oneTurn(); // the settle check after the last pass
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
}

TEST_F(ColumnTableViewTest, UpdateItemsWithTheSameLocationsKeepsRowsAndSelection)
{
    showWithSelection({"a", "b"}, {"a"});
    const int before = column->reloadPassCount();
    const FileItemList fresh = items({"a", "b"});
    column->updateItems(fresh, LocationList({url("b")}).pathKeys());
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), before);
    EXPECT_EQ(selected(), QStringList{"a"});
    EXPECT_EQ(column->itemModel()->itemAt(0), fresh[0]);
}

TEST_F(ColumnTableViewTest, UpdateItemsSelectsExactlyTheListedURLsWithoutAReport)
{
    struct Case
    {
        const char *name;
        QStringList select;
        QStringList expected;
    };
    const Case cases[] = {
        {"none asked: nothing selected", {}, {}},
        {"some listed", {"c", "gone"}, {"c"}},
        {"several", {"a", "c"}, {"a", "c"}},
    };
    for (const Case &c : cases) {
        showWithSelection({"a", "b"}, {"a"});
        QList<QUrl> urls;
        for (const QString &name : c.select)
            urls << url(name);
        column->updateItems(items({"a", "b", "c"}), LocationList(urls).pathKeys());
        drainEvents();
        EXPECT_EQ(selected(), c.expected) << c.name;
        EXPECT_TRUE(controller.reports.isEmpty()) << c.name;
    }
}

TEST_F(ColumnTableViewTest, SelectionReportsAreCoalescedAndOnlyForNewSelections)
{
    showWithSelection({"a", "b", "c"}, {});
    column->selectRowsExclusively({0});
    column->selectRowsExclusively({2});
    drainEvents();
    ASSERT_EQ(controller.reports, (QList<QStringList>{{"c"}}));

    column->selectRowsExclusively({2});
    drainEvents();
    EXPECT_EQ(controller.reports.size(), 1) << "the same set again";

    column->selectRowsExclusively({0, 2});
    drainEvents();
    column->selectRowsExclusively({2, 0});
    drainEvents();
    EXPECT_EQ(controller.reports.size(), 2) << "the same set in another order";
}

TEST_F(ColumnTableViewTest, ProgrammaticChangesInsideASuppressionAreNotReported)
{
    showWithSelection({"a", "b"}, {});
    column->beginSuppressSelectionDidChange(QStringLiteral("restore_path"));
    column->selectRowsExclusively({1});
    column->endSuppressSelectionDidChange(QStringLiteral("restore_path"));
    drainEvents();
    EXPECT_TRUE(controller.reports.isEmpty()) << "the muted caller's own change";
    EXPECT_EQ(column->suppressSelectionDidChangeCount(), 0);

    // A report already queued when the muting begins goes in the turn the muting ends in: it
    // would tell of the caller's change.
    column->selectRowsExclusively({0});
    column->beginSuppressSelectionDidChange(QStringLiteral("restore_path"));
    column->selectRowsExclusively({1});
    column->endSuppressSelectionDidChange(QStringLiteral("restore_path"));
    drainEvents();
    EXPECT_TRUE(controller.reports.isEmpty());

    // A change made once the caller has ended its muting, still in this turn (a person's key or
    // click), is reported.
    column->beginSuppressSelectionDidChange(QStringLiteral("restore_path"));
    column->selectRowsExclusively({1});
    column->endSuppressSelectionDidChange(QStringLiteral("restore_path"));
    column->selectRowsExclusively({0});
    drainEvents();
    ASSERT_EQ(controller.reports.size(), 1);
    EXPECT_EQ(controller.reports.constFirst(), QStringList{"a"});
    EXPECT_EQ(column->suppressSelectionDidChangeCount(), 0);

    column->endSuppressSelectionDidChange(QStringLiteral("extra"));
    drainEvents();
    EXPECT_EQ(column->suppressSelectionDidChangeCount(), 0);
}

TEST_F(ColumnTableViewTest, DroppingTheOnlySelectedItemEmptiesTheSelectionSilently)
{
    showWithSelection({"a", "b"}, {"a"});
    column->dropDeletedItemsFromSelection({ColumnTableView::keyOf(url("a"))});
    drainEvents();
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(column->selectedRow(), -1);
    EXPECT_TRUE(controller.reports.isEmpty());
}

TEST_F(ColumnTableViewTest, AReloadWaitsForTheNameEditAndThenAppliesThePendingSelection)
{
    showWithSelection({"a", "b"}, {"a"});
    const int before = column->reloadPassCount();
    const FileItemPtr edited = column->items().at(0);
    column->columnCellViewDidBeginEditing(edited);
    column->updateItems(items({"a", "b", "c"}), LocationList({url("c")}).pathKeys());
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), before);
    EXPECT_TRUE(column->hasDeferredTableReloadWhileRenaming());
    bool settled = false;
    column->performAfterTableReloadSettles([&] { settled = true; });
    drainEvents();
    EXPECT_TRUE(settled) << "no flag of a queued or running pass is set while it waits";

    column->columnCellViewDidEndEditing(edited);
    drainEvents();
    EXPECT_EQ(column->reloadPassCount(), before + 1);
    EXPECT_EQ(selected(), QStringList{"c"});
}

TEST_F(ColumnTableViewTest, TheSelectedRowIsTheLastRowAdded)
{
    showWithSelection({"a", "b", "c", "d"}, {});
    column->selectRowsExclusively({3, 1});
    EXPECT_EQ(column->selectedRow(), 1);
    column->selectRowsExclusively({});
    EXPECT_EQ(column->selectedRow(), -1);
}

} // namespace
