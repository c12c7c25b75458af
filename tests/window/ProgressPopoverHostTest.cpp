#include "window/MainWindowController.h"

#include "WindowFixture.h"

#include "platform/L10n.h"
#include "platform/ui/MenuItemInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "window/MainSplitViewController.h"
#include "window/ContentSplitViewController.h"
#include "window/ProgressPopoverHost.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "support/EventLoop.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>

namespace {

class ProgressPopoverHostTest : public WindowFixture
{
protected:
    std::unique_ptr<MainWindowController> controller;
    ProgressToolbarItemView *progressItem = nullptr;

    void SetUp() override
    {
        WindowFixture::SetUp();
        controller = std::make_unique<MainWindowController>(false, std::nullopt, std::nullopt);
        progressItem = new ProgressToolbarItemView(controller->window());
        controller->setProgressToolbarView(progressItem);
        controller->showWindow();
    }

    void TearDown() override
    {
        controller.reset();
        WindowFixture::TearDown();
    }

    WindowPane *pane() const { return controller->activePane(); }

    // A finished operation on the shared tracker with the given related items and folders and
    // one failure whose destination is failedDestination (none: no failure).
    QUuid recordResult(const QList<QUrl> &items, const QList<QUrl> &folders,
                       const std::optional<QString> &failedDestination = std::nullopt)
    {
        auto &tracker = FileOperationProgressTracker::shared();
        auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), QStringLiteral("Copy"), false, Progress::create(1, Progress::Unit::Items),
            {url(tree.path("source"))}, {QStringLiteral("source")}, QStringLiteral("dest"),
            QDateTime::currentDateTimeUtc(), controller->operationWindowID(), std::nullopt});
        tracker.registerOperation(info);
        if (failedDestination) {
            tracker.appendFailure({QUuid::createUuid(), info->id, url(tree.path("source")), url(*failedDestination),
                                   QStringLiteral("Copy"), QStringLiteral("failed"), true,
                                   QDateTime::currentDateTimeUtc()});
        }
        tracker.completeOperation(info->id, failedDestination ? 0 : 1, false, QDateTime::currentDateTimeUtc(), items,
                                  folders);
        return info->id;
    }

    bool popoverShown() const { return controller->progressPopover() && controller->progressPopover()->isShown(); }
    QString popoverDetails() const
    {
        return controller->progressPopover()->contentViewController()->detailsView()->toPlainText();
    }
    QString shownFolder() const { return pane()->viewModel()->currentURL().path(); }
};

TEST_F(ProgressPopoverHostTest, TheProgressItemOpensAndClosesItsPopoverBelowIt)
{
    EXPECT_FALSE(controller->isProgressPopoverVisible());
    controller->toggleProgressPopover(progressItem);
    ASSERT_TRUE(popoverShown());
    EXPECT_TRUE(controller->isProgressPopoverVisible());
    EXPECT_EQ(controller->progressPopover()->anchor(), progressItem);
    const QPoint anchorBottom = progressItem->mapToGlobal(QPoint(0, progressItem->height()));
    EXPECT_GE(controller->progressPopover()->y(), anchorBottom.y());

    QPointer<ProgressPopoverHost> first = controller->progressPopover();
    controller->toggleProgressPopover(progressItem);
    EXPECT_FALSE(popoverShown());
    controller->toggleProgressPopover(progressItem);
    EXPECT_TRUE(popoverShown());
    EXPECT_NE(controller->progressPopover(), first.data());
}

// A popover closed by Escape is gone with its list: nothing of it is left to reload, set its
// current row and tell the accessibility bridge of it when a job ends later.
TEST_F(ProgressPopoverHostTest, AClosedPopoverLeavesNothingBehind)
{
    const auto popoverLists = [] {
        int count = 0;
        for (QWidget *widget : QApplication::allWidgets())
            count += qobject_cast<ProgressPopoverViewController *>(widget) != nullptr ? 1 : 0;
        return count;
    };
    recordResult({}, {});
    controller->toggleProgressPopover(progressItem);
    ASSERT_TRUE(waitUntil([&] { return popoverShown() && QApplication::activePopupWidget() == controller->progressPopover(); }));
    ASSERT_EQ(popoverLists(), 1);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(waitUntil([&] { return controller->progressPopover() == nullptr && popoverLists() == 0; }))
        << popoverLists() << " popover lists left";
    recordResult({}, {});
    drainEvents();
    EXPECT_EQ(popoverLists(), 0);
    EXPECT_FALSE(controller->isProgressPopoverVisible());
}

// The popover holds the keyboard while it is open; the window's menu keys still act: a key bound
// to a window command closes the popover and runs the command, while a plain key (Delete, which
// trashes the window's selection) stays the popover's.
TEST_F(ProgressPopoverHostTest, TheWindowsMenuKeysActThroughAnOpenPopover)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool runsCommand;
    };
    const Case cases[] = {
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, true},
        {"a function key", Qt::Key_F12, Qt::NoModifier, true},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, false},
        {"a letter", Qt::Key_Q, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *command = new QAction(controller->window());
        command->setShortcut(QKeySequence(c.key | c.modifiers));
        controller->window()->addAction(command);
        int runs = 0;
        QObject::connect(command, &QAction::triggered, command, [&runs] { ++runs; });

        controller->toggleProgressPopover(progressItem);
        ASSERT_TRUE(waitUntil([&] { return popoverShown() && QApplication::activePopupWidget() == controller->progressPopover(); }));
        // The keys go where the popup sends them: its focus widget, else the popup itself.
        QWidget *keys = QApplication::focusWidget();
        if (!keys || keys->window() != controller->progressPopover())
            keys = controller->progressPopover();
        QTest::keyClick(keys, c.key, c.modifiers);

        EXPECT_EQ(runs, c.runsCommand ? 1 : 0);
        EXPECT_EQ(popoverShown(), !c.runsCommand);
        if (popoverShown())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
        delete command;
    }
}

// Undo and Redo are no shortcuts of the window's (a field undoes its own typing first): the
// window answers them from its Edit menu. Typed in an open popover they close it and run the
// window's Undo and Redo, as the menu reading "Undo Copy Ctrl+Z" promises.
TEST_F(ProgressPopoverHostTest, UndoAndRedoActThroughAnOpenPopover)
{
    QMenu *edit = controller->window()->menuBar()->addMenu(QStringLiteral("Edit"));
    QStringList steps;
    for (const char *name : {"undo:", "redo:"}) {
        QAction *item = edit->addAction(QString::fromLatin1(name));
        MenuItemInfo::setActionName(item, QString::fromLatin1(name));
        QObject::connect(item, &QAction::triggered, item, [&steps, name] { steps << QString::fromLatin1(name); });
    }
    struct Case
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        const char *step;
    };
    for (const Case &c : {Case{"Ctrl+Z", Qt::ControlModifier, "undo:"},
                          Case{"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, "redo:"}}) {
        SCOPED_TRACE(c.name);
        steps.clear();
        controller->toggleProgressPopover(progressItem);
        ASSERT_TRUE(waitUntil([&] { return popoverShown() && QApplication::activePopupWidget() == controller->progressPopover(); }));
        QWidget *keys = QApplication::focusWidget();
        if (!keys || keys->window() != controller->progressPopover())
            keys = controller->progressPopover();
        QTest::keyClick(keys, Qt::Key_Z, c.modifiers);

        EXPECT_EQ(steps, QStringList{QString::fromLatin1(c.step)});
        EXPECT_FALSE(popoverShown());
        if (popoverShown())
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
    }
}

// The window's popover retries a failed item through the file operations: Retry copies the
// source to the destination that failed and the failure goes.
TEST_F(ProgressPopoverHostTest, RetryInTheWindowsPopoverRunsTheFailedCopyAgain)
{
    tree.file("source", "again");
    tree.folder("dest");
    const QString destination = tree.path("dest/copy.txt");
    recordResult({}, {}, destination);
    auto &tracker = FileOperationProgressTracker::shared();
    ASSERT_FALSE(tracker.failedFiles().value().isEmpty());
    const QUuid failure = tracker.failedFiles().value().constLast().id;
    controller->toggleProgressPopover(progressItem);
    ASSERT_TRUE(popoverShown());
    controller->progressPopover()->contentViewController()->retryFailedFile(failure);
    ASSERT_TRUE(waitUntil([&] {
        const QList<FailedFileInfo> failures = tracker.failedFiles().value();
        return std::none_of(failures.cbegin(), failures.cend(), [&](const FailedFileInfo &row) { return row.id == failure; });
    }));
    QFile copy(destination);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("again"));
}

TEST_F(ProgressPopoverHostTest, AMinimisedWindowHasNoVisiblePopoverEvenWhileThePopupIsOpen)
{
    controller->toggleProgressPopover(progressItem);
    controller->window()->showMinimized();
    EXPECT_TRUE(controller->progressPopover()->isShown());
    EXPECT_FALSE(controller->isProgressPopoverVisible());
}

TEST_F(ProgressPopoverHostTest, ASuccessfulOperationShowsItsFolderWithItsItemsSelectedAndNoPopover)
{
    const QString folder = tree.folder("target");
    const QString copied = tree.file("target/copied.txt");
    tree.file("target/other.txt");
    const QUuid id = recordResult({url(copied)}, {});
    controller->revealOperationResult(id, true);
    EXPECT_EQ(shownFolder(), folder);
    waitUntil([&] { return (pane()->viewModel()->selectedItemCount()) == (1); }, 10000);
    ASSERT_EQ(pane()->viewModel()->selectedItemCount(), 1);
    EXPECT_EQ(pane()->viewModel()->selectedItems().items().first()->url().path(), copied);
    EXPECT_FALSE(popoverShown());
}

TEST_F(ProgressPopoverHostTest, OpeningAFinishedOperationDecidesBetweenFolderAndPopover)
{
    struct Case
    {
        const char *name;
        bool withFailure;
        bool deleteFolder;
        bool twoTargets;
        bool known;
        bool expectNavigated;
        bool expectFocused;
        bool expectNotice;
    };
    const Case cases[] = {
        {"failed items as well", true, false, false, true, true, true, false},
        {"destination deleted", false, true, false, true, false, true, true},
        {"two related folders", false, false, true, true, false, true, false},
        {"unknown to the coordinator", false, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = shownFolder();
        const QString folder = tree.folder(QStringLiteral("target-%1").arg(c.name));
        const QString item = tree.file(QStringLiteral("target-%1/item").arg(c.name));
        QList<QUrl> folders;
        if (c.twoTargets)
            folders << url(tree.folder(QStringLiteral("second-%1").arg(c.name)));
        const QUuid id = recordResult({url(item)}, folders,
                                      c.withFailure ? std::optional<QString>(folder + "/failed") : std::nullopt);
        if (c.deleteFolder) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        controller->revealOperationResult(id, c.known);

        EXPECT_EQ(shownFolder(), c.expectNavigated ? folder : before);
        ASSERT_TRUE(popoverShown());
        ProgressPopoverViewController *content = controller->progressPopover()->contentViewController();
        EXPECT_EQ(content->focusedResultID(), c.expectFocused ? std::optional<QUuid>(id) : std::nullopt);
        const QString notice = L10n::format(QStringLiteral("operation.notification.folderUnavailable"), {folder});
        EXPECT_EQ(popoverDetails().contains(notice), c.expectNotice);
        if (!c.known) {
            EXPECT_TRUE(popoverDetails().contains(L10n::text(QStringLiteral("operation.notification.resultUnavailable"))));
        }
        controller->toggleProgressPopover(progressItem);
        ASSERT_FALSE(popoverShown());
    }
}

TEST_F(ProgressPopoverHostTest, ShowingARelatedFolderLeavesTheDropZoneFirst)
{
    const QString folder = tree.folder("shown");
    pane()->enterDropZoneMode();
    ASSERT_TRUE(pane()->isDropZoneMode());
    OperationRelatedTarget target{url(folder), {url(tree.path("shown/gone"))}};
    EXPECT_TRUE(controller->revealRelatedTarget(target));
    EXPECT_FALSE(pane()->isDropZoneMode());
    EXPECT_EQ(shownFolder(), folder);

    EXPECT_FALSE(controller->revealRelatedTarget({url(tree.path("missing")), {}}));
    EXPECT_EQ(shownFolder(), folder);
}

TEST_F(ProgressPopoverHostTest, WithoutAProgressItemNoPopoverOpensForAResult)
{
    controller->setProgressToolbarView(nullptr);
    controller->showResultInProgressPopover(QUuid::createUuid(), false, std::nullopt);
    EXPECT_EQ(controller->progressPopover(), nullptr);
}

TEST_F(ProgressPopoverHostTest, ATornOffTabBecomesTheOnlyTabAndTheWindowGrowsBackToItsFrame)
{
    MainWindowController source(false, std::nullopt, std::nullopt);
    source.splitViewController()->openNewWorkspaceTab();
    ContentTabsViewController *sourceTabs = source.splitViewController()->contentTabsViewController();
    ASSERT_EQ(sourceTabs->tabs().size(), 2);
    const TabItem moved = sourceTabs->tabs().last();
    sourceTabs->closeTab(1, false, false);

    controller->splitViewController()->openNewWorkspaceTab();
    const QRect frame = controller->window()->geometry();
    controller->showWindowWithFadeIn(moved, QPoint(400, 300));
    ContentTabsViewController *tabs = controller->splitViewController()->contentTabsViewController();
    ASSERT_EQ(tabs->tabs().size(), 1);
    EXPECT_EQ(tabs->tabs().first().id, moved.id);
    EXPECT_EQ(controller->splitViewController()->currentContentSplitViewController(), moved.contentController.get());
    EXPECT_EQ(controller->splitViewController()->leftPaneContainer(),
              moved.contentController->topPanesController()->leftPaneContainer());
    waitUntil([&] { return (controller->window()->windowOpacity()) == (1.0); }, 5000);
    ASSERT_EQ(controller->window()->windowOpacity(), 1.0);
    waitUntil([&] { return (controller->window()->geometry()) == (frame); }, 5000);
    ASSERT_EQ(controller->window()->geometry(), frame);
    EXPECT_EQ(controller->window()->minimumSize(), QSize(800, 600));
}

} // namespace
