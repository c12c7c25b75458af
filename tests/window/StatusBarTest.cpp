#include "window/StatusBarView.h"

#include "WindowFixture.h"

#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "sidebar/SidebarViewController.h"
#include "views/IconViewController.h"
#include "window/HapticFeedbackPerformer.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QLabel>
#include <QSemaphore>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <atomic>

namespace {

QString items(qint64 total)
{
    return L10n::format(QStringLiteral("status.items.countFormat"), {QString::number(total)});
}

QString capacityText(const QString &size)
{
    return L10n::format(QStringLiteral("status.capacity.availableFormat"), {size});
}

class CountingHaptics : public HapticFeedbackPerformer
{
public:
    explicit CountingHaptics(int &count)
        : m_count(count)
    {
    }
    void performAlignmentFeedback() override { ++m_count; }

private:
    int &m_count;
};

class StatusBarTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    MainWindowController &open(bool statusBarShown = true)
    {
        Settings::shared().setShowStatusBar(statusBarShown);
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        controller->showWindow();
        return *controller;
    }

    WindowPane *pane() const { return controller->activePane(); }

    void showFolder(const QString &path)
    {
        ASSERT_TRUE(pane()->viewModel()->navigate(url(path), true));
        ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!pane()->viewModel()->isLoading()); }, 10000));
    }

    void select(const QStringList &names)
    {
        BrowserViewModel *model = pane()->viewModel();
        FileItemSet selection;
        for (const FileItemPtr &item : model->items()) {
            if (names.contains(item->name()))
                selection.insert(item);
        }
        ASSERT_EQ(selection.size(), names.size());
        model->setSelectedItems(selection);
    }

    // The item part once the newest count arrived.
    QString itemText()
    {
        controller->refreshStatusBar();
        [&] { ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!controller->isStatusCountPending()); }, 10000)); }();
        return controller->statusBarView()->itemStatusText();
    }
};

TEST_F(StatusBarTest, TheLineJoinsCountsAndFreeSpaceOrShowsTheCountsAlone)
{
    std::optional<qint64> capacity = 1500000;
    StatusBarView view(nullptr, [&capacity](const QByteArray &) { return capacity; });
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!view.isCapacityLookupPending()); }, 5000));
    view.updateItemCounts(0, 10);
    EXPECT_EQ(view.itemStatusText(), items(10));
    view.updateItemCounts(0, 1);
    EXPECT_EQ(view.itemStatusText(), L10n::format(QStringLiteral("status.items.countFormat.one"), {"1"}));
    view.updateItemCounts(3, 10);
    EXPECT_EQ(view.itemStatusText(), L10n::format(QStringLiteral("status.items.selectedFormat"), {"10", "3"}));
    EXPECT_EQ(view.capacityStatusText(), capacityText(QStringLiteral("1.5 MB")));
    EXPECT_EQ(view.centerText(), L10n::format(QStringLiteral("status.center.combinedFormat"),
                                              {view.itemStatusText(), view.capacityStatusText()}));

    capacity.reset();
    view.updateCapacity(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!view.isCapacityLookupPending()); }, 5000));
    EXPECT_TRUE(view.capacityStatusText().isEmpty());
    EXPECT_EQ(view.centerText(), view.itemStatusText());

    // The hidden own slider never reports a change made by the program.
    int reports = 0;
    view.onIconSizeSliderChanged = [&reports](double) { ++reports; };
    view.setIconSizeSliderValue(200);
    EXPECT_EQ(reports, 0);
    view.iconSizeSlider()->setValue(100);
    EXPECT_EQ(reports, 1);
}

TEST_F(StatusBarTest, AFreeSpaceLookupThatNeverReturnsLeavesTheWindowWorkingAndTheLastTextShown)
{
    QSemaphore release;
    std::atomic<int> calls = 0;
    StatusBarView view(nullptr, [&](const QByteArray &) -> std::optional<qint64> {
        if (calls++ == 0)
            return 2000;
        release.acquire(); // a dead mount: this answer never comes while the test looks
        return 9000;
    });
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!view.isCapacityLookupPending()); }, 5000));
    const QString before = view.capacityStatusText();
    view.updateCapacity(std::nullopt);
    view.updateItemCounts(0, 5);
    EXPECT_TRUE(view.isCapacityLookupPending());
    EXPECT_EQ(view.capacityStatusText(), before);
    EXPECT_TRUE(view.centerText().contains(items(5)));
    release.release();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!view.isCapacityLookupPending()); }, 5000));
}

TEST_F(StatusBarTest, FreeSpaceComesFromTheVolume)
{
    EXPECT_TRUE(StatusLookups::availableCapacity(QFile::encodeName(tree.root())).has_value());
    EXPECT_FALSE(StatusLookups::availableCapacity("/nonexistent/volume/x").has_value());
}

TEST_F(StatusBarTest, CountsFollowTheShownFolderASelectedFolderAndHiddenFiles)
{
    tree.file("folder/a.txt");
    tree.file("folder/b.txt");
    tree.file("folder/.secret");
    tree.file("folder/inner/one");
    tree.file("folder/inner/two");
    tree.file("folder/inner/.three");
    tree.file("folder/App.app/Contents/x");
    tree.symlink("folder/link", tree.path("folder/inner"));
    open();
    showFolder(tree.path("folder"));
    EXPECT_EQ(itemText(), items(5));

    struct Case
    {
        const char *name;
        QStringList selection;
        QString expected;
    };
    const Case cases[] = {
        {"a file", {"a.txt"}, L10n::format(QStringLiteral("status.items.selectedFormat"), {"5", "1"})},
        {"a package", {"App.app"}, L10n::format(QStringLiteral("status.items.selectedFormat"), {"5", "1"})},
        {"a folder", {"inner"}, items(2)},
        {"a link to a folder", {"link"}, items(2)},
        {"two items", {"a.txt", "inner"}, L10n::format(QStringLiteral("status.items.selectedFormat"), {"5", "2"})},
    };
    for (const Case &c : cases) {
        select(c.selection);
        EXPECT_EQ(itemText(), c.expected) << c.name;
    }

    NotificationCenter::shared().post(AppNotification::toggleHiddenFiles);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(!pane()->viewModel()->isLoading() && pane()->viewModel()->items().size() == 6); }, 10000));
    select({"inner"});
    EXPECT_EQ(itemText(), items(3));
    pane()->viewModel()->setSelectedItems({});
    EXPECT_EQ(itemText(), items(6));

    // A folder that has vanished counts nothing.
    select({"inner"});
    ASSERT_TRUE(QDir(tree.path("folder/inner")).removeRecursively());
    EXPECT_EQ(itemText(), items(0));
}

// A search reaches below the folder: what is selected among its results is counted against the
// results shown, not against the folder's own entries.
TEST_F(StatusBarTest, AmongSearchResultsTheSelectionIsCountedAgainstTheResults)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "match-1.txt", "match-2.txt"})
        tree.file(QStringLiteral("folder/") + name);
    tree.file("folder/sub/match-3.txt");
    tree.file("folder/sub/f.txt");
    Settings::shared().setSearchInRightPane(false);
    open();
    showFolder(tree.path("folder"));
    ASSERT_EQ(itemText(), items(8));

    controller->searchFieldTextChanged(QStringLiteral("match"));
    BrowserViewModel *model = pane()->viewModel();
    ASSERT_TRUE(waitUntil([&] { return model->isSearchMode() && !model->isLoading() && model->items().size() == 3; }, 10000))
        << model->items().size() << " results";
    model->setSelectedItems(FileItemSet(model->items()));

    EXPECT_EQ(itemText(), L10n::format(QStringLiteral("status.items.selectedFormat"), {"3", "3"}));
    select({"match-1.txt"});
    EXPECT_EQ(itemText(), L10n::format(QStringLiteral("status.items.selectedFormat"), {"3", "1"}));
}

TEST_F(StatusBarTest, HidingAndShowingTheBarIsStoredAndAHiddenBarOnlyUpdatesTheToolbar)
{
    open(false);
    EXPECT_FALSE(controller->isStatusBarShown());
    EXPECT_TRUE(controller->statusBarView()->isHidden());
    const quint64 generation = controller->statusCountGeneration();
    controller->refreshStatusBar();
    EXPECT_EQ(controller->statusCountGeneration(), generation);

    // The View menu's command reaches the key window as a notification.
    QApplication::setActiveWindow(controller->window());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == controller->window(); }));
    const auto toggle = [] { NotificationCenter::shared().post(AppNotification::statusBarVisibilityToggled); };
    toggle();
    EXPECT_TRUE(controller->isStatusBarShown());
    EXPECT_TRUE(Settings::shared().showStatusBar());
    EXPECT_GT(controller->statusCountGeneration(), generation);
    EXPECT_EQ(controller->splitViewController()->contentTabsViewController()->contentsMargins().bottom(),
              StatusBarView::barHeight);
    toggle();
    EXPECT_FALSE(Settings::shared().showStatusBar());
    EXPECT_EQ(controller->splitViewController()->contentTabsViewController()->contentsMargins().bottom(), 0);
}

TEST_F(StatusBarTest, TheSliderShowsInTheIconViewOnlyAndItsDetentIsFeltOncePerEntry)
{
    open();
    int feedback = 0;
    controller->setHapticFeedbackPerformer(std::make_unique<CountingHaptics>(feedback));
    controller->refreshStatusBar();
    EXPECT_TRUE(controller->statusBarIconSizeSliderOverlay()->isHidden());
    EXPECT_EQ(controller->statusBarView()->labelTrailingConstant(), -24);

    pane()->viewModel()->changeViewMode(ViewMode::icon);
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(pane()->iconViewController() != nullptr); }, 5000));
    controller->refreshStatusBar();
    EXPECT_FALSE(controller->statusBarIconSizeSliderOverlay()->isHidden());
    EXPECT_EQ(controller->statusBarView()->labelTrailingConstant(), -134);
    EXPECT_TRUE(controller->statusBarView()->iconSizeSlider()->isHidden());

    for (int value : {60, 48, 48, 47, 48, 100})
        controller->statusBarIconSizeSliderOverlay()->setValue(value);
    EXPECT_EQ(feedback, 2);
    EXPECT_EQ(Settings::shared().globalIconDisplaySize(), 100);
    EXPECT_EQ(controller->statusBarView()->iconSizeSlider()->value(), 100);
    EXPECT_EQ(pane()->iconViewController()->iconDisplaySize(), 100);

    // A size set elsewhere moves both sliders without reporting a change.
    Settings::shared().setGlobalIconDisplaySize(300);
    EXPECT_EQ(controller->statusBarIconSizeSliderOverlay()->value(), 300);
    EXPECT_EQ(controller->statusBarView()->iconSizeSlider()->value(), 300);
}

TEST_F(StatusBarTest, TheBarStartsAtTheSidebarsEdgeAndAtTheWindowsEdgeWhenItIsCollapsed)
{
    open();
    QSplitter *split = controller->splitViewController()->splitView();
    QWidget *sidebar = controller->splitViewController()->sidebarViewController();
    ASSERT_TRUE(waitUntil([&] { return static_cast<bool>(controller->statusBarLeadingInset() > 0
                                 && controller->statusBarLeadingInset() == sidebar->width()); }, 5000));
    const int sidebarEdge = sidebar->width();
    EXPECT_EQ(controller->statusBarView()->x(), sidebarEdge);
    split->setSizes({0, split->width()});
    controller->updateStatusBarLeadingInset();
    EXPECT_EQ(controller->statusBarLeadingInset(), 0);
    EXPECT_EQ(controller->statusBarView()->x(), 0);
}

TEST_F(StatusBarTest, TheTitleNamesTheActiveFolder)
{
    tree.folder("Projects");
    open();
    showFolder(tree.path("Projects"));
    controller->updateWindowTitle();
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("Projects"));
    showFolder(QStringLiteral("/"));
    controller->updateWindowTitle();
    EXPECT_EQ(controller->window()->windowTitle(), QStringLiteral("/"));
}

// Another program writes into the folder whose contents the next column shows: the column lists
// the new entries, and the bar counts them without a click.
TEST_F(StatusBarTest, TheCountsFollowAColumnThatFollowsTheDisk)
{
    struct Case
    {
        const char *name;
        bool fileSelectedInTheNextColumn;
        QString expected;
    };
    const Case cases[] = {
        {"the folder selected", false, items(3)},
        {"a file in its column selected", true, L10n::format(QStringLiteral("status.items.selectedFormat"), {"3", "1"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("%1/a").arg(QString::fromLatin1(c.name).replace(' ', '_'));
        tree.file(folder + "/f0");
        open();
        showFolder(tree.path(folder.section('/', 0, 0)));
        pane()->viewModel()->changeViewMode(ViewMode::column);
        ColumnViewController *columns = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            columns = qobject_cast<ColumnViewController *>(
                qobject_cast<PaneContainerWindowPane *>(pane())->container()->currentViewController());
            return columns && !columns->columnViews().isEmpty() && columns->columnViews()[0]->itemModel()->rowCount() == 1;
        }));
        columns->columnViews()[0]->selectRowsExclusively({0});
        ASSERT_TRUE(waitUntil([&] {
            return columns->columnViews().size() == 2 && columns->columnViews()[1]->itemModel()->rowCount() == 1;
        }));
        if (c.fileSelectedInTheNextColumn) {
            columns->columnViews()[1]->selectRowsExclusively({0});
            ASSERT_TRUE(waitUntil([&] { return pane()->viewModel()->selectedItemCount() == 1
                                               && pane()->viewModel()->selectedItems().items().first()->name() == "f0"; }));
        }
        ASSERT_EQ(itemText(), c.fileSelectedInTheNextColumn
                                  ? L10n::format(QStringLiteral("status.items.selectedFormat"), {"1", "1"})
                                  : L10n::format(QStringLiteral("status.items.countFormat.one"), {"1"}));

        tree.file(folder + "/f1");
        tree.file(folder + "/f2");
        ASSERT_TRUE(waitUntil([&] { return columns->columnViews().size() >= 2 && columns->columnViews()[1]->itemModel()->rowCount() == 3; }));
        // The bar is not asked again here: the column's re-read must bring it up to date.
        EXPECT_TRUE(waitUntil([&] {
            return !controller->isStatusCountPending() && controller->statusBarView()->itemStatusText() == c.expected;
        })) << controller->statusBarView()->itemStatusText().toStdString();
        controller.reset();
    }
}

} // namespace
