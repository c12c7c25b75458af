#include "app/AppDelegate.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarViewController.h"
#include "sidebar/SystemSidebarItems.h"

#include "platform/ui/MenuItemInfo.h"

#include "archive/ui/DialogPasswordPrompter.h"
#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "fileops/ui/MessageBoxConflictPrompter.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "pane/PathBarView.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/ui/PreviewPanel.h"
#include "info/ui/FileInfoWindowController.h"
#include "progress/FileOperationProgressTracker.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowPane.h"

#include "support/EventLoop.h"
#include "support/FileOperationsSettled.h"
#include "support/FreshStoredDefaults.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Every case starts from and leaves no stored defaults and no file operation results, also when
// the whole program runs as one process.
class AppDelegateTest : public testing::Test
{
protected:
    FreshStoredDefaults freshDefaults;
    TempTree tree;
    std::unique_ptr<AppDelegate> delegate;
    int quitQuestions = 0;
    bool quitAnswer = false;

    void SetUp() override
    {
        forgetFileOperationResults();
        QApplication::setQuitOnLastWindowClosed(false);
        delegate = std::make_unique<AppDelegate>();
        WindowAlerts::shared().confirmQuit = [this](QWidget *) {
            ++quitQuestions;
            return quitAnswer;
        };
        WindowAlerts::shared().confirmCloseWindowWithTabs = [](QWidget *, int) { return true; };
    }

    void TearDown() override
    {
        // A case that quit leaves the shared operations asking again.
        FileOperationManager::shared().setQuestionsAnsweredCancel(false);
        waitForFileOperationsToSettle();
        delegate.reset();
        drainEvents();
        WindowAlerts::shared().reset();
        forgetFileOperationResults();
    }

    static void makeKey(MainWindowController *window)
    {
        QApplication::setActiveWindow(window->window());
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window->window(); }));
    }

    int windowCount() const { return int(delegate->windowControllers().size()); }

    static QUrl url(const QString &path) { return FilePath::toUrl(QFile::encodeName(path)); }

    QUrl shownFolder() const
    {
        return delegate->activeMainWindowController()->activePane()->viewModel()->currentURL();
    }

    // How the application's event loop ended after the Quit command: its status, and whether the
    // termination ran (connected as the program connects it).
    struct QuitRun
    {
        int status = -1;
        bool terminated = false;
    };
    static constexpr int quitDroppedStatus = 99;

    // Runs the application's event loop and, once it runs, sends the Quit command as the menu
    // sends it. A quit that is dropped leaves the loop running: it is ended here with
    // quitDroppedStatus, and the case fails on that.
    QuitRun quitFromTheMenu()
    {
        QuitRun run;
        QAction *terminate = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("terminate:"));
        EXPECT_TRUE(terminate && terminate->isEnabled());
        if (!terminate)
            return run;
        const QMetaObject::Connection termination =
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, delegate.get(), [&] {
                delegate->applicationWillTerminate();
                run.terminated = true;
            });
        QTimer::singleShot(0, terminate, &QAction::trigger);
        QTimer dropped;
        dropped.setSingleShot(true);
        QObject::connect(&dropped, &QTimer::timeout, [] { QCoreApplication::exit(quitDroppedStatus); });
        dropped.start(60000);
        run.status = QApplication::exec();
        QObject::disconnect(termination);
        return run;
    }

    // A folder of count small files.
    static QString folderOfManyFiles(const QString &path, int count)
    {
        EXPECT_TRUE(QDir().mkpath(path));
        for (int i = 0; i < count; ++i) {
            QFile file(path + QStringLiteral("/file-%1.txt").arg(i));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("some text") == 9);
        }
        return path;
    }

    static int entryCount(const QString &folder)
    {
        int count = 0;
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            entries.next();
            ++count;
        }
        return count;
    }

    // Starts a copy or a move of a folder of many files into destination, quits once the
    // destination shows the transfer under way, and checks what a Cancel leaves: the transfer
    // ended cancelled, the source whole, nothing of it in the destination.
    void quitWhileTransferring(bool move, const QString &destination)
    {
        constexpr int fileCount = 20000;
        const QString source = folderOfManyFiles(tree.path(QStringLiteral("src/tree")), fileCount);
        delegate->openNewWindow(true);
        const QList<QUrl> items{url(source)};
        FileOperationManager &operations = FileOperationManager::shared();
        if (move)
            operations.moveItems(items, url(destination), {});
        else
            operations.copyItems(items, url(destination), {});
        const QString target = destination + QStringLiteral("/tree");
        ASSERT_TRUE(waitUntil([&] {
            return QFileInfo::exists(target) && !QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        }));

        const QuitRun run = quitFromTheMenu();
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.terminated);
        const QList<FileOperationResult> results = FileOperationProgressTracker::shared().results().value();
        ASSERT_EQ(results.size(), 1) << "the transfer had ended when the quit ended";
        EXPECT_EQ(results.first().outcome, FileOperationOutcome::cancelled)
            << "the transfer was still under way at the quit";
        EXPECT_EQ(QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(entryCount(source), fileCount);
    }
};

TEST_F(AppDelegateTest, ANewWindowTakesTheSizeAndOriginOfTheWindowInFront)
{
    MainWindowController *first = delegate->openNewWindow(true);
    first->window()->setGeometry(300, 200, 900, 650);
    makeKey(first);
    delegate->newWindow();
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(delegate->windowControllers().last()->window()->geometry(), QRect(300, 200, 900, 650));
}

// A pane asks the running application for new windows: "Open in New Window" on a path-bar
// folder of an application window's pane opens that folder in a second window of the
// application, which keeps it among its windows.
TEST_F(AppDelegateTest, APanesOpenInNewWindowOpensTheFolderInANewApplicationWindow)
{
    const QUrl work = url(tree.folder(QStringLiteral("work")));
    MainWindowController *window = delegate->openNewWindow(true);
    WindowPane *pane = window->activePane();
    pane->viewModel()->navigate(work, true);
    const PathBarView *pathBar = pane->findChild<PathBarView *>();
    ASSERT_NE(pathBar, nullptr);
    QToolButton *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QToolButton *candidate : pathBar->pathButtons())
            if (PathBarView::folderOf(candidate) == work)
                button = candidate;
        return button != nullptr;
    }));
    QAction *openInNewWindow = nullptr;
    for (QAction *action : PathBarView::menuOf(button)->actions())
        if (action->objectName() == QStringLiteral("menu.openFolderInNewWindow"))
            openInNewWindow = action;
    ASSERT_NE(openInNewWindow, nullptr);
    openInNewWindow->trigger();
    ASSERT_EQ(windowCount(), 2);
    MainWindowController *opened = delegate->windowControllers().last();
    EXPECT_NE(opened, window);
    EXPECT_EQ(opened->activePane()->viewModel()->currentURL(), work);
}

TEST_F(AppDelegateTest, CloseWindowAsksOnlyBeforeTheLastMainWindowCloses)
{
    MainWindowController *first = delegate->openNewWindow(true);
    MainWindowController *second = delegate->openNewWindow(true);
    makeKey(second);
    delegate->closeWindow();
    drainEvents();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(quitQuestions, 0);

    makeKey(first);
    quitAnswer = false;
    delegate->closeWindow();
    EXPECT_EQ(quitQuestions, 1);
    EXPECT_EQ(windowCount(), 1);
    quitAnswer = true;
    delegate->closeWindow();
    drainEvents();
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(AppDelegateTest, CloseWindowOnAWindowWithTabsClosesTheSelectedTabOnly)
{
    MainWindowController *window = delegate->openNewWindow(true);
    makeKey(window);
    delegate->newTab();
    delegate->newTab();
    ContentTabsViewController *tabs = window->splitViewController()->contentTabsViewController();
    ASSERT_EQ(tabs->tabs().size(), 3);
    delegate->closeWindow();
    EXPECT_EQ(tabs->tabs().size(), 2);
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(quitQuestions, 0);
}

TEST_F(AppDelegateTest, CloseTabOnTheOnlyTabClosesTheWindow)
{
    MainWindowController *window = delegate->openNewWindow(true);
    delegate->openNewWindow(true);
    makeKey(window);
    delegate->closeTab();
    drainEvents();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_NE(delegate->windowControllers().first(), window);
}

TEST_F(AppDelegateTest, NewTabWithoutAWindowOpensOne)
{
    delegate->newTab();
    ASSERT_EQ(windowCount(), 1);
    EXPECT_EQ(delegate->windowControllers().first()->splitViewController()->contentTabsViewController()->tabs().size(),
              1);
}

TEST_F(AppDelegateTest, QuitClosesEveryWindowWithoutAQuestion)
{
    MainWindowController *window = delegate->openNewWindow(true);
    delegate->openNewWindow(true);
    makeKey(window);
    delegate->newTab();
    delegate->quit();
    drainEvents();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(quitQuestions, 0);
    EXPECT_TRUE(delegate->isQuitting());
}

// Quick Look declines a close and only hides itself; the quit ends the program all the same,
// with every other window closed.
TEST_F(AppDelegateTest, QuitEndsTheProgramWithQuickLookAndAnInfoWindowOpen)
{
    const QUrl file = url(tree.file(QStringLiteral("a.txt"), "text"));
    MainWindowController *window = delegate->openNewWindow(true);
    makeKey(window);
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    panel.makeKeyAndOrderFront(window->window());
    FileInfoWindowController::showWindows({file}, false);
    ASSERT_TRUE(waitUntil([&] { return panel.isVisible() && FileInfoWindowController::openWindows().size() == 1; }));

    const QuitRun run = quitFromTheMenu();
    EXPECT_EQ(run.status, 0) << "the event loop ended by the quit";
    EXPECT_TRUE(run.terminated);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_FALSE(panel.isVisible());
    drainEvents();
    EXPECT_TRUE(FileInfoWindowController::openWindows().isEmpty());
}

// A quit cancels a running transfer as its Cancel button does and waits for its clean-up: a
// folder that looks copied but misses files is never left behind.
TEST_F(AppDelegateTest, QuitCancelsARunningCopyAndRemovesWhatItCreated)
{
    quitWhileTransferring(false, tree.folder(QStringLiteral("dst")));
}

TEST_F(AppDelegateTest, QuitCancelsARunningMoveAcrossVolumesAndKeepsTheSource)
{
    ScratchVolume volume(512 * 1024 * 1024);
    REQUIRE_SCRATCH_VOLUME(volume);
    quitWhileTransferring(true, volume.path());
}

// Questions that come only once the quit has begun, while it waits for a busy operation and runs
// the main queue meanwhile: a paste whose name is taken at the destination (its names were looked
// for on a worker), and the offer that a failed Extract makes. Each is answered Cancel without
// reaching the screen, the quit ends, and the item already at the destination stays as it was.
TEST_F(AppDelegateTest, AQuestionThatComesWhileTheQuitWaitsIsAnsweredCancelUnseen)
{
    const QUrl source = url(tree.file(QStringLiteral("src/f00000"), "the new one"));
    const QString destination = tree.folder(QStringLiteral("dst"));
    tree.file(QStringLiteral("dst/f00000"), "the person's own");
    FileOperationManager &operations = FileOperationManager::shared();
    operations.setConflictPrompter(std::make_shared<MessageBoxConflictPrompter>());
    std::optional<bool> answer; // true: the question's action was taken
    struct Case
    {
        const char *name;
        // Asks once the quit has begun and calls answered with the answer.
        std::function<void(const std::function<void(bool)> &answered)> ask;
    };
    const Case cases[] = {
        {"a paste's name conflict",
         [&](const std::function<void(bool)> &answered) {
             operations.copyItems({source}, url(destination),
                                  [answered](bool success, const QList<QUrl> &) { answered(success); });
         }},
        {"a failed Extract's offer",
         [&](const std::function<void(bool)> &answered) {
             QTimer::singleShot(0, [answered] {
                 answered(DialogPasswordPrompter().offerCleanExtraction(QStringLiteral("Extract"),
                                                                        QStringLiteral("Try again?")));
             });
         }},
    };
    for (const Case &c : cases) {
        delegate = std::make_unique<AppDelegate>();
        FileOperationManager::shared().setQuestionsAnsweredCancel(false);
        delegate->openNewWindow(true);
        answer.reset();
        // An operation still at work when the quit comes, which ends once the question was
        // answered: the quit waits for it meanwhile.
        auto answeredPromise = std::make_shared<std::promise<void>>();
        const std::shared_future<void> answeredFuture = answeredPromise->get_future().share();
        operations.operationQueue().start([answeredFuture] { answeredFuture.wait_for(std::chrono::seconds(30)); });
        const QMetaObject::Connection asking =
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, delegate.get(), [&] {
                c.ask([&answer, answeredPromise](bool taken) {
                    answer = taken;
                    answeredPromise->set_value();
                });
            });
        // A dialog that reaches the screen is counted and closed, so that the quit can end for the
        // case to fail.
        int shown = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QDialog *>(window);
                    dialog && dialog->windowHandle() && dialog->windowHandle()->isVisible()) {
                    ++shown;
                    dialog->reject();
                }
        });
        watch.start(20);

        const QuitRun run = quitFromTheMenu();
        watch.stop();
        QObject::disconnect(asking);
        EXPECT_EQ(run.status, 0) << c.name << ": the quit's wait returned";
        EXPECT_TRUE(run.terminated) << c.name;
        EXPECT_EQ(shown, 0) << c.name << ": shown after the quit had begun";
        EXPECT_EQ(answer, std::optional<bool>(false)) << c.name << ": answered Cancel";
        waitForFileOperationsToSettle();
    }
    operations.setConflictPrompter(nullptr);
    EXPECT_EQ(tree.read(QStringLiteral("dst/f00000")), "the person's own");
    EXPECT_EQ(QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("f00000")}));
}

TEST_F(AppDelegateTest, HandOversFromOutside)
{
    tree.file("A/b.txt");
    tree.file("B/c.txt");
    const QUrl a = url(tree.path("A/b.txt"));
    const QUrl b = url(tree.path("B/c.txt"));
    const QByteArray aPath = FilePath::fromUrl(a).toPercentEncoding("/");
    const QByteArray bPath = FilePath::fromUrl(b).toPercentEncoding("/");
    struct Case
    {
        const char *name;
        QList<QUrl> urls;
        bool shown;
        QString folder; // relative to the tree; empty: nothing shown
    };
    const Case cases[] = {
        {"nothing usable makes no window", {QUrl("https://example.com/")}, false, {}},
        {"a file", {a}, true, "A"},
        {"own scheme first, the rest ignored",
         {QUrl::fromEncoded("vellumarch://open?path=" + bPath), a}, true, "B"},
        {"only the first own-scheme URL counts",
         {QUrl::fromEncoded("vellumarch://open?path=" + aPath), QUrl::fromEncoded("vellumarch://open?path=" + bPath)},
         true, "A"},
        {"an own-scheme URL of another host leaves the files", {QUrl::fromEncoded("vellumarch://show?path=" + aPath), b},
         true, "B"},
        {"an own-scheme URL yielding nothing and no file", {QUrl("vellumarch://open?path=")}, false, {}},
        {"a missing file", {url(tree.path("gone.txt"))}, false, {}},
    };
    for (const Case &c : cases) {
        delegate = std::make_unique<AppDelegate>();
        drainEvents();
        EXPECT_EQ(delegate->openURLsFromOutside(c.urls), c.shown) << c.name;
        if (c.folder.isEmpty()) {
            if (!c.shown && c.urls.first().scheme() == QStringLiteral("https")) {
                EXPECT_EQ(windowCount(), 0) << c.name;
            }
            continue;
        }
        ASSERT_EQ(windowCount(), 1) << c.name;
        EXPECT_EQ(shownFolder(), url(tree.path(c.folder))) << c.name;
    }
}

TEST_F(AppDelegateTest, HandOversGoToTheWindowInFront)
{
    tree.file("A/b.txt");
    MainWindowController *first = delegate->openNewWindow(true);
    MainWindowController *second = delegate->openNewWindow(true);
    makeKey(first);
    EXPECT_TRUE(delegate->openURLsFromOutside({url(tree.path("A/b.txt"))}));
    EXPECT_EQ(first->activePane()->viewModel()->currentURL(), url(tree.path("A")));
    EXPECT_NE(second->activePane()->viewModel()->currentURL(), url(tree.path("A")));
    EXPECT_EQ(windowCount(), 2);
}

// The desktop's "show folders" request opens each folder itself, the first in the window in
// front and each further one in a window of its own; a file among them is shown in its folder.
TEST_F(AppDelegateTest, FoldersFromOutsideOpenEachFolder)
{
    const QUrl photos = url(tree.folder("Photos"));
    const QUrl music = url(tree.folder("Music"));
    MainWindowController *front = delegate->openNewWindow(true);
    makeKey(front);
    EXPECT_TRUE(delegate->openFoldersFromOutside({photos, music}));
    ASSERT_EQ(windowCount(), 2);
    EXPECT_EQ(front->activePane()->viewModel()->currentURL(), photos);
    EXPECT_EQ(delegate->windowControllers().last()->activePane()->viewModel()->currentURL(), music);

    EXPECT_FALSE(delegate->openFoldersFromOutside({url(tree.path("gone"))}));
    EXPECT_EQ(windowCount(), 2);
}

// The desktop's "show item properties" request shows the item in its folder, then its Get Info.
TEST_F(AppDelegateTest, ItemPropertiesFromOutsideShowTheItemAndItsInfo)
{
    const QUrl file = url(tree.file("A/b.txt"));
    MainWindowController *front = delegate->openNewWindow(true);
    makeKey(front);
    EXPECT_TRUE(delegate->showItemPropertiesFromOutside({file}));
    EXPECT_EQ(front->activePane()->viewModel()->currentURL(), url(tree.path("A")));
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle().contains(QStringLiteral("b.txt")))
                return true;
        return false;
    }));
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowTitle().contains(QStringLiteral("b.txt")))
            widget->close();
    EXPECT_FALSE(delegate->showItemPropertiesFromOutside({url(tree.path("gone.txt"))}));
}

// Operations record the main window they were started in: the window in front, a dialog
// standing for its window; a pane's own commands name the pane's window whatever is in front.
TEST_F(AppDelegateTest, OperationsRecordTheWindowTheyWereStartedIn)
{
    tree.file("a.txt");
    tree.folder("copies");
    Settings::shared().setFileTemplates({});
    MainWindowController *first = delegate->openNewWindow(true);
    MainWindowController *second = delegate->openNewWindow(true);
    FileOperationManager &operations = FileOperationManager::shared();
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const auto resultOf = [&](const QString &operationType) -> std::optional<FileOperationResult> {
        for (const FileOperationResult &result : tracker.results().value())
            if (result.operationType == operationType)
                return result;
        return std::nullopt;
    };

    makeKey(first);
    EXPECT_EQ(operations.currentOriginWindowID(), first->operationWindowID());
    operations.copyItems({url(tree.path("a.txt"))}, url(tree.path("copies")), {});
    ASSERT_TRUE(waitUntil([&] { return resultOf(L10n::text("fileOp.type.copy")).has_value(); }));
    EXPECT_EQ(resultOf(L10n::text("fileOp.type.copy"))->originWindowID, first->operationWindowID());

    QDialog sheet(first->window());
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &sheet; }));
    EXPECT_EQ(operations.currentOriginWindowID(), first->operationWindowID()) << "a dialog stands for its window";
    sheet.hide();

    EXPECT_TRUE(delegate->openURLsFromOutside({url(tree.path("a.txt"))}));
    makeKey(second);
    EXPECT_EQ(operations.currentOriginWindowID(), second->operationWindowID());
    first->activePane()->showNewFileMenu(nullptr);
    const std::optional<FileOperationResult> made = resultOf(L10n::text("menu.newFile"));
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->originWindowID, first->operationWindowID());
}

TEST_F(AppDelegateTest, TheLaunchWindowIsHandedOutOnceAndOnlyUntouched)
{
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 1; }));
    MainWindowController *launch = delegate->windowControllers().first();
    EXPECT_EQ(delegate->unusedLaunchWindow(), launch);
    EXPECT_EQ(delegate->takeUnusedLaunchWindow(), launch);
    EXPECT_EQ(delegate->takeUnusedLaunchWindow(), nullptr);

    delegate = std::make_unique<AppDelegate>();
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return windowCount() == 1; }));
    QTest::keyClick(delegate->windowControllers().first()->window(), Qt::Key_Shift);
    EXPECT_EQ(delegate->takeUnusedLaunchWindow(), nullptr);
}

// An account that never trashed anything has no Trash: the launch makes it, private, so that
// the sidebar's row, the Trash pane and Empty Trash work from the start, before any window: the
// window of a folder given on the command line, built before launch completes, shows the
// sidebar's Trash row as present, not as a missing folder.
TEST_F(AppDelegateTest, TheLaunchMakesTheTrashOfAnAccountThatHasNone)
{
    ASSERT_TRUE(QDir(Trash::homeTrashFolder()).removeRecursively());
    tree.folder("given");
    delegate->applicationWillFinishLaunching();
    ASSERT_TRUE(delegate->openURLsFromOutside({url(tree.path("given"))}));
    delegate->applicationDidFinishLaunching();
    ASSERT_EQ(windowCount(), 1);
    const SidebarItemModel *sidebar =
        delegate->windowControllers().first()->splitViewController()->sidebarViewController()->model();
    std::optional<bool> trashRowMissing;
    const std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
        for (int row = 0; row < sidebar->rowCount(parent); ++row) {
            const QModelIndex index = sidebar->index(row, 0, parent);
            const SidebarItem *item = sidebar->itemAt(index);
            if (item && item->systemItemID == SystemSidebarItemID::trash)
                trashRowMissing = index.data(SidebarItemModel::IsMissingRole).toBool();
            visit(index);
        }
    };
    ASSERT_TRUE(waitUntil([&] {
        visit({});
        return trashRowMissing.has_value();
    })) << "the sidebar has a Trash row";
    EXPECT_FALSE(*trashRowMissing);
    for (const QString &folder : {Trash::homeTrashFolder(), Trash::homeFilesFolder(), Trash::homeTrashFolder() + "/info"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder.toStdString();
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder.toStdString();
    }
    drainEvents();
}

TEST_F(AppDelegateTest, ALaunchAfterAHandOverOpensNoSecondWindow)
{
    tree.file("A/b.txt");
    EXPECT_TRUE(delegate->openURLsFromOutside({url(tree.path("A/b.txt"))}));
    delegate->applicationDidFinishLaunching();
    drainEvents();
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(delegate->unusedLaunchWindow(), nullptr);
}

} // namespace

namespace {

TEST_F(AppDelegateTest, UndoAndRedoItemsNameTheStepOfTheWholeProgram)
{
    delegate->openNewWindow(true);
    QAction *undo = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("undo:"));
    QAction *redo = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("redo:"));
    ASSERT_TRUE(undo && redo);
    UndoManager &manager = FileOperationManager::shared().undoManager();
    manager.removeAllActions();
    delegate->refreshMenuStates();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(L10n::text(QStringLiteral("menu.undo")) + QLatin1Char('\t')));

    QObject target;
    int undone = 0;
    manager.registerUndo(&target, [&] {
        ++undone;
        manager.registerUndo(&target, [] {}); // the redo step
        manager.setActionName(QStringLiteral("Copy"));
    });
    manager.setActionName(QStringLiteral("Copy"));
    delegate->refreshMenuStates();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->text().startsWith(L10n::format(QStringLiteral("menu.undo.withAction"), {QStringLiteral("Copy")})));

    int reloads = 0;
    QObject context;
    NotificationCenter::shared().addObserver(AppNotification::directoryChanged, &context,
                                             [&](const Notification &note) { reloads += !note.object.isValid(); });
    undo->trigger();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(reloads, 1);
    delegate->refreshMenuStates();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_TRUE(redo->text().startsWith(L10n::format(QStringLiteral("menu.redo.withAction"), {QStringLiteral("Copy")})));
    // Nothing left to undo: the command still announces a change, so every pane reloads.
    delegate->undo();
    EXPECT_EQ(reloads, 2);
    delegate->redo();
    EXPECT_EQ(reloads, 3);
}

// Ctrl+Z and Ctrl+Shift+Z act wherever the window's focus is, not only in a file view: here with
// the focus in the sidebar, which takes no such key itself.
TEST_F(AppDelegateTest, UndoAndRedoKeysWorkWithTheFocusOutsideTheFileViews)
{
    delegate->menuStep();
    MainWindowController *window = delegate->openNewWindow(true);
    makeKey(window);
    UndoManager &manager = FileOperationManager::shared().undoManager();
    manager.removeAllActions();
    QObject target;
    QStringList steps;
    std::function<void()> undoStep;
    std::function<void()> redoStep = [&] {
        steps << QStringLiteral("redo");
        manager.registerUndo(&target, undoStep);
    };
    undoStep = [&] {
        steps << QStringLiteral("undo");
        manager.registerUndo(&target, redoStep);
    };
    manager.registerUndo(&target, undoStep);
    delegate->refreshMenuStates();

    QWidget *focus = window->window()->findChild<SidebarOutlineView *>();
    ASSERT_NE(focus, nullptr);
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == focus; }));
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("undo"), QStringLiteral("redo")}));
    manager.removeAllActions();
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

TEST_F(AppDelegateTest, QuittingCleansTheDropZoneUpAsTheSettingSays)
{
    DropZoneManager &dropZone = DropZoneManager::shared();
    dropZone.ensureDropZoneFolder();
    const QString staged = dropZone.dropZoneFolderPath() + QStringLiteral("/note.txt");
    const QString metadata = dropZone.metadataFilePath();
    tree.folder(QStringLiteral("from"));
    struct Case
    {
        std::optional<qint64> stored;
        const char *expected; // where note.txt ends up: "zone", "from" or "trash"
    };
    for (const Case &c : {Case{std::nullopt, "zone"}, Case{0, "zone"}, Case{3, "zone"}, Case{1, "from"},
                          Case{2, "trash"}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        QFile::remove(tree.path(QStringLiteral("from/note.txt")));
        QDir(Trash::homeFilesFolder()).removeRecursively();
        QFile file(staged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        DropZoneManager::Metadata record;
        record.files.insert(QStringLiteral("note.txt"), {tree.path(QStringLiteral("from/note.txt")),
                                                        QDateTime::currentDateTimeUtc(), DropZoneManager::FileOperation::Move});
        dropZone.setMetadata(record);
        ASSERT_TRUE(dropZone.saveMetadata());
        const ino_t written = inodeOf(metadata); // a save replaces the file
        if (c.stored)
            Settings::shared().defaults().setValue(QStringLiteral("dropZoneCleanupMode"), *c.stored);
        else
            Settings::shared().defaults().remove(QStringLiteral("dropZoneCleanupMode"));

        delegate->applicationWillTerminate();
        const QString where = QFileInfo::exists(staged) ? QStringLiteral("zone")
                            : tree.exists(QStringLiteral("from/note.txt")) ? QStringLiteral("from")
                            : QFileInfo::exists(Trash::homeFilesFolder() + QStringLiteral("/note.txt")) ? QStringLiteral("trash")
                                                                                                         : QStringLiteral("?");
        EXPECT_EQ(where, QString::fromLatin1(c.expected));
        if (where == QStringLiteral("zone"))
            EXPECT_EQ(inodeOf(metadata), written) << "keep touches nothing";
        else
            EXPECT_NE(inodeOf(metadata), written);
        QFile::remove(staged);
    }
}

} // namespace
