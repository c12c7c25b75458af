#include "ListViewFixture.h"

#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/ListColumns.h"
#include "browser/UrlHelpers.h"
#include "platform/L10n.h"

#include "support/ui/Snapshot.h"
#include "support/ui/ViewEvents.h"

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTest>
#include <QUuid>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class ListViewOutlineTest : public ListViewFixture
{
protected:
    void SetUp() override
    {
        tree.file(QStringLiteral("a/inner/deep.txt"));
        tree.file(QStringLiteral("a/x.txt"));
        tree.file(QStringLiteral("a/y.txt"));
        tree.folder(QStringLiteral("app.app"));
        tree.file(QStringLiteral("b.txt"));
        tree.file(QStringLiteral("c.txt"));
        tree.file(QStringLiteral("d.txt"));
    }

    QSet<QString> expandedPaths() const
    {
        QSet<QString> paths;
        for (const QUrl &url : model->expandedFolders())
            paths.insert(url.toLocalFile());
        return paths;
    }
};

TEST_F(ListViewOutlineTest, ASelectionInsideAnOpenSubfolderSurvivesAReload)
{
    open();
    expand(QStringLiteral("a"));
    expand(QStringLiteral("a/inner"));
    outline().selectionModel()->select(rowOf(QStringLiteral("a/x.txt")),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    outline().selectionModel()->select(rowOf(QStringLiteral("c.txt")),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QStringList selected = {QStringLiteral("x.txt"), QStringLiteral("c.txt")};
    ASSERT_EQ(selectedNames(), selected);
    pane.clear();

    reloadFromDisk();

    // The reload brings new items whose children are read again: the top-level item is
    // selected at once, the open folders come back, then the selection inside them.
    ASSERT_TRUE(waitUntil([&] { return selectedNames() == selected; }));
    EXPECT_TRUE(items().isOpen(rowOf(QStringLiteral("a/inner"))));
    EXPECT_TRUE(outline().isExpanded(rowOf(QStringLiteral("a/inner"))));
    ASSERT_FALSE(pane.selections.isEmpty());
    EXPECT_EQ(names(pane.selections.constLast()), selected);
}

// Another program changes a folder while a row deep in its open folders is selected (a checkout
// of another branch): the list keeps its place, and the keys go on from the row selected again
// once its folder is read anew, not from the top, where End had selected the first row.
TEST_F(ListViewOutlineTest, AfterAFullReloadTheKeysStartFromTheSelectionAndTheListKeepsItsPlace)
{
    for (int i = 0; i < 600; ++i)
        tree.file(QStringLiteral("lib/core/deep/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    for (int i = 0; i < 50; ++i)
        tree.file(QStringLiteral("docs/d%1.txt").arg(i, 2, 10, QLatin1Char('0')));
    open();
    expand(QStringLiteral("lib"));
    expand(QStringLiteral("lib/core"));
    expand(QStringLiteral("lib/core/deep"));
    const QString deepRow = QStringLiteral("lib/core/deep/f300.txt");
    const QString lastRow = items().itemAt(view->allRows().constLast())->name();
    const struct
    {
        Qt::Key key;
        QString selects;
    } cases[] = {{Qt::Key_End, lastRow}, {Qt::Key_Down, QStringLiteral("f301.txt")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        outline().setCurrentIndex(rowOf(deepRow));
        outline().scrollTo(rowOf(deepRow), QAbstractItemView::PositionAtCenter);
        ASSERT_EQ(selectedNames(), QStringList{QStringLiteral("f300.txt")});
        const int scrolled = outline().verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);

        reloadFromDisk();
        ASSERT_TRUE(waitUntil([&] {
            return selectedNames() == QStringList{QStringLiteral("f300.txt")} && rowOf(deepRow).isValid()
                   && outline().selectionModel()->isSelected(rowOf(deepRow));
        }));
        drainEvents();
        EXPECT_EQ(outline().verticalScrollBar()->value(), scrolled);
        EXPECT_TRUE(outline().viewport()->rect().intersects(outline().visualRect(rowOf(deepRow))));

        QTest::keyClick(&outline(), c.key);
        EXPECT_EQ(selectedNames(), QStringList{c.selects});
    }
}

// Another program rewrites an open folder as rsync -a --delete does: entries go, change and come,
// then the folder takes the source's date, which its parent's watcher reports. The open folder's
// rows follow the disk, and it stays open with its selection.
TEST_F(ListViewOutlineTest, AnOpenFolderRewrittenByAnotherProgramShowsWhatIsOnDisk)
{
    open();
    expand(QStringLiteral("a"));
    outline().selectionModel()->select(rowOf(QStringLiteral("a/y.txt")),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(selectedNames(), QStringList{QStringLiteral("y.txt")});

    ASSERT_TRUE(QFile::remove(tree.path(QStringLiteral("a/x.txt"))));
    tree.file(QStringLiteral("a/y.txt"), QByteArray(700, 'y'));
    tree.file(QStringLiteral("a/z.txt"));
    const struct timespec sourceDate[2] = {{978307200, 0}, {978307200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(tree.path(QStringLiteral("a"))).constData(), sourceDate, 0), 0);

    const auto childrenOfA = [&] {
        QStringList shown;
        const QModelIndex a = rowOf(QStringLiteral("a"));
        for (int row = 0; row < items().rowCount(a); ++row)
            shown << items().itemAt(items().index(row, 0, a))->name();
        return shown;
    };
    const QStringList onDisk = {QStringLiteral("inner"), QStringLiteral("y.txt"), QStringLiteral("z.txt")};
    ASSERT_TRUE(waitUntil([&] { return childrenOfA() == onDisk; })) << childrenOfA().join(u' ').toStdString();
    const FileItemPtr y = items().itemAt(rowOf(QStringLiteral("a/y.txt")));
    ASSERT_TRUE(y);
    EXPECT_EQ(y->size(), 700);
    EXPECT_TRUE(outline().isExpanded(rowOf(QStringLiteral("a"))));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("y.txt")});
}

TEST_F(ListViewOutlineTest, ASelectionThatIsGoneAfterAReloadIsReportedEmpty)
{
    open();
    outline().selectionModel()->select(rowOf(QStringLiteral("c.txt")),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(QFile::rename(tree.path(QStringLiteral("c.txt")), tree.path(QStringLiteral("e.txt"))));
    pane.clear();

    reloadFromDisk();

    EXPECT_TRUE(selectedNames().isEmpty());
    // The view shows nothing selected, so the pane's model must not keep the old item.
    ASSERT_EQ(pane.selections.size(), 1);
    EXPECT_TRUE(pane.selections.constFirst().isEmpty());
}

TEST_F(ListViewOutlineTest, CollapsingForgetsTheFoldersBelowAndMemoryOutlivesNavigation)
{
    open();
    expand(QStringLiteral("a"));
    expand(QStringLiteral("a/inner"));
    EXPECT_EQ(expandedPaths(), (QSet<QString>{tree.path(QStringLiteral("a")), tree.path(QStringLiteral("a/inner"))}));

    outline().collapse(rowOf(QStringLiteral("a")));
    EXPECT_TRUE(expandedPaths().isEmpty());
    EXPECT_EQ(items().rowCount(rowOf(QStringLiteral("a"))), 0);

    expand(QStringLiteral("a"));
    EXPECT_FALSE(outline().isExpanded(rowOf(QStringLiteral("a/inner"))));
    EXPECT_FALSE(items().isOpen(rowOf(QStringLiteral("a/inner"))));

    // Leaving the folder and coming back shows "a" open again.
    ASSERT_TRUE(model->navigate(urlOf(tree.path(QStringLiteral("a")))));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(model->navigate(urlOf(tree.root())));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && rowOf(QStringLiteral("a")).isValid(); }));
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("a/x.txt")).isValid(); }));
    EXPECT_TRUE(outline().isExpanded(rowOf(QStringLiteral("a"))));
}

TEST_F(ListViewOutlineTest, SearchResultsAreFlatEvenForRememberedFolders)
{
    open();
    expand(QStringLiteral("a"));
    model->setIsSearchMode(true);
    view->updateLocationColumn();
    view->reloadItems();

    const QModelIndex folder = rowOf(QStringLiteral("a"));
    ASSERT_TRUE(folder.isValid());
    EXPECT_FALSE(items().hasChildren(folder));
    EXPECT_EQ(items().rowCount(folder), 0);
    EXPECT_TRUE(items().flags(folder) & Qt::ItemNeverHasChildren);
    EXPECT_FALSE(rowOf(QStringLiteral("a/x.txt")).isValid());
    EXPECT_TRUE(model->expandedFolders().contains(urlOf(tree.path(QStringLiteral("a")))));
}

TEST_F(ListViewOutlineTest, PackagesNeverOpenAndFoldersDo)
{
    tree.symlink(QStringLiteral("link-to-a"), tree.path(QStringLiteral("a")));
    tree.symlink(QStringLiteral("link-to-app"), tree.path(QStringLiteral("app.app")));
    open();
    struct Case
    {
        const char *name;
        bool expandable;
    };
    for (const Case &c : {Case{"a", true}, Case{"app.app", false}, Case{"link-to-a", true}, Case{"link-to-app", false},
                          Case{"b.txt", false}}) {
        SCOPED_TRACE(c.name);
        const QModelIndex row = rowOf(QString::fromLatin1(c.name));
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(items().hasChildren(row), c.expandable);
    }
    // An alias to a folder shows the target's children.
    expand(QStringLiteral("link-to-a"));
    const QModelIndex alias = rowOf(QStringLiteral("link-to-a"));
    ASSERT_EQ(items().rowCount(alias), 3);
    EXPECT_EQ(items().itemAt(items().index(1, 0, alias))->name(), QStringLiteral("x.txt"));
}

TEST_F(ListViewOutlineTest, TheLocationColumnComesSecondWhateverTheUserPutFirst)
{
    open();
    QHeaderView *header = outline().header();
    header->moveSection(header->visualIndex(ListColumn::kind), 0);
    ASSERT_EQ(header->logicalIndex(0), int(ListColumn::kind));

    model->setIsSearchMode(true);
    view->updateLocationColumn();
    view->reloadItems();
    ASSERT_EQ(items().columnCount(), 5);
    EXPECT_EQ(header->visualIndex(ListColumn::location), 1);
    EXPECT_EQ(header->logicalIndex(0), int(ListColumn::kind));
    EXPECT_EQ(items().headerData(ListColumn::location, Qt::Horizontal).toString(),
              L10n::text(QStringLiteral("list.column.location")));

    QSignalSpy columnsInserted(&items(), &QAbstractItemModel::columnsInserted);
    view->updateLocationColumn();
    EXPECT_EQ(columnsInserted.count(), 0);

    model->setIsSearchMode(false);
    view->updateLocationColumn();
    view->reloadItems();
    EXPECT_EQ(items().columnCount(), 4);
    EXPECT_EQ(header->logicalIndex(0), int(ListColumn::kind));
}

TEST_F(ListViewOutlineTest, TextColumnsShowDatesSizesKindsAndLocations)
{
    tree.file(QStringLiteral("empty.bin"));
    open();
    const QModelIndex empty = rowOf(QStringLiteral("empty.bin"));
    const QModelIndex folder = rowOf(QStringLiteral("a"));
    const QModelIndex package = rowOf(QStringLiteral("app.app"));
    EXPECT_EQ(empty.siblingAtColumn(ListColumn::size).data().toString(), L10n::text(QStringLiteral("size.zero")));
    EXPECT_EQ(folder.siblingAtColumn(ListColumn::size).data().toString(), QStringLiteral("--"));
    EXPECT_EQ(package.siblingAtColumn(ListColumn::size).data().toString(), QStringLiteral("--"));
    EXPECT_EQ(Qt::Alignment(empty.siblingAtColumn(ListColumn::size).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(Qt::Alignment(empty.siblingAtColumn(ListColumn::kind).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignLeft,
              Qt::AlignLeft);
    EXPECT_EQ(folder.siblingAtColumn(ListColumn::kind).data().toString(), L10n::text(QStringLiteral("file.type.folder")));
    EXPECT_EQ(ListItemModel::locationText(*items().itemAt(empty)), displayLocationPath(urlOf(tree.root()), true));
}

TEST_F(ListViewOutlineTest, HeaderClicksSortByThePrototypeFirstThenToggle)
{
    open();
    expand(QStringLiteral("a"));
    QHeaderView *header = outline().header();
    struct Step
    {
        int column;
        const char *key;
        bool ascending;
    };
    for (const Step &step : {Step{ListColumn::dateModified, "modificationDate", false},
                             Step{ListColumn::dateModified, "modificationDate", true},
                             Step{ListColumn::name, "name", true}, Step{ListColumn::size, "size", false}}) {
        SCOPED_TRACE(step.key);
        emit header->sectionClicked(step.column);
        ASSERT_TRUE(model->currentSortDescriptor().has_value());
        EXPECT_EQ(*model->currentSortDescriptor(), (SortDescriptor{QString::fromLatin1(step.key), step.ascending}));
    }
    // The model publishes the sorted items; the open folder stays open.
    ASSERT_TRUE(waitUntil([&] { return rowOf(QStringLiteral("a/x.txt")).isValid(); }));
    EXPECT_TRUE(outline().isExpanded(rowOf(QStringLiteral("a"))));
}

TEST_F(ListViewOutlineTest, TransferProgressRepaintsVisibleRowsAndNewDestinationsReload)
{
    open();
    outline().selectionModel()->select(rowOf(QStringLiteral("b.txt")),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSignalSpy reset(&items(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(&items(), &QAbstractItemModel::dataChanged);

    NotificationCenter::shared().post(AppNotification::transferStateChanged);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(changed.count(), items().rowCount());
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("b.txt")});

    // A destination appears: its placeholder row must show, so the outline reloads, keeping the
    // selection.
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(4), {urlOf(QStringLiteral("/src"))},
        {QStringLiteral("incoming.txt")}, QStringLiteral("a"), QDateTime::currentDateTimeUtc(), std::nullopt,
        std::nullopt});
    tracker.registerOperation(info);
    const int resetsBefore = int(reset.count());
    const QByteArray destination = QFile::encodeName(tree.path(QStringLiteral("a/incoming.txt")));
    tracker.registerDestination(destination, info->id, 100, false, destination);
    EXPECT_GT(reset.count(), resetsBefore);
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("b.txt")});
    tracker.unregisterDestination(destination);
    tracker.completeOperation(info->id, 0, true, QDateTime::currentDateTimeUtc(), {}, {});
}

TEST_F(ListViewOutlineTest, UrlIdentityOfTheSelectionOperations)
{
    open();
    expand(QStringLiteral("a"));
    const QString a = tree.path(QStringLiteral("a"));
    const QString b = tree.path(QStringLiteral("b.txt"));
    const QString x = tree.path(QStringLiteral("a/x.txt"));
    struct Case
    {
        const char *what;
        QList<QUrl> urls;
        QStringList selectItems;    // what selectItems selects (nothing: selection left alone)
        bool tryResult;             // trySelectItems
        QStringList trySelected;
    };
    const QList<Case> cases = {
        {"trailing slash", {QUrl::fromLocalFile(a + QStringLiteral("/"))}, {QStringLiteral("a")}, true, {QStringLiteral("a")}},
        {"dot component", {QUrl::fromLocalFile(tree.root() + QStringLiteral("/./b.txt"))}, {QStringLiteral("b.txt")}, true,
         {QStringLiteral("b.txt")}},
        {"child row", {urlOf(x)}, {}, true, {QStringLiteral("x.txt")}},
        {"one missing", {urlOf(b), urlOf(tree.path(QStringLiteral("gone.txt")))}, {QStringLiteral("b.txt")}, false, {}},
        {"same url twice", {urlOf(b), urlOf(b)}, {QStringLiteral("b.txt")}, true, {QStringLiteral("b.txt")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        outline().selectionModel()->select(rowOf(QStringLiteral("d.txt")),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pane.clear();
        view->selectItems(c.urls, false, false);
        EXPECT_EQ(selectedNames(), c.selectItems.isEmpty() ? QStringList{QStringLiteral("d.txt")} : c.selectItems);
        EXPECT_EQ(pane.selections.size(), c.selectItems.isEmpty() ? 0 : 1);

        outline().selectionModel()->select(rowOf(QStringLiteral("d.txt")),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pane.clear();
        EXPECT_EQ(view->trySelectItems(c.urls, false, true), c.tryResult);
        EXPECT_EQ(selectedNames(), c.tryResult ? c.trySelected : QStringList{QStringLiteral("d.txt")});
        EXPECT_EQ(pane.selections.size(), c.tryResult ? 1 : 0);
    }
    // Plain URL equality: the trailing slash names another item.
    outline().selectionModel()->clearSelection();
    view->selectItemAndBeginRename(QUrl::fromLocalFile(a + QStringLiteral("/")));
    EXPECT_TRUE(selectedNames().isEmpty());
    view->selectItemAndBeginRename(urlOf(x));
    EXPECT_TRUE(selectedNames().isEmpty());
    view->selectItemAndBeginRename(urlOf(b));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("b.txt")});
}

TEST_F(ListViewOutlineTest, SelectAllSelectsTheListingOnlyAndTellsThePaneOnce)
{
    open();
    expand(QStringLiteral("a"));
    view->selectAllItems();
    const QStringList listing = names(model->items());
    EXPECT_EQ(selectedNames(), listing);
    ASSERT_EQ(pane.selections.size(), 1);
    EXPECT_EQ(names(pane.selections.constFirst()), listing);
}

TEST_F(ListViewOutlineTest, SelectionAnchorRectIsARowInWindowCoordinates)
{
    open();
    EXPECT_FALSE(view->selectionAnchorRect({}).has_value());
    const QModelIndex c = rowOf(QStringLiteral("c.txt"));
    outline().selectionModel()->select(c, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QRect row = outline().visualRect(c);
    const std::optional<QRect> anchor = view->selectionAnchorRect({});
    ASSERT_TRUE(anchor.has_value());
    EXPECT_EQ(anchor->top(), outline().viewport()->mapTo(view.get(), row.topLeft()).y());
    EXPECT_EQ(anchor->height(), row.height());
    const std::optional<QRect> byUrl = view->selectionAnchorRect({urlOf(tree.path(QStringLiteral("b.txt")))});
    ASSERT_TRUE(byUrl.has_value());
    EXPECT_EQ(byUrl->top(), outline().viewport()->mapTo(view.get(), outline().visualRect(rowOf(QStringLiteral("b.txt"))).topLeft()).y());
}

TEST_F(ListViewOutlineTest, ContextMenusAreAboutTheClickedRowsAndMatchTheViewSelection)
{
    open();
    pane.menuTitles = {QStringLiteral("Open"), QStringLiteral("Move to Trash")};
    auto select = [&](const QStringList &relatives) {
        outline().selectionModel()->clearSelection();
        for (const QString &relative : relatives)
            outline().selectionModel()->select(rowOf(relative), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pane.clear();
    };
    auto rowTop = [&](const QString &relative) {
        return outline().viewport()->mapTo(view.get(), outline().visualRect(rowOf(relative)).topLeft()).y();
    };
    const QPoint below(10, outline().viewport()->height() - 5);
    struct Case
    {
        const char *what;
        QStringList selected;
        QString clicked; // empty: below the last row
        QStringList menuItems;
        QStringList viewSelectionAfter;
        QString anchorRow; // empty: the pointer
    };
    const QList<Case> cases = {
        {"unselected row", {"b.txt", "c.txt", "d.txt"}, "a", {"a"}, {"a"}, "a"},
        {"selected row", {"d.txt", "b.txt", "c.txt"}, "c.txt", {"b.txt", "c.txt", "d.txt"}, {"b.txt", "c.txt", "d.txt"}, "c.txt"},
        {"empty space with a selection", {"d.txt", "b.txt"}, {}, {}, {}, "d.txt"},
        {"empty space without one", {}, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selected);
        view->menuNeedsUpdate(c.clicked.isEmpty() ? below : ViewEvents::centreOf(outline(), rowOf(c.clicked)));
        ASSERT_EQ(pane.menuRequests.size(), 1);
        EXPECT_EQ(names(pane.menuRequests.constFirst().items), c.menuItems);
        EXPECT_EQ(selectedNames(), c.viewSelectionAfter);
        // The view's own selection change is not reported: the menu request carries it.
        EXPECT_EQ(pane.count(QStringLiteral("fileViewSelectionDidChange")), 0);
        const QRect anchor = pane.menuRequests.constFirst().anchor;
        if (c.anchorRow.isEmpty())
            EXPECT_EQ(anchor.size(), QSize(1, 1));
        else
            EXPECT_EQ(anchor.top(), rowTop(c.anchorRow));
        EXPECT_EQ(view->contextMenu()->actions().size(), 2);
    }
    // Opening twice never doubles the entries; without a pane the menu is empty.
    view->menuNeedsUpdate(below);
    EXPECT_EQ(view->contextMenu()->actions().size(), 2);
    view->setDelegate(nullptr, nullptr);
    view->menuNeedsUpdate(below);
    EXPECT_TRUE(view->contextMenu()->actions().isEmpty());
}

TEST_F(ListViewOutlineTest, SecondaryClickOpensTheFilledMenu)
{
    open();
    pane.makeMenu = [](const FileItemList &items) {
        auto menu = std::make_unique<QMenu>();
        QMenu *submenu = menu->addMenu(QStringLiteral("Tags"));
        submenu->addAction(QStringLiteral("Red"));
        menu->addAction(QStringLiteral("Items: %1").arg(items.size()));
        return menu;
    };
    ViewEvents::secondaryClick(outline(), rowOf(QStringLiteral("b.txt")));
    QMenu *menu = view->contextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    ASSERT_NE(menu->actions().constFirst()->menu(), nullptr);
    EXPECT_EQ(menu->actions().constFirst()->menu()->actions().size(), 1);
    EXPECT_EQ(menu->actions().constLast()->text(), QStringLiteral("Items: 1"));
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(ListViewOutlineTest, ScrollingAnimatesTheRowToTheMiddleWithinTheContent)
{
    for (int i = 0; i < 200; ++i)
        tree.file(QStringLiteral("many/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    open(QStringLiteral("many"));
    QScrollBar *bar = outline().verticalScrollBar();
    const QModelIndex last = items().index(items().rowCount() - 1, 0);
    view->scrollRowToMiddle(last, true);
    EXPECT_EQ(view->scrollAnimation()->endValue().toInt(), bar->maximum());
    view->scrollAnimation()->stop();
    bar->setValue(bar->maximum());
    view->scrollRowToMiddle(items().index(0, 0), true);
    EXPECT_EQ(view->scrollAnimation()->endValue().toInt(), 0);
    view->scrollAnimation()->stop();
    const QModelIndex middle = items().index(100, 0);
    view->scrollRowToMiddle(middle, false);
    EXPECT_TRUE(outline().viewport()->rect().contains(outline().visualRect(middle)));
}

} // namespace
