#include "PaneFixture.h"

#include "dropzone/DropZoneManager.h"
#include "dropzone/ui/DropZoneEmptyStateView.h"
#include "dropzone/ui/DropZoneStatusBarView.h"
#include "model/AppNotification.h"
#include "pane/PaneHeaderView.h"
#include "pane/PathBarView.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"
#include "column/ColumnViewController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

namespace {

// Panes whose drop zone is a holding folder inside the test's tree.
class PaneDropZoneTest : public PaneFixture
{
protected:
    std::unique_ptr<DropZoneManager> dropZone;
    QList<std::pair<QObject *, bool>> posts;
    QObject observer;

    void SetUp() override
    {
        tree.file(QStringLiteral("work/a.txt"));
        tree.folder(QStringLiteral("work/sub"));
        tree.folder(QStringLiteral("origin"));
        dropZone = std::make_unique<DropZoneManager>(tree.path(QStringLiteral("Holding/DropZone")));
        NotificationCenter::shared().addObserver(AppNotification::dropZoneStateChanged, &observer,
                                                 [this](const Notification &note) {
                                                     posts.append({note.sender(),
                                                                   note.userInfo.value(AppNotification::Key::isDropZone).toBool()});
                                                 });
    }

    std::unique_ptr<PaneContainerViewController> makeDropZonePane(const QString &relative = QStringLiteral("work"),
                                                                  bool active = true)
    {
        PaneEnvironment env = environment();
        env.dropZone = dropZone.get();
        auto pane = std::make_unique<PaneContainerViewController>(url(relative), env);
        pane->setDelegate(&owner, &owner);
        owner.panes << pane.get();
        if (active)
            owner.activate(pane.get());
        pane->resize(700, 500);
        pane->show();
        waitForListing(*pane);
        return pane;
    }

    static void settle(PaneContainerViewController &pane)
    {
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        EXPECT_TRUE(waitUntil([&] { return !pane.viewModel()->isLoading(); }));
        drainEvents();
    }

    QUrl holding() const { return QUrl::fromLocalFile(tree.path(QStringLiteral("Holding/DropZone"))); }

    // One staged item that came from the folder "origin".
    void ensureStaged()
    {
        dropZone->ensureDropZoneFolder();
        tree.file(QStringLiteral("Holding/DropZone/kept.txt"));
        DropZoneManager::Metadata metadata;
        metadata.files.insert(QStringLiteral("kept.txt"), {tree.path(QStringLiteral("origin/kept.txt")),
                                                          QDateTime::currentDateTime(), DropZoneManager::FileOperation::Move});
        dropZone->setMetadata(metadata);
        ASSERT_TRUE(dropZone->saveMetadata());
    }
};

TEST_F(PaneDropZoneTest, EnteringAndLeavingPostOnceEachAndOnlyInTheRightMode)
{
    auto pane = makeDropZonePane();
    pane->exitDropZoneMode(std::nullopt, true);
    EXPECT_TRUE(pane->enterDropZoneMode());
    EXPECT_TRUE(pane->enterDropZoneMode());
    pane->exitDropZoneMode(std::nullopt, true);
    pane->leaveDropZoneMode();
    using Post = std::pair<QObject *, bool>;
    EXPECT_EQ(posts, (QList<Post>{{pane.get(), true}, {pane.get(), false}}));
}

TEST_F(PaneDropZoneTest, AColumnPaneShowsTheDropZoneInItsOwnLayoutAndComesBackAsItWas)
{
    auto pane = makeDropZonePane();
    pane->viewModel()->changeViewMode(ViewMode::column);
    settle(*pane);
    ASSERT_NE(qobject_cast<ColumnViewController *>(pane->currentViewController()), nullptr);

    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    EXPECT_NE(qobject_cast<IconViewController *>(pane->currentViewController()), nullptr) << "icons for a new pane";
    EXPECT_EQ(pane->viewModel()->currentURL(), holding());
    EXPECT_TRUE(pane->viewModel()->isDropZoneMode());
    EXPECT_EQ(pane->savedNormalURL(), url(QStringLiteral("work")));
    EXPECT_EQ(pane->savedNormalViewMode(), ViewMode::column);
    EXPECT_FALSE(pane->pathBarView()->isVisible());
    EXPECT_FALSE(pane->paneHeaderView()->isHierarchyNavigationEnabled());
    ASSERT_NE(pane->dropZoneStatusBar(), nullptr);
    EXPECT_EQ(pane->dropZoneStatusBar()->geometry(), QRect(0, 476, 700, 24));
    EXPECT_EQ(pane->dropZoneStatusBar()->currentViewMode(), DropZoneStatusBarView::iconMode);
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("Holding/DropZone"))).exists());

    pane->exitDropZoneMode(std::nullopt, true);
    settle(*pane);
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("work")));
    EXPECT_NE(qobject_cast<ColumnViewController *>(pane->currentViewController()), nullptr);
    EXPECT_FALSE(pane->viewModel()->isDropZoneMode());
    EXPECT_EQ(pane->savedNormalURL(), std::nullopt);
    EXPECT_EQ(pane->savedNormalViewMode(), std::nullopt);
    EXPECT_TRUE(pane->pathBarView()->isVisible());
    EXPECT_TRUE(pane->paneHeaderView()->isHierarchyNavigationEnabled());
    EXPECT_EQ(pane->dropZoneStatusBar(), nullptr);
    EXPECT_EQ(pane->emptyStateView(), nullptr);
}

TEST_F(PaneDropZoneTest, LeavingTakesTheOverrideOrStaysForTheNavigationThatFollows)
{
    auto pane = makeDropZonePane();
    pane->viewModel()->changeViewMode(ViewMode::column);
    settle(*pane);

    // The window passes an explicit view mode.
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    pane->exitDropZoneMode(ViewMode::list, true);
    settle(*pane);
    EXPECT_NE(qobject_cast<ListViewController *>(pane->currentViewController()), nullptr);
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("work")));

    // Navigating a drop-zone pane elsewhere leaves the drop zone first, in the saved view mode.
    pane->viewModel()->changeViewMode(ViewMode::column);
    settle(*pane);
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    QPointer<PaneContainerViewController> guard(pane.get());
    ASSERT_TRUE(pane->viewModel()->navigate(url(QStringLiteral("work/sub")), true, [guard] {
        if (guard)
            guard->leaveDropZoneMode();
    }));
    settle(*pane);
    EXPECT_FALSE(pane->isDropZoneMode());
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("work/sub")));
    EXPECT_NE(qobject_cast<ColumnViewController *>(pane->currentViewController()), nullptr);
    EXPECT_EQ(pane->savedNormalURL(), std::nullopt);
}

TEST_F(PaneDropZoneTest, TheEmptyStateFollowsTheItemsAndAClickOnItActivatesThePane)
{
    auto other = makeDropZonePane();
    auto pane = makeDropZonePane(QStringLiteral("work"), false);
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    ASSERT_NE(pane->emptyStateView(), nullptr);
    EXPECT_EQ(pane->emptyStateView()->geometry(), pane->contentContainerView()->rect());
    EXPECT_TRUE(pane->emptyStateView()->isVisible());
    EXPECT_EQ(pane->emptyStateView()->titleLabel()->text(), L10n::text(QStringLiteral("paneMode.dropZone")));

    QTest::mouseClick(pane->emptyStateView(), Qt::LeftButton);
    EXPECT_EQ(owner.active, pane.get());

    // A file arrives: the watcher lists it and the empty state goes.
    tree.file(QStringLiteral("Holding/DropZone/dropped.txt"));
    ASSERT_TRUE(waitUntil([&] { return pane->emptyStateView() == nullptr; }));
    EXPECT_NE(listed(*pane, QStringLiteral("Holding/DropZone/dropped.txt")), nullptr);
    ASSERT_TRUE(QFile::remove(tree.path(QStringLiteral("Holding/DropZone/dropped.txt"))));
    ASSERT_TRUE(waitUntil([&] { return pane->emptyStateView() != nullptr; }));

    // A click on the status bar activates an inactive pane too; its toggles switch the layout.
    owner.activate(other.get());
    QTest::mouseClick(pane->dropZoneStatusBar(), Qt::LeftButton, {}, QPoint(300, 12));
    EXPECT_EQ(owner.active, pane.get());
    pane->dropZoneStatusBar()->listButton()->click();
    EXPECT_NE(qobject_cast<ListViewController *>(pane->currentViewController()), nullptr);
    EXPECT_EQ(pane->dropZoneViewMode(), 0);
    EXPECT_TRUE(pane->emptyStateView()->isVisible()) << "above the new view";
    pane->exitDropZoneMode(std::nullopt, true);
    EXPECT_EQ(pane->emptyStateView(), nullptr);
    // The layout is kept for the next time.
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    EXPECT_NE(qobject_cast<ListViewController *>(pane->currentViewController()), nullptr);
}

TEST_F(PaneDropZoneTest, TheWarningShowsOnceAnItemsFolderOfOriginIsGone)
{
    ensureStaged();
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    ASSERT_NE(pane->dropZoneStatusBar(), nullptr);
    EXPECT_FALSE(pane->dropZoneStatusBar()->warningButton()->isVisible());
    EXPECT_EQ(pane->dropZoneOrphanCount(), 0);

    ASSERT_TRUE(QDir(tree.path(QStringLiteral("origin"))).removeRecursively());
    pane->reloadContents();
    settle(*pane);
    EXPECT_EQ(pane->dropZoneStatusBar()->orphanCount(), 1);
    EXPECT_TRUE(pane->dropZoneStatusBar()->warningButton()->isVisible());
    EXPECT_EQ(dropZone->cachedOrphanedFiles(), QSet<QString>{QStringLiteral("kept.txt")});
}

TEST_F(PaneDropZoneTest, AFileWhereTheHoldingFolderBelongsKeepsThePaneAsItWas)
{
    tree.file(QStringLiteral("Holding/DropZone"), "not a folder");
    auto pane = makeDropZonePane();
    EXPECT_FALSE(pane->enterDropZoneMode());
    drainEvents();
    EXPECT_FALSE(pane->isDropZoneMode());
    EXPECT_FALSE(pane->viewModel()->isDropZoneMode());
    EXPECT_EQ(pane->savedNormalURL(), std::nullopt);
    EXPECT_EQ(pane->viewModel()->currentURL(), url(QStringLiteral("work")));
    EXPECT_EQ(pane->dropZoneStatusBar(), nullptr);
    EXPECT_TRUE(pane->pathBarView()->isVisible());
    EXPECT_TRUE(posts.isEmpty());
}

TEST_F(PaneDropZoneTest, APaneInTheDropZoneIgnoresSearchQueries)
{
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    pane->updateSearchQuery(QStringLiteral("a"));
    EXPECT_FALSE(pane->viewModel()->isSearchMode());
    EXPECT_EQ(pane->searchFilterBarView(), nullptr);
}

} // namespace
