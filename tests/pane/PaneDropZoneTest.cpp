#include "PaneFixture.h"

#include "column/ColumnViewController.h"
#include "dropzone/DropZoneManager.h"
#include "dropzone/ui/DropZoneCleanupPopoverViewController.h"
#include "dropzone/ui/DropZoneEmptyStateView.h"
#include "dropzone/ui/DropZonePopover.h"
#include "dropzone/ui/DropZoneStatusBarView.h"
#include "dropzone/ui/DropZoneWarningPopoverViewController.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "pane/PaneHeaderView.h"
#include "pane/PathBarView.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/MenuItemInfo.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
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
    QStringList chooserQuestions;
    std::optional<QString> chosenFolder;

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
        env.chooseOriginalLocation = [this](QWidget *, const QString &message) {
            chooserQuestions << message;
            return chosenFolder;
        };
        return makePaneIn(url(relative), std::move(env), active);
    }

    static void settle(PaneContainerViewController &pane)
    {
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        EXPECT_TRUE(waitUntil([&] { return !pane.viewModel()->isLoading(); }));
        drainEvents();
    }

    QUrl holding() const { return QUrl::fromLocalFile(tree.path(QStringLiteral("Holding/DropZone"))); }

    // Staged items that came from the folder "origin".
    void ensureStaged(const QStringList &names = {QStringLiteral("kept.txt")})
    {
        dropZone->ensureDropZoneFolder();
        DropZoneManager::Metadata metadata;
        for (const QString &name : names) {
            tree.file(QStringLiteral("Holding/DropZone/") + name);
            metadata.files.insert(name, {tree.path(QStringLiteral("origin/") + name), QDateTime::currentDateTime(),
                                         DropZoneManager::FileOperation::Move});
        }
        dropZone->setMetadata(metadata);
        ASSERT_TRUE(dropZone->saveMetadata());
    }

    QList<DropZonePopover *> popovers() const
    {
        QList<DropZonePopover *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *popover = qobject_cast<DropZonePopover *>(widget); popover && popover->isVisible())
                shown << popover;
        return shown;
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

    // Drags and clicks reach the file view below it: the widget under the pointer is one that
    // takes drops, and a click there activates the pane.
    const QPoint centre = pane->contentContainerView()->rect().center();
    QWidget *under = pane->contentContainerView()->childAt(centre);
    while (under && !under->acceptDrops())
        under = under->parentWidget();
    ASSERT_NE(under, nullptr) << "nothing under the empty state takes a drop";
    EXPECT_TRUE(pane->currentViewController()->isAncestorOf(under));
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(pane->contentContainerView(), centre));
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

TEST_F(PaneDropZoneTest, PutBackTakesTheSelectionOrEverythingBackAndReloadsThePane)
{
    ensureStaged({QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("three.txt")});
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    const FileItemPtr two = listed(*pane, QStringLiteral("Holding/DropZone/two.txt"));
    ASSERT_NE(two, nullptr);
    pane->viewModel()->setSelectedItems(FileItemSet{two});
    pane->putBackSelected();
    ASSERT_TRUE(waitUntil([&] { return listed(*pane, QStringLiteral("Holding/DropZone/two.txt")) == nullptr; }));
    EXPECT_TRUE(tree.exists(QStringLiteral("origin/two.txt")));
    EXPECT_TRUE(tree.exists(QStringLiteral("Holding/DropZone/one.txt")));
    EXPECT_EQ(FileOperationManager::shared().undoManager().undoActionName(), L10n::text(QStringLiteral("dropzone.undo.putBack")));

    pane->putBackAll();
    ASSERT_TRUE(waitUntil([&] { return pane->emptyStateView() != nullptr; }));
    EXPECT_TRUE(tree.exists(QStringLiteral("origin/one.txt")) && tree.exists(QStringLiteral("origin/three.txt")));
    EXPECT_TRUE(dropZone->metadata().files.isEmpty());
}

TEST_F(PaneDropZoneTest, ReSpecifyingTheFirstSelectedOrphanClearsTheWarning)
{
    ensureStaged({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("origin"))).removeRecursively());
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    ASSERT_EQ(pane->dropZoneOrphanCount(), 2);

    // Nothing selected, or the chooser cancelled: nothing changes.
    pane->respecifyOriginalLocation();
    EXPECT_TRUE(chooserQuestions.isEmpty());
    FileItemSet both;
    for (const QString &name : {QStringLiteral("b.txt"), QStringLiteral("a.txt")})
        both.insert(listed(*pane, QStringLiteral("Holding/DropZone/") + name));
    pane->viewModel()->setSelectedItems(both);
    pane->respecifyOriginalLocation();
    EXPECT_EQ(chooserQuestions, QStringList{L10n::format(QStringLiteral("panel.chooseOriginalLocation.messageFormat"),
                                                         {QStringLiteral("a.txt")})})
        << "the first in the view's order";
    EXPECT_EQ(dropZone->entryForFileName(QStringLiteral("a.txt"))->originalPath, tree.path(QStringLiteral("origin/a.txt")));

    // One item re-pointed per command, and the pane counts again.
    chosenFolder = tree.path(QStringLiteral("work"));
    pane->respecifyOriginalLocation();
    EXPECT_EQ(dropZone->entryForFileName(QStringLiteral("a.txt"))->originalPath, tree.path(QStringLiteral("work/a.txt")));
    EXPECT_EQ(dropZone->entryForFileName(QStringLiteral("b.txt"))->originalPath, tree.path(QStringLiteral("origin/b.txt")));
    settle(*pane);
    EXPECT_EQ(pane->dropZoneStatusBar()->orphanCount(), 1);
    pane->viewModel()->setSelectedItems(FileItemSet{listed(*pane, QStringLiteral("Holding/DropZone/b.txt"))});
    pane->respecifyOriginalLocation();
    settle(*pane);
    EXPECT_EQ(pane->dropZoneStatusBar()->orphanCount(), 0);
    EXPECT_FALSE(pane->dropZoneStatusBar()->warningButton()->isVisible());
}

TEST_F(PaneDropZoneTest, TheBarsButtonsOpenANewPopoverEachAndTheWarningReloadsThePane)
{
    ensureStaged({QStringLiteral("a.txt")});
    ASSERT_TRUE(QDir(tree.path(QStringLiteral("origin"))).removeRecursively());
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    DropZoneStatusBarView *bar = pane->dropZoneStatusBar();
    ASSERT_TRUE(bar->warningButton()->isVisible());

    bar->cleanupButton()->click();
    ASSERT_EQ(popovers().size(), 1);
    DropZonePopover *first = popovers().constFirst();
    EXPECT_NE(qobject_cast<DropZoneCleanupPopoverViewController *>(first->content()), nullptr);
    EXPECT_LT(first->geometry().bottom(), bar->cleanupButton()->mapToGlobal(QPoint(0, 0)).y());
    first->close();
    ASSERT_TRUE(waitUntil([&] { return popovers().isEmpty(); }));

    bar->warningButton()->click();
    ASSERT_EQ(popovers().size(), 1);
    auto *warning = qobject_cast<DropZoneWarningPopoverViewController *>(popovers().constFirst()->content());
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->orphanedFiles(), (QList<OrphanedFileInfo>{{QStringLiteral("a.txt"), tree.path(QStringLiteral("origin/a.txt"))}}));
    chosenFolder = tree.path(QStringLiteral("work"));
    warning->respecifyOriginalLocation(0);
    EXPECT_TRUE(warning->orphanedFiles().isEmpty());
    settle(*pane);
    EXPECT_FALSE(bar->warningButton()->isVisible());
    EXPECT_EQ(chooserQuestions, QStringList{L10n::format(QStringLiteral("dropzone.warning.selectOriginal.messageFormat"),
                                                         {QStringLiteral("a.txt")})});
}

} // namespace

TEST_F(PaneDropZoneTest, AnItemInsideAStagedFolderOffersNeitherPutBackNorReSpecify)
{
    // A staged orphan "a.txt" and a staged folder that holds an "a.txt" of its own.
    ensureStaged({QStringLiteral("a.txt")});
    tree.file(QStringLiteral("Holding/DropZone/Alpha/a.txt"), "nested");
    DropZoneManager::Metadata metadata = dropZone->metadata();
    metadata.files[QStringLiteral("a.txt")].originalPath = tree.path(QStringLiteral("gone/a.txt"));
    metadata.files.insert(QStringLiteral("Alpha"), {tree.path(QStringLiteral("origin/Alpha")), QDateTime::currentDateTime(),
                                                    DropZoneManager::FileOperation::Move});
    dropZone->setMetadata(metadata);
    ASSERT_TRUE(dropZone->saveMetadata());
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    ASSERT_EQ(pane->dropZoneOrphanCount(), 1);
    const auto entries = [&](const FileItemPtr &item) {
        QStringList shown;
        const std::unique_ptr<QMenu> menu = pane->makeItemContextMenu({item}, QRect(10, 10, 40, 20));
        for (const QString &command : {QStringLiteral("putBackSelected"), QStringLiteral("respecifyOriginalLocation")})
            if (QAction *action = MenuItemInfo::findInTree(menu.get(), command); action && action->isEnabled())
                shown << command;
        return shown;
    };
    const FileItemPtr nested = FileItem::make(url(QStringLiteral("Holding/DropZone/Alpha/a.txt")));
    EXPECT_EQ(entries(nested), QStringList{});
    EXPECT_EQ(entries(listed(*pane, QStringLiteral("Holding/DropZone/a.txt"))),
              (QStringList{QStringLiteral("putBackSelected"), QStringLiteral("respecifyOriginalLocation")}));
}

TEST_F(PaneDropZoneTest, TheContextMenusEntriesPutBackAndRePointThroughTheDropZone)
{
    ensureStaged({QStringLiteral("one.txt"), QStringLiteral("two.txt"), QStringLiteral("lost.txt")});
    DropZoneManager::Metadata metadata = dropZone->metadata();
    metadata.files[QStringLiteral("lost.txt")].originalPath = tree.path(QStringLiteral("gone/lost.txt"));
    dropZone->setMetadata(metadata);
    ASSERT_TRUE(dropZone->saveMetadata());
    auto pane = makeDropZonePane();
    ASSERT_TRUE(pane->enterDropZoneMode());
    settle(*pane);
    ASSERT_EQ(pane->dropZoneOrphanCount(), 1);
    const auto trigger = [&](const QStringList &names, const QString &entry) {
        FileItemList items;
        for (const QString &name : names)
            items << listed(*pane, QStringLiteral("Holding/DropZone/") + name);
        const std::unique_ptr<QMenu> menu = pane->makeItemContextMenu(items, QRect(10, 10, 40, 20));
        QAction *action = MenuItemInfo::findInTree(menu.get(), entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        ASSERT_TRUE(action->isEnabled()) << entry.toStdString();
        action->trigger();
    };

    trigger({QStringLiteral("two.txt")}, QStringLiteral("putBackSelected"));
    ASSERT_TRUE(waitUntil([&] { return listed(*pane, QStringLiteral("Holding/DropZone/two.txt")) == nullptr; }));
    EXPECT_TRUE(tree.exists(QStringLiteral("origin/two.txt")));
    EXPECT_TRUE(tree.exists(QStringLiteral("Holding/DropZone/one.txt")));

    chosenFolder = tree.path(QStringLiteral("work"));
    trigger({QStringLiteral("lost.txt")}, QStringLiteral("respecifyOriginalLocation"));
    EXPECT_EQ(chooserQuestions.size(), 1);
    EXPECT_EQ(dropZone->entryForFileName(QStringLiteral("lost.txt"))->originalPath,
              tree.path(QStringLiteral("work/lost.txt")));
    settle(*pane);
    EXPECT_EQ(pane->dropZoneOrphanCount(), 0);

    trigger({}, QStringLiteral("putBackAll"));
    ASSERT_TRUE(waitUntil([&] { return pane->emptyStateView() != nullptr; }));
    EXPECT_TRUE(tree.exists(QStringLiteral("origin/one.txt")) && tree.exists(QStringLiteral("work/lost.txt")));
    EXPECT_TRUE(dropZone->metadata().files.isEmpty());
}
