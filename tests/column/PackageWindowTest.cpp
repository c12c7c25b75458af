// The window that browses the inside of a package.
#include "ColumnViewFixture.h"

#include "column/PackageWindowController.h"
#include "model/AppNotification.h"
#include "platform/NotificationCenter.h"

#include <QFile>
#include <QPointer>

namespace {

class PackageWindowTest : public testing::Test
{
protected:
    TempTree tree;

    void TearDown() override
    {
        for (PackageWindowController *window : PackageWindowController::openWindows())
            window->close();
        drainEvents();
    }

    static void settle(ColumnViewController &view)
    {
        bool settled = false;
        view.performAfterColumnsSettle([&settled] { settled = true; });
        ASSERT_TRUE(waitUntil([&] { return settled; }));
        drainEvents();
    }
};

TEST_F(PackageWindowTest, OpensCentredWithItsNameAndListsThePackage)
{
    tree.file(QStringLiteral("Tool.app/Contents/Info.plist"), "<plist/>");
    tree.folder(QStringLiteral("Plain"));
    EXPECT_EQ(PackageWindowController::open(QUrl::fromLocalFile(tree.path(QStringLiteral("Plain")))), nullptr);

    PackageWindowController *window = PackageWindowController::open(QUrl::fromLocalFile(tree.path(QStringLiteral("Tool.app"))));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(800, 500));
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tool.app"));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    ColumnViewController &view = *window->columnViewController();
    ASSERT_TRUE(waitUntil([&] { return !view.columnViews().isEmpty() && view.columnViews()[0]->itemModel()->rowCount() == 1; }));
    EXPECT_EQ(view.columnViews()[0]->itemModel()->items().constFirst()->name(), QStringLiteral("Contents"));
    EXPECT_EQ(view.delegate(), nullptr);
}

// Entries that come and go inside the package while its window is open show in its first
// column as the package's listing has them.
TEST_F(PackageWindowTest, TheFirstColumnFollowsThePackagesListing)
{
    tree.file(QStringLiteral("Tool.app/Contents/Info.plist"), "<plist/>");
    PackageWindowController *window = PackageWindowController::open(QUrl::fromLocalFile(tree.path(QStringLiteral("Tool.app"))));
    ASSERT_NE(window, nullptr);
    ColumnViewController &view = *window->columnViewController();
    const auto shownNames = [&view] {
        QStringList names;
        if (!view.columnViews().isEmpty())
            for (const FileItemPtr &item : view.columnViews()[0]->itemModel()->items())
                names << item->name();
        return names;
    };
    ASSERT_TRUE(waitUntil([&] { return shownNames() == QStringList{QStringLiteral("Contents")}; }));
    settle(view);

    tree.file(QStringLiteral("Tool.app/Readme.txt"), "read me");
    EXPECT_TRUE(waitUntil([&] { return shownNames() == QStringList{QStringLiteral("Contents"), QStringLiteral("Readme.txt")}; }))
        << shownNames().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(QFile::remove(tree.path(QStringLiteral("Tool.app/Readme.txt"))));
    EXPECT_TRUE(waitUntil([&] { return shownNames() == QStringList{QStringLiteral("Contents")}; }))
        << shownNames().join(QLatin1Char(',')).toStdString();
}

TEST_F(PackageWindowTest, TwoWindowsLiveApartAndClosingOneLeavesTheOther)
{
    tree.file(QStringLiteral("Tool.app/Contents/Info.plist"), "<plist/>");
    const QUrl package = QUrl::fromLocalFile(tree.path(QStringLiteral("Tool.app")));
    QPointer<PackageWindowController> first = PackageWindowController::open(package);
    QPointer<PackageWindowController> second = PackageWindowController::open(package);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->viewModel(), second->viewModel());
    EXPECT_EQ(PackageWindowController::openWindows(), (QList<PackageWindowController *>{first, second}));
    first->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(PackageWindowController::openWindows(), QList<PackageWindowController *>{second});
    NotificationCenter::shared().post(AppNotification::directoryChanged); // the other one still answers
    drainEvents();
    EXPECT_FALSE(second.isNull());
}

TEST_F(PackageWindowTest, AChangeElsewhereKeepsTheChain)
{
    tree.file(QStringLiteral("Tool.app/Contents/MacOS/tool"), "bin");
    tree.folder(QStringLiteral("Elsewhere"));
    PackageWindowController *window = PackageWindowController::open(QUrl::fromLocalFile(tree.path(QStringLiteral("Tool.app"))));
    ASSERT_NE(window, nullptr);
    ColumnViewController &view = *window->columnViewController();
    ASSERT_TRUE(waitUntil([&] { return !view.columnViews().isEmpty() && view.columnViews()[0]->itemModel()->rowCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !window->viewModel()->isLoading(); }));
    settle(view);
    view.columnViews()[0]->selectRowsExclusively({0});
    drainEvents();
    settle(view);
    ASSERT_EQ(view.columnViews().size(), 2);
    NotificationCenter::shared().post(AppNotification::directoryChanged,
                                      QVariant::fromValue(QUrl::fromLocalFile(tree.path(QStringLiteral("Elsewhere")))));
    drainEvents();
    settle(view);
    EXPECT_EQ(view.columnViews().size(), 2);
    EXPECT_EQ(view.columnViews()[0]->selectedRows(), QList<int>{0});
}

} // namespace
