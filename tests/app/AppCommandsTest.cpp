#include "app/AppDelegate.h"

#include "app/AboutWindowController.h"
#include "app/ApplicationNotificationHost.h"
#include "app/DevelopmentSupport.h"
#include "app/GoPlaces.h"
#include "app/GoToFolderResolver.h"
#include "app/RecentFolders.h"
#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/UserDefaults.h"
#include "platform/Volumes.h"
#include "platform/ui/MenuItemInfo.h"
#include "platform/ui/PreviewPanel.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesWindowController.h"
#include "views/KeyHandlingOutlineView.h"
#include "views/ListViewController.h"
#include "window/MainSplitViewController.h"
#include "window/PaneContainerWindowPane.h"
#include "window/SegmentedControl.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowPane.h"

#include "support/EventLoop.h"
#include "support/FileOperationsSettled.h"
#include "support/FreshStoredDefaults.h"
#include "support/TempTree.h"
#include "support/ui/KeyBridgeStandIn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QAbstractItemView>
#include <QToolButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString tr(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

QUrl url(const QString &path)
{
    return FilePath::toUrl(QFile::encodeName(path));
}

// Whether the pane's model lists the item at path.
bool somethingListed(WindowPane *pane, const QString &path)
{
    for (const FileItemPtr &item : pane->viewModel()->items()) {
        if (item->url() == url(path))
            return true;
    }
    return false;
}

// Every case starts from and leaves no stored defaults, also when the whole program runs as one
// process.
class AppCommandsTest : public testing::Test
{
protected:
    FreshStoredDefaults freshDefaults;
    TempTree tree;
    std::unique_ptr<AppDelegate> delegate;
    int beeps = 0;
    // The Go to Folder dialog as the test answers it.
    QStringList dialogTexts;          // initial texts the dialog opened with
    QList<std::pair<bool, QString>> answers; // the next answers, first first
    QStringList errors;

    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        Settings::shared().setRecentFolderPaths({});
        delegate = std::make_unique<AppDelegate>();
        delegate->beep = [this] { ++beeps; };
        delegate->refreshNotificationAuthorization = {};
        delegate->prompts.goToFolder = [this](QWidget *, const QString &initial, const QStringList &,
                                              std::function<void(bool, const QString &)> done) {
            dialogTexts.append(initial);
            if (!answers.isEmpty()) {
                const auto [go, text] = answers.takeFirst();
                done(go, text);
            }
        };
        delegate->prompts.goToFolderError = [this](QWidget *, const QString &text, std::function<void()> done) {
            errors.append(text);
            done();
        };
        WindowAlerts::shared().confirmQuit = [](QWidget *) { return true; };
    }

    void TearDown() override
    {
        delegate.reset();
        drainEvents();
        WindowAlerts::shared().reset();
        DevelopmentSupport::shared().reset();
        DevelopmentSupport::shared().setPagePublished(false);
        Settings::shared().setShowDevelopmentSupport(true);
    }

    MainWindowController *keyWindow()
    {
        MainWindowController *window = delegate->openNewWindow(true);
        QApplication::setActiveWindow(window->window());
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window->window(); }));
        return window;
    }

    // The active pane of a new key window, listing the tree's root with path in it.
    // Shows the tree's root in the pane in mode with the folder chosen and the keys in the view; it
    // is chosen again until the view shows the root's rows and has the keys, and Copy is enabled.
    void chooseFolderInTheRootShownAs(PaneContainerWindowPane *pane, ViewMode mode, const QString &folder, QAction *copy)
    {
        ASSERT_TRUE(pane->viewModel()->navigate(url(tree.root()), true));
        ASSERT_TRUE(waitUntil([&] { return somethingListed(pane, folder); }));
        pane->viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] {
            const PaneFileView *view = pane->container()->fileView();
            return view && view->mode() == mode && view->widget()->isVisible();
        }));
        ASSERT_TRUE(waitUntil([&] {
            const QWidget *focus = QApplication::focusWidget();
            if (!pane->container()->areURLsSelected({url(folder)}) || !pane->holdsKeysInFileView())
                pane->container()->selectURLsInCurrentView({url(folder)}, true, false);
            return pane->container()->areURLsSelected({url(folder)}) && pane->holdsKeysInFileView() && focus
                   && focus->isActiveWindow() && copy->isEnabled();
        }));
        drainEvents();
    }

    // F10 typed in Quick Look, in front, opens the menu of window, the window the panel acts for.
    static void expectF10InThePanelOpensTheMenuOf(PreviewPanel &panel, MainWindowController &window)
    {
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel; }));
        QTest::keyClick(&panel, Qt::Key_F10);
        QMenuBar *bar = static_cast<QMainWindow *>(window.window())->menuBar();
        EXPECT_TRUE(waitUntil([&] { return bar->activeAction() && QApplication::activePopupWidget(); }))
            << "F10 opens the second window's menu";
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            drainEvents();
        }
    }

    PaneContainerWindowPane *keyWindowPaneListing(const QString &path)
    {
        delegate->menuStep();
        auto *pane = static_cast<PaneContainerWindowPane *>(keyWindow()->activePane());
        EXPECT_TRUE(pane->viewModel()->navigate(url(tree.root()), true));
        EXPECT_TRUE(waitUntil([&] { return somethingListed(pane, path); }));
        return pane;
    }

    // a.txt, b.txt and c.txt listed in the key window's pane, a.txt selected with the keys in the
    // view, and Quick Look shown on it as the active window.
    PaneContainerWindowPane *quickLookOnTheFirstOfThree()
    {
        const QString a = tree.file(QStringLiteral("a.txt"), "text");
        tree.file(QStringLiteral("b.txt"), "text");
        const QString c = tree.file(QStringLiteral("c.txt"), "text");
        PaneContainerWindowPane *pane = keyWindowPaneListing(c);
        pane->focusFileView();
        pane->scheduleSelection({url(a)});
        EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(a)}); }));
        PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
        panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
        QApplication::setActiveWindow(&panel);
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel && panel.shownItem() == url(a); }));
        return pane;
    }

    QUrl shownFolder() const { return delegate->activeMainWindowController()->activePane()->viewModel()->currentURL(); }
    static QStringList recent() { return Settings::shared().recentFolderPaths(); }
};

TEST(RecentFoldersTest, RecordingKeepsNineNewestFirstComparedByteForByte)
{
    QStringList list;
    for (int i = 0; i < 10; ++i)
        list = RecentFolders::recording(list, QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), QStringLiteral("/f9"));
    EXPECT_FALSE(list.contains(QStringLiteral("/f0")));

    list = RecentFolders::recording(list, QStringLiteral("/f5"));
    EXPECT_EQ(list.first(), QStringLiteral("/f5"));
    EXPECT_EQ(list.count(QStringLiteral("/f5")), 1);
    list = RecentFolders::recording(list, QStringLiteral("/F5"));
    EXPECT_EQ(list.mid(0, 2), (QStringList{QStringLiteral("/F5"), QStringLiteral("/f5")})) << "letter case counts";

    EXPECT_EQ(RecentFolders::standardizedPath(QUrl::fromLocalFile(QStringLiteral("/a/b/"))), QStringLiteral("/a/b"));
    EXPECT_EQ(RecentFolders::standardizedPath(QUrl::fromLocalFile(QStringLiteral("/a/./c/../b"))), QStringLiteral("/a/b"));
}

TEST(RecentFoldersTest, DisplayPathsShortenOnlyTheHomeFolderAndWhatIsInsideIt)
{
    const QString home = QStringLiteral("/home/ann");
    struct Row
    {
        const char *path;
        const char *shown;
    };
    const Row rows[] = {
        {"/home/ann", "~"},
        {"/home/ann/Documents", "~/Documents"},
        {"/home/ann2", "/home/ann2"},
        {"/home/ann-old/x", "/home/ann-old/x"},
        {"/srv/data", "/srv/data"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RecentFolders::displayPath(QString::fromUtf8(row.path), home), QString::fromUtf8(row.shown)) << row.path;
}

TEST(GoToFolderResolverTest, TypedTextBecomesAStandardisedFolderURL)
{
    const QString home = QStringLiteral("/home/ann");
    const QUrl base = QUrl::fromLocalFile(QStringLiteral("/data/projects"));
    struct Row
    {
        const char *typed;
        const char *path;
    };
    const Row rows[] = {
        {"file:///tmp/a%20b", "/tmp/a b"},
        {"~", "/home/ann"},
        {"~/x", "/home/ann/x"},
        {"reports", "/data/projects/reports"},
        {"../", "/data"},
        {"/usr//share/./", "/usr/share"},
        {"notes: old", "/data/projects/notes: old"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(FilePath::fromUrl(GoToFolderResolver::resolve(QString::fromUtf8(row.typed), base, home)),
                  QByteArray(row.path))
            << row.typed;
    const QString rootHome = GoToFolderResolver::homeOfUser(QStringLiteral("root"));
    if (!rootHome.isEmpty()) {
        EXPECT_EQ(FilePath::fromUrl(GoToFolderResolver::resolve(QStringLiteral("~root/x"), base, home)),
                  QFile::encodeName(rootHome + QStringLiteral("/x")));
    }
}

TEST_F(AppCommandsTest, GoToFolderGoesThereShowsFilesInTheirFolderAndAsksAgainAfterAMiss)
{
    tree.file(QStringLiteral("work/notes.txt"));
    tree.folder(QStringLiteral("work/sub"));
    MainWindowController *window = keyWindow();
    window->activePane()->viewModel()->navigate(url(tree.path(QStringLiteral("work"))));

    answers = {{true, QStringLiteral("  sub\n")}};
    delegate->showGoToFolderDialog(QString());
    EXPECT_EQ(shownFolder(), url(tree.path(QStringLiteral("work/sub"))));
    EXPECT_EQ(recent().first(), tree.path(QStringLiteral("work/sub")));

    answers = {{true, tree.path(QStringLiteral("work/notes.txt"))}};
    delegate->showGoToFolderDialog(QString());
    EXPECT_EQ(shownFolder(), url(tree.path(QStringLiteral("work"))));

    dialogTexts.clear();
    answers = {{true, QStringLiteral(" missing \t")}, {false, QString()}};
    delegate->showGoToFolderDialog(QString());
    EXPECT_EQ(errors, QStringList{QStringLiteral("missing")});
    EXPECT_EQ(dialogTexts, (QStringList{QString(), QStringLiteral("missing")})) << "reopened with the trimmed text";

    answers = {{true, QStringLiteral("   ")}};
    delegate->showGoToFolderDialog(QString());
    EXPECT_EQ(beeps, 1) << "a blank path beeps";

    delegate.reset();
    delegate = std::make_unique<AppDelegate>();
    int quiet = 0;
    delegate->beep = [&] { ++quiet; };
    delegate->prompts.goToFolder = [](QWidget *, const QString &, const QStringList &, auto) { ADD_FAILURE() << "no dialog"; };
    delegate->showGoToFolderDialog(QString());
    EXPECT_EQ(quiet, 1) << "no window: a beep and no dialog";
}

TEST_F(AppCommandsTest, GoPlacesOnAFakeHome)
{
    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Dokumente"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    dirs.close();
    struct Row
    {
        const char *action;
        QString path; // empty: no folder on this system
    };
    const Row rows[] = {
        {"goToDocuments:", home + QStringLiteral("/Dokumente")},
        {"goToDownloads:", home + QStringLiteral("/Downloads")},
        {"goToHome:", home},
        {"goToStartupDisk:", QStringLiteral("/")},
        {"goToComputer:", Volumes::volumesFolderPath()},
        {"goToNetwork:", Volumes::volumesFolderPath()},
        {"goToApplications:", QStringLiteral("/usr/share/applications")},
        {"goToICloudDrive:", {}},
        {"goToShared:", {}},
        {"goToUtilities:", {}},
        {"goToRecents:", {}},
        {"goToAirDrop:", {}},
    };
    for (const Row &row : rows) {
        const std::optional<QUrl> folder = GoPlaces::folderForAction(QString::fromLatin1(row.action));
        if (row.path.isEmpty()) {
            EXPECT_FALSE(folder) << row.action;
        } else {
            EXPECT_EQ(folder.value_or(QUrl()), url(row.path)) << row.action;
        }
    }

    MainWindowController *window = keyWindow();
    const QUrl before = shownFolder();
    delegate->goToPlace(QStringLiteral("goToDownloads:"));
    EXPECT_EQ(beeps, 1) << "a place that does not exist beeps";
    EXPECT_EQ(shownFolder(), before);
    delegate->goToPlace(QStringLiteral("goToShared:"));
    EXPECT_EQ(beeps, 2);
    delegate->goToPlace(QStringLiteral("goToDocuments:"));
    EXPECT_EQ(shownFolder(), url(home + QStringLiteral("/Dokumente")));
    // The computer level opens even before its folder exists.
    delegate->goToPlace(QStringLiteral("goToComputer:"));
    EXPECT_EQ(shownFolder(), url(Volumes::volumesFolderPath()));
    EXPECT_EQ(beeps, 2);
    Q_UNUSED(window);
}

TEST_F(AppCommandsTest, VisitedFoldersBecomeRecentButNotTheDropZone)
{
    MainWindowController *window = keyWindow();
    delegate->applicationDidFinishLaunching();
    for (int i = 0; i < 10; ++i)
        delegate->navigateActivePaneToFolder(url(tree.folder(QStringLiteral("f%1").arg(i))));
    EXPECT_EQ(recent().size(), 9);
    EXPECT_EQ(recent().first(), tree.path(QStringLiteral("f9")));

    // Go Back at the start of its history moves nothing but records the folder shown.
    delegate->goBack();
    EXPECT_EQ(recent().first(), tree.path(QStringLiteral("f8")));
    delegate->clearRecentFolders();
    BrowserViewModel *model = window->activePane()->viewModel();
    while (model->canGoBack())
        model->goBack();
    const QUrl first = shownFolder();
    delegate->goBack();
    EXPECT_EQ(shownFolder(), first);
    EXPECT_EQ(recent().value(0), FilePath::displayText(FilePath::fromUrl(first)));

    delegate->clearRecentFolders();
    window->activePane()->enterDropZoneMode();
    delegate->recordActiveFolderAsRecent();
    EXPECT_TRUE(recent().isEmpty());

    // Without a window a folder opened from the menu still becomes recent.
    delegate.reset();
    delegate = std::make_unique<AppDelegate>();
    delegate->navigateActivePaneToFolder(url(tree.path(QStringLiteral("f3"))));
    EXPECT_EQ(recent().value(0), tree.path(QStringLiteral("f3")));
}

TEST_F(AppCommandsTest, TheRecentFoldersMenuIsBuiltEachTimeItOpens)
{
    delegate->menuStep();
    QMenu *menu = delegate->recentFoldersMenu();
    ASSERT_TRUE(menu);
    auto titles = [&] {
        QStringList list;
        for (QAction *entry : menu->actions())
            list.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return list;
    };
    delegate->rebuildDynamicMenu(menu);
    EXPECT_EQ(titles(), (QStringList{tr("menu.recent.empty"), QStringLiteral("-"), tr("menu.recent.clear")}));
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    EXPECT_FALSE(menu->actions().last()->isEnabled());

    const QString home = QDir::homePath();
    QDir().mkpath(home + QStringLiteral("/Projects"));
    delegate->recordRecentFolder(url(home + QStringLiteral("/Projects/")));
    delegate->recordRecentFolder(url(home));
    delegate->recordRecentFolder(url(tree.folder(QStringLiteral("elsewhere"))));
    delegate->rebuildDynamicMenu(menu);
    EXPECT_EQ(titles(), (QStringList{tree.path(QStringLiteral("elsewhere")), QStringLiteral("~"), QStringLiteral("~/Projects"),
                                     QStringLiteral("-"), tr("menu.recent.clear")}));
    EXPECT_EQ(menu->actions().first()->data().toUrl(), url(tree.path(QStringLiteral("elsewhere"))));

    // A recent folder removed after the menu opened beeps.
    QDir(tree.path(QStringLiteral("elsewhere"))).removeRecursively();
    keyWindow();
    delegate->openRecentFolder(menu->actions().first());
    EXPECT_EQ(beeps, 1);
}

TEST_F(AppCommandsTest, SavedWorkspaceMenusFollowTheLibraryAndNeverRewriteAnUnreadableList)
{
    delegate->menuStep();
    QMenu *workspaces = delegate->savedWorkspacesMenu();
    QMenu *sets = delegate->savedWorkspaceSetsMenu();
    delegate->rebuildDynamicMenu(workspaces);
    ASSERT_EQ(workspaces->actions().size(), 1);
    EXPECT_EQ(workspaces->actions().first()->text(), tr("menu.workspace.savedWorkspaces.empty"));

    WorkspaceSnapshot saved;
    saved.id = QStringLiteral("w1");
    saved.name = QStringLiteral("Photos %2");
    WorkspaceLibrary::shared().addWorkspace(saved);
    delegate->rebuildDynamicMenu(workspaces);
    ASSERT_EQ(workspaces->actions().size(), 1);
    EXPECT_EQ(workspaces->actions().first()->text(), QStringLiteral("Photos %2"));
    EXPECT_EQ(workspaces->actions().first()->data().toString(), QStringLiteral("w1"));

    // No window: opening it beeps; a stale id beeps too.
    delegate->openSavedWorkspace(workspaces->actions().first());
    EXPECT_EQ(beeps, 1);
    keyWindow();
    QList<QString> opened;
    delegate->windowServices.openWorkspace = [&](MainWindowController *, const WorkspaceSnapshot &w) { opened.append(w.id); };
    delegate->openSavedWorkspace(workspaces->actions().first());
    EXPECT_EQ(opened, QList<QString>{QStringLiteral("w1")});
    delegate->openWorkspaceByID(QStringLiteral("gone"));
    EXPECT_EQ(beeps, 2);

    const QByteArray damaged("{not json");
    UserDefaults::shared().setValue(WorkspaceLibrary::shared().workspaceSetsKey, damaged);
    delegate->rebuildDynamicMenu(sets);
    ASSERT_EQ(sets->actions().size(), 1);
    EXPECT_EQ(sets->actions().first()->text(), tr("menu.workspace.savedSets.empty"));
    EXPECT_EQ(UserDefaults::shared().dataForKey(WorkspaceLibrary::shared().workspaceSetsKey), damaged);
}

TEST_F(AppCommandsTest, SaveWorkspaceSetTakesATrimmedNameOrNothing)
{
    int captured = 0;
    delegate->windowServices.makeWorkspaceSetSnapshot = [&](MainWindowController *, const QString &name) {
        ++captured;
        WorkspaceSetSnapshot set;
        set.id = QStringLiteral("set-%1").arg(captured);
        set.name = name;
        return std::optional<WorkspaceSetSnapshot>(set);
    };
    QString proposed;
    std::pair<bool, QString> answer;
    delegate->prompts.workspaceSetName = [&](QWidget *, const QString &initial, std::function<void(bool, const QString &)> done) {
        proposed = initial;
        done(answer.first, answer.second);
    };

    delegate->saveWorkspaceSet();
    EXPECT_EQ(beeps, 1) << "no window";
    MainWindowController *window = keyWindow();
    struct Case
    {
        const char *name;
        bool save;
        QString text;
        int sets;
    };
    const Case cases[] = {
        {"cancel", false, QStringLiteral("Name"), 0},
        {"blanks", true, QStringLiteral(" \n\t"), 0},
        {"trimmed", true, QStringLiteral("  Trip \n"), 1},
        {"same name again is kept beside", true, QStringLiteral("Trip"), 2},
    };
    for (const Case &c : cases) {
        answer = {c.save, c.text};
        delegate->saveWorkspaceSet();
        const QList<WorkspaceSetSnapshot> sets = WorkspaceLibrary::shared().workspaceSets();
        EXPECT_EQ(sets.size(), c.sets) << c.name;
        for (const WorkspaceSetSnapshot &set : sets)
            EXPECT_EQ(set.name, QStringLiteral("Trip")) << c.name;
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d .+$")).match(proposed).hasMatch())
        << proposed.toStdString();

    // The proposed name is the local time to the minute and the selected tab's title.
    const auto stamp = [] { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")); };
    const QString title = window->splitViewController()->selectedWorkspaceTabTitle().value();
    answer = {false, QString()};
    const QString before = stamp();
    delegate->saveWorkspaceSet();
    const QString after = stamp();
    EXPECT_TRUE(proposed == before + QLatin1Char(' ') + title || proposed == after + QLatin1Char(' ') + title)
        << proposed.toStdString();
}

// While the project has no support page, About offers none, whatever the setting says.
TEST_F(AppCommandsTest, AboutOffersNoSupportPageThatDoesNotExist)
{
    DevelopmentSupport::shared().setPagePublished(false);
    Settings::shared().setShowDevelopmentSupport(true);
    delegate->showAbout();
    AboutWindowController *about = delegate->aboutWindowController();
    ASSERT_TRUE(about);
    EXPECT_FALSE(about->supportSection()->isVisibleTo(about->window()));
}

TEST_F(AppCommandsTest, AboutFollowsTheSupportSettingAndStaysOneWindow)
{
    DevelopmentSupport::shared().setPagePublished(true);
    Settings::shared().setShowDevelopmentSupport(true);
    delegate->showAbout();
    AboutWindowController *about = delegate->aboutWindowController();
    ASSERT_TRUE(about);
    QWidget *window = about->window();
    EXPECT_TRUE(window->isVisible());
    const int withSupport = window->height();
    EXPECT_EQ(window->width(), AboutWindowController::width);
    EXPECT_TRUE(about->supportSection()->isVisibleTo(window));
    const int top = window->geometry().top();

    Settings::shared().setShowDevelopmentSupport(false);
    EXPECT_FALSE(about->supportSection()->isVisibleTo(window));
    EXPECT_LT(window->height(), withSupport);
    EXPECT_EQ(window->geometry().top(), top);
    Settings::shared().setShowDevelopmentSupport(true);
    EXPECT_EQ(window->height(), withSupport);

    delegate->showAbout();
    EXPECT_EQ(delegate->aboutWindowController(), about);
}

// A window without the menu bar answers the window keys: Ctrl+N opens a main window from it
// and Ctrl+W closes it.
TEST_F(AppCommandsTest, WindowsWithoutAMenuBarAnswerTheWindowKeys)
{
    delegate->showAbout();
    QWidget *about = delegate->aboutWindowController()->window();
    ASSERT_NE(about, nullptr);
    QApplication::setActiveWindow(about);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == about; }));
    drainEvents();
    const qsizetype windows = delegate->windowControllers().size();
    QTest::keyClick(about, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(delegate->windowControllers().size(), windows + 1);

    QApplication::setActiveWindow(about);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == about; }));
    QTest::keyClick(about, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return !about->isVisible(); }));
}

TEST(AboutWindowTest, TheBuildsValuesAndTheirFallbacks)
{
    EXPECT_EQ(AboutWindowController::applicationName({QStringLiteral("Shown"), QStringLiteral("Name"), {}, {}, {}}),
              QStringLiteral("Shown"));
    EXPECT_EQ(AboutWindowController::applicationName({{}, {}, {}, {}, {}}), QStringLiteral("Vellumarch"));
    AboutWindowController bare({{}, QStringLiteral("Name"), {}, {}, {}});
    AboutWindowController full({{}, QStringLiteral("Name"), QStringLiteral("1.2"), QStringLiteral("7"), QStringLiteral("© us")});
    EXPECT_EQ(bare.window()->findChild<QLabel *>(QStringLiteral("aboutRights")), nullptr);
    EXPECT_EQ(full.window()->findChild<QLabel *>(QStringLiteral("aboutRights"))->text(), QStringLiteral("© us"));
    EXPECT_EQ(bare.window()->findChild<QLabel *>(QStringLiteral("aboutVersion"))->text(),
              L10n::format(QStringLiteral("about.versionFormat"), {QString(), QString()}));
    EXPECT_LT(bare.window()->height(), full.window()->height());
}

TEST_F(AppCommandsTest, TheSupportPageOpensInTheRunsLanguageAndAFailureIsToldOnce)
{
    EXPECT_EQ(DevelopmentSupport::supportURL(QStringLiteral("ja")).path().section(QLatin1Char('/'), 1, 1), QStringLiteral("ja"));
    EXPECT_EQ(DevelopmentSupport::supportURL(QStringLiteral("en")).path().section(QLatin1Char('/'), 1, 1), QStringLiteral("en"));
    EXPECT_EQ(DevelopmentSupport::supportURL(QStringLiteral("fr")).path().section(QLatin1Char('/'), 1, 1), QStringLiteral("en"));
    EXPECT_EQ(DevelopmentSupport::supportURL(QStringLiteral("en")).scheme(), QStringLiteral("https"));

    DevelopmentSupport &support = DevelopmentSupport::shared();
    support.setPagePublished(true);
    QList<QUrl> opened;
    int failures = 0;
    bool succeed = false;
    support.openURL = [&](const QUrl &page) {
        opened.append(page);
        return succeed;
    };
    support.presentFailure = [&] { ++failures; };
    Settings::shared().setShowDevelopmentSupport(true);
    support.open();
    EXPECT_EQ(opened, QList<QUrl>{DevelopmentSupport::supportURL(L10n::language())});
    EXPECT_EQ(failures, 1);
    succeed = true;
    support.open();
    EXPECT_EQ(failures, 1);
    Settings::shared().setShowDevelopmentSupport(false);
    support.open();
    EXPECT_EQ(opened.size(), 2) << "nothing opens while the setting is off";
}

TEST_F(AppCommandsTest, FullDiskAccessIsAskedOnlyWhenTheProbeSaysSo)
{
    int questions = 0;
    int refreshes = 0;
    AppPrompts::FullDiskAccessAnswer answer = AppPrompts::FullDiskAccessAnswer::later;
    delegate->prompts.fullDiskAccess = [&] {
        ++questions;
        return answer;
    };
    delegate->refreshNotificationAuthorization = [&] { ++refreshes; };
    const QString skip = QStringLiteral("skipFullDiskAccessDialog");
    UserDefaults::shared().remove(skip);

    delegate->offerFullDiskAccessIfNeeded(); // this system's probe: granted
    EXPECT_EQ(questions, 0);
    delegate->hasFullDiskAccess = [] { return false; };
    delegate->offerFullDiskAccessIfNeeded();
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(UserDefaults::shared().boolForKey(skip)) << "Later asks again next time";
    answer = AppPrompts::FullDiskAccessAnswer::dontShowAgain;
    delegate->offerFullDiskAccessIfNeeded();
    EXPECT_TRUE(UserDefaults::shared().boolForKey(skip));
    delegate->offerFullDiskAccessIfNeeded();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(refreshes, 4) << "the authorisation is refreshed every time";
}

} // namespace

TEST_F(AppCommandsTest, SettingsOpensOnePreferencesWindowAndNotificationsOpenItsPage)
{
    QAction *settingsItem = nullptr;
    for (QAction *menu : delegate->mainMenu()->actions()) {
        if (menu->menu() && !settingsItem)
            settingsItem = MenuItemInfo::itemWithAction(menu->menu(), QStringLiteral("showPreferences:"));
    }
    ASSERT_TRUE(settingsItem);
    delegate->performMenuAction(settingsItem);
    QWidget *window = delegate->preferencesWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    PreferencesWindowController *preferences = PreferencesWindowController::of(window);
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->store().selectedTab(), PreferencesTab::general);

    window->close();
    ApplicationNotificationHost host(*delegate);
    host.showNotificationPreferences();
    EXPECT_EQ(delegate->preferencesWindow(), window) << "made once, then shown again";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(preferences->store().selectedTab(), PreferencesTab::notifications);
    EXPECT_EQ(beeps, 0);
}

// File ▸ Duplicate copies the selected item next to it, but in the drop zone it does nothing:
// a copy made there would be staged with no record of where it came from.
TEST_F(AppCommandsTest, DuplicateDoesNothingInTheDropZone)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    auto *pane = static_cast<PaneContainerWindowPane *>(window->activePane());
    QAction *duplicate = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("duplicate:"));
    ASSERT_TRUE(duplicate);
    const auto select = [&](const QString &path) {
        pane->viewModel()->reloadContents();
        EXPECT_TRUE(waitUntil([&] { return somethingListed(pane, path); })) << path.toStdString();
        pane->scheduleSelection({url(path)});
        EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(path)}); })) << path.toStdString();
        // The item answers as it shows: enabled for the one selected item.
        delegate->refreshMenuStates();
        EXPECT_TRUE(duplicate->isEnabled()) << path.toStdString();
    };

    pane->enterDropZoneMode();
    ASSERT_TRUE(pane->isDropZoneMode());
    const QString zone = DropZoneManager::shared().dropZoneFolderPath();
    QFile staged(zone + QStringLiteral("/staged.txt"));
    ASSERT_TRUE(staged.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    staged.close();
    select(staged.fileName());
    duplicate->trigger();

    pane->exitDropZoneMode();
    ASSERT_TRUE(pane->viewModel()->navigate(url(tree.root()), true));
    select(tree.file(QStringLiteral("a.txt")));
    duplicate->trigger();
    ASSERT_TRUE(waitUntil([&] { return tree.exists(QStringLiteral("a copy.txt")); }));
    ASSERT_TRUE(waitForFileOperationsToSettle());
    EXPECT_EQ(QDir(zone).entryList({QStringLiteral("staged*")}, QDir::Files), QStringList{QStringLiteral("staged.txt")});
}

// Ctrl+C pressed in a file view reaches the window's Copy in each of the three views: the selected
// item's URL goes on the clipboard. (Qt's own item-view copy would put its name there; a view that
// swallowed the key would leave the clipboard as it was.)
TEST_F(AppCommandsTest, CtrlCInEveryFileViewPutsTheSelectedItemOnTheClipboard)
{
    const QString path = tree.file(QStringLiteral("a.txt"));
    PaneContainerWindowPane *pane = keyWindowPaneListing(path);
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        SCOPED_TRACE(int(mode));
        pane->viewModel()->changeViewMode(mode);
        ASSERT_TRUE(waitUntil([&] {
            const PaneFileView *view = pane->container()->fileView();
            return view && view->mode() == mode && view->widget()->isVisible();
        }));
        pane->focusFileView();
        pane->scheduleSelection({url(path)});
        // The key is pressed as a person would, once the window is the active one and Copy is
        // offered: a window shortcut reaches only the active window.
        QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
        ASSERT_TRUE(copy);
        ASSERT_TRUE(waitUntil([&] {
            const QWidget *focus = QApplication::focusWidget();
            return pane->container()->areURLsSelected({url(path)}) && pane->holdsKeysInFileView() && focus
                   && focus->isActiveWindow() && copy->isEnabled();
        }));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            return data && data->urls() == QList<QUrl>{url(path)};
        }));
    }
}

// The clipboard's URLs, none when it holds something else.
QList<QUrl> clipboardURLs()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->urls() : QList<QUrl>();
}

// A command's key typed in the same instant as the key that chooses its item acts on that item,
// though the item is drawn disabled until a turn later: from nothing selected, End and Ctrl+C
// (Copy) or Ctrl+D (Duplicate) act on the last file, in each view, with the keys handed straight
// to the view (no turn between them) and through the screen reader's bridge (the shortcut is
// matched as the key comes, before End has acted).
TEST_F(AppCommandsTest, ACommandTypedWithTheKeyThatChoosesItsItemActsOnThatItem)
{
    tree.file(QStringLiteral("sub/a.txt"));
    tree.file(QStringLiteral("sub/b.txt"));
    const QString last = tree.file(QStringLiteral("sub/c.txt"));
    const QString sub = tree.path(QStringLiteral("sub"));
    PaneContainerWindowPane *pane = keyWindowPaneListing(sub);
    QWindow *handle = delegate->activeMainWindowController()->window()->windowHandle();
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    const QString duplicated = tree.path(QStringLiteral("sub/c copy.txt"));
    struct Command
    {
        const char *name;
        Qt::Key key;
    };
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        for (const bool bridge : {false, true}) {
            for (const Command command : {Command{"Copy", Qt::Key_C}, Command{"Duplicate", Qt::Key_D}}) {
                SCOPED_TRACE(testing::Message() << int(mode) << (bridge ? " through the bridge " : " straight ")
                                                << command.name);
                // The folder entered anew each time: nothing selected in it.
                ASSERT_TRUE(pane->viewModel()->navigate(url(tree.root()), true));
                ASSERT_TRUE(waitUntil([&] { return somethingListed(pane, sub); }));
                ASSERT_TRUE(pane->viewModel()->navigate(url(sub), true));
                ASSERT_TRUE(waitUntil([&] { return somethingListed(pane, last); }));
                pane->viewModel()->changeViewMode(mode);
                ASSERT_TRUE(waitUntil([&] {
                    const PaneFileView *view = pane->container()->fileView();
                    return view && view->mode() == mode && view->widget()->isVisible();
                }));
                pane->focusFileView();
                ASSERT_TRUE(waitUntil([&] {
                    const QWidget *focus = QApplication::focusWidget();
                    return pane->holdsKeysInFileView() && focus && focus->isActiveWindow()
                           && pane->container()->selectedURLs().isEmpty() && !copy->isEnabled();
                })) << "Copy is drawn disabled with nothing selected";
                drainEvents();
                QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

                if (bridge) {
                    KeyBridgeStandIn keys;
                    QTest::keyClick(handle, Qt::Key_End);
                    QTest::keyClick(handle, command.key, Qt::ControlModifier);
                    ASSERT_TRUE(keys.handOn());
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
                    QTest::keyClick(QApplication::focusWidget(), command.key, Qt::ControlModifier);
                }

                if (command.key == Qt::Key_C) {
                    EXPECT_TRUE(waitUntil([&] { return clipboardURLs() == QList<QUrl>{url(last)}; }));
                } else {
                    EXPECT_TRUE(waitUntil([&] { return QFile::exists(duplicated); }));
                    ASSERT_TRUE(waitForFileOperationsToSettle());
                    ASSERT_TRUE(QFile::remove(duplicated));
                    ASSERT_TRUE(waitUntil([&] { return !somethingListed(pane, duplicated); }));
                }
            }
        }
    }
}

// Keys sent with the Ctrl+Down that enters a folder act in that folder in every view, also in the
// column view, whose chain is built anew for it: End selects its last file, and Ctrl+C sent once
// Copy is drawn disabled for the folder entered, while End still waits for its rows, copies that
// file; Home and Delete trash its first file and nothing of the folder left.
TEST_F(AppCommandsTest, KeysSentWithCtrlDownActInTheFolderEntered)
{
    tree.file(QStringLiteral("a.txt"));
    tree.file(QStringLiteral("b.txt"));
    tree.file(QStringLiteral("sub/one.txt"));
    tree.file(QStringLiteral("sub/three.txt"));
    const QString last = tree.file(QStringLiteral("sub/two.txt"));
    const QString sub = tree.path(QStringLiteral("sub"));
    PaneContainerWindowPane *pane = keyWindowPaneListing(sub);
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    const QStringList everyFile = {QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("sub/one.txt"),
                                   QStringLiteral("sub/three.txt"), QStringLiteral("sub/two.txt")};
    enum class Then { end, endAndCopy, homeAndDelete };
    for (const ViewMode mode : {ViewMode::list, ViewMode::icon, ViewMode::column}) {
        for (const Then then : {Then::end, Then::endAndCopy, Then::homeAndDelete}) {
            SCOPED_TRACE(testing::Message() << int(mode) << " case " << int(then));
            chooseFolderInTheRootShownAs(pane, mode, sub, copy);
            ASSERT_FALSE(HasFatalFailure());
            QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
            // Ctrl+C once Copy is drawn disabled: the selection went with the folder left.
            bool copySent = false;
            const QMetaObject::Connection drawn = QObject::connect(copy, &QAction::changed, copy, [&] {
                if (then == Then::endAndCopy && !copy->isEnabled() && !std::exchange(copySent, true))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            });

            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), then == Then::homeAndDelete ? Qt::Key_Home : Qt::Key_End);
            if (then == Then::homeAndDelete)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);

            switch (then) {
            case Then::end:
                EXPECT_TRUE(waitUntil([&] { return pane->container()->selectedURLs() == QList<QUrl>{url(last)}; }));
                break;
            case Then::endAndCopy:
                EXPECT_TRUE(waitUntil([&] { return clipboardURLs() == QList<QUrl>{url(last)}; }))
                    << (copySent ? "Ctrl+C sent" : "Copy was never drawn disabled");
                break;
            case Then::homeAndDelete:
                EXPECT_TRUE(waitUntil([&] { return !tree.exists(QStringLiteral("sub/one.txt")); }));
                ASSERT_TRUE(waitForFileOperationsToSettle());
                for (const QString &file : everyFile) {
                    if (file != QLatin1String("sub/one.txt")) {
                        EXPECT_TRUE(tree.exists(file)) << file.toStdString();
                    }
                }
                tree.file(QStringLiteral("sub/one.txt"));
                break;
            }
            QObject::disconnect(drawn);
        }
    }
}

// Keys the screen reader's bridge hands on as the view first shows the rows of the folder
// Ctrl+Down entered, before the view's next turn, act on those rows and stay the pane's selection:
// End selects the folder's last file, Ctrl+C with it copies that file, and so does a Ctrl+C on its
// own afterwards (the view then put back the selection of the folder left, which it no longer
// shows: the file stayed drawn while the pane held nothing).
TEST_F(AppCommandsTest, KeysHandedOnAsTheFolderEnteredShowsStayItsSelection)
{
    tree.file(QStringLiteral("sub/one.txt"));
    tree.file(QStringLiteral("sub/three.txt"));
    const QString last = tree.file(QStringLiteral("sub/two.txt"));
    const QString sub = tree.path(QStringLiteral("sub"));
    PaneContainerWindowPane *pane = keyWindowPaneListing(sub);
    QWindow *handle = delegate->activeMainWindowController()->window()->windowHandle();
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    for (const ViewMode mode : {ViewMode::icon, ViewMode::list}) {
        SCOPED_TRACE(testing::Message() << "view " << int(mode));
        chooseFolderInTheRootShownAs(pane, mode, sub, copy);
        ASSERT_FALSE(HasFatalFailure());
        QWidget *shown = pane->container()->fileView()->widget();
        auto *rows = qobject_cast<QAbstractItemView *>(shown);
        if (!rows)
            rows = shown->findChild<QAbstractItemView *>();
        ASSERT_TRUE(rows && rows->model());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

        KeyBridgeStandIn bridge;
        QTest::keyClick(handle, Qt::Key_End);
        QTest::keyClick(handle, Qt::Key_C, Qt::ControlModifier);
        ASSERT_GT(bridge.heldKeyCount(), 0);
        bool handedOn = false;
        const QMetaObject::Connection shows =
            QObject::connect(rows->model(), &QAbstractItemModel::modelReset, rows, [&] {
                if (FilePath::standardizedUrl(pane->viewModel()->currentURL()) == FilePath::standardizedUrl(url(sub)))
                    handedOn = bridge.handOn() || handedOn;
            });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
        const bool shownInTime = waitUntil([&] { return handedOn; });
        QObject::disconnect(shows);
        ASSERT_TRUE(shownInTime) << "the view showed the folder entered";

        EXPECT_TRUE(waitUntil([&] { return clipboardURLs() == QList<QUrl>{url(last)}; })) << "Ctrl+C with End";
        drainEvents();
        EXPECT_EQ(pane->container()->selectedURLs(), QList<QUrl>{url(last)});
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return clipboardURLs() == QList<QUrl>{url(last)}; })) << "Ctrl+C on its own";
    }
}

// While Quick Look is the active window its main window's keys act there, on that window's
// active pane: Ctrl+C copies the selection, Ctrl+I opens its Info window, and F10 and Alt with a
// menu title's letter open the menus.
TEST_F(AppCommandsTest, WhileQuickLookIsInFrontTheWindowsKeysAct)
{
    const QString path = tree.file(QStringLiteral("a.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(path);
    pane->focusFileView();
    pane->scheduleSelection({url(path)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(path)}); }));
    pane->container()->toggleQuickLook();
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    ASSERT_TRUE(waitUntil([&] { return panel.shownItem() == url(path); }));
    const auto keyInPanel = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &panel ? focus : &panel, key, modifiers);
    };

    // Pressed once Copy is offered, as a person sees it in the menu.
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(waitUntil([&] { return copy->isEnabled(); }));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    keyInPanel(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->urls() == QList<QUrl>{url(path)};
    })) << "Ctrl+C copied the selection";

    const QString infoTitle = L10n::format(QStringLiteral("info.titleFormat"), {QStringLiteral("a.txt")});
    const auto infoWindow = [&]() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == infoTitle)
                return window;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    keyInPanel(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return infoWindow(); })) << "Ctrl+I opened the Info window";
    if (QWidget *info = infoWindow())
        info->close();

    struct MenuKey
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const MenuKey &c : {MenuKey{"F10", Qt::Key_F10, Qt::NoModifier}, MenuKey{"Alt+E", Qt::Key_E, Qt::AltModifier}}) {
        SCOPED_TRACE(c.name);
        panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        keyInPanel(c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }))
            << "a menu opened";
        while (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            drainEvents();
        }
    }
}

// With Quick Look in front, a window command and the arrow typed right after it act in the order
// they were typed, also when the accessibility bridge hands both keys on together: the command
// acts on the item shown when it was typed (Ctrl+I opens a.txt's Info window, Ctrl+C copies
// a.txt), then the arrow moves on to b.txt.
TEST_F(AppCommandsTest, WithQuickLookInFrontACommandActsBeforeTheArrowTypedAfterIt)
{
    const QString a = tree.file(QStringLiteral("a.txt"), "text");
    const QString b = tree.file(QStringLiteral("b.txt"), "text");
    tree.file(QStringLiteral("c.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(b);
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    const auto infoTitle = [](const char *name) {
        return L10n::format(QStringLiteral("info.titleFormat"), {QString::fromLatin1(name)});
    };
    const QStringList anyInfoTitle{infoTitle("a.txt"), infoTitle("b.txt"), infoTitle("c.txt")};
    const auto infoWindows = [&] {
        QList<QWidget *> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && anyInfoTitle.contains(window->windowTitle()))
                windows << window;
        return windows;
    };
    const auto infoTitles = [&] {
        QStringList titles;
        for (QWidget *window : infoWindows())
            titles << window->windowTitle();
        return titles.join(u',').toStdString();
    };
    struct Case
    {
        const char *name;
        const char *command;
        std::function<bool()> acted;
    };
    const Case cases[] = {
        {"Ctrl+I", "getInfo:", [&] { return infoTitles() == infoTitle("a.txt").toStdString(); }},
        {"Ctrl+C", "copy:", [&] {
             const QMimeData *data = QGuiApplication::clipboard()->mimeData();
             return data && data->urls() == QList<QUrl>{url(a)};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pane->focusFileView();
        pane->scheduleSelection({url(a)});
        ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(a)}); }));
        panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
        // In front as the window manager puts it: the active window, not one sharing activation.
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel; }));
        ASSERT_TRUE(waitUntil([&] { return panel.shownItem() == url(a); }));
        QAction *command = MenuItemInfo::findInTree(delegate->mainMenu(), QString::fromLatin1(c.command));
        ASSERT_TRUE(command);
        ASSERT_TRUE(waitUntil([&] { return command->isEnabled(); }));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        {
            KeyBridgeStandIn bridge;
            const QKeySequence keys(QString::fromLatin1(c.name));
            QTest::keyClick(panel.windowHandle(), keys[0].key(), keys[0].keyboardModifiers());
            QTest::keyClick(panel.windowHandle(), Qt::Key_Down);
            ASSERT_TRUE(bridge.handOn());
        }
        EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(b)}); })) << "the arrow acted";
        EXPECT_TRUE(waitUntil(c.acted)) << infoTitles();
        drainEvents();
        EXPECT_TRUE(c.acted()) << infoTitles();
        for (QWidget *window : infoWindows())
            window->close();
    }
}

// Escape typed in Quick Look and Down right after it, handed on together by the accessibility
// bridge: Escape closes the panel and Down, which came for the panel, moves the pane's selection
// (it went to the hidden panel, where nothing took it).
TEST_F(AppCommandsTest, AKeyForQuickLookClosedMeanwhileGoesToTheWindow)
{
    const QString a = tree.file(QStringLiteral("a.txt"), "text");
    const QString b = tree.file(QStringLiteral("b.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(b);
    pane->focusFileView();
    pane->scheduleSelection({url(a)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(a)}); }));
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel && panel.shownItem() == url(a); }));
    {
        KeyBridgeStandIn bridge;
        QTest::keyClick(panel.windowHandle(), Qt::Key_Escape);
        QTest::keyClick(panel.windowHandle(), Qt::Key_Down);
        ASSERT_TRUE(bridge.handOn());
    }
    EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); })) << "Escape closed the panel";
    EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(b)}); })) << "Down moved the pane";
}

// The window system sends a key to the window that last took its focus. A focus event for Quick
// Look that comes after the panel hid (a held Space shows and hides it many times a second) leaves
// the hidden panel that window, while the window manager counts the main window as focused and
// sends no other: every key then comes for the hidden panel. The keys are the main window's, as if
// typed there: Down moves the pane's selection by one row.
TEST_F(AppCommandsTest, AKeyTheWindowSystemSendsToTheHiddenQuickLookMovesTheSelectionOnce)
{
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    PaneContainerWindowPane *pane = quickLookOnTheFirstOfThree();
    ASSERT_FALSE(HasFailure());
    const QUrl b = url(tree.path(QStringLiteral("b.txt")));
    QWidget *window = delegate->activeMainWindowController()->window();
    panel.orderOut();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window && pane->container()->isFileViewFocused(); }));
    QTest::keyClick(panel.windowHandle(), Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({b}); })) << "Down moved the pane";
    drainEvents();
    EXPECT_TRUE(pane->container()->areURLsSelected({b})) << "Down moved the pane by one row";
}

// Ctrl+C typed as Quick Look hides (a held Space on a busy machine, the keys handled in one go)
// comes for the hidden panel before the window system has reported the main window active again,
// or after a late activation of the panel: the platform matched no window command for it, and the
// view it went on to leaves Copy to the window. It copies the main window's selection.
TEST_F(AppCommandsTest, ACommandKeyTheWindowSystemSendsToTheHiddenQuickLookActsInTheMainWindow)
{
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    PaneContainerWindowPane *pane = quickLookOnTheFirstOfThree();
    ASSERT_FALSE(HasFailure());
    const QUrl a = url(tree.path(QStringLiteral("a.txt")));
    QWidget *window = delegate->activeMainWindowController()->window();
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    panel.orderOut();
    struct Case
    {
        const char *name;
        QWidget *activeWindow;
    };
    for (const Case &c : {Case{"no window active yet", nullptr}, Case{"the hidden panel activated late", &panel}}) {
        SCOPED_TRACE(c.name);
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window && pane->container()->isFileViewFocused(); }));
        ASSERT_TRUE(waitUntil([&] { return copy->isEnabled(); }));
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QApplication::setActiveWindow(c.activeWindow);
        QTest::keyClick(panel.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] {
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            return data && data->urls() == QList<QUrl>{a};
        })) << "Ctrl+C copied the selection";
    }
}

// Escape and Down typed in Quick Look as one burst, both sent by the window system to the panel
// before the program has run anything the first set going: Escape closes the panel, and Down, which
// reaches the panel after it hid, moves the pane's selection.
TEST_F(AppCommandsTest, EscapeAndDownTogetherInQuickLookCloseItAndMoveTheSelection)
{
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    PaneContainerWindowPane *pane = quickLookOnTheFirstOfThree();
    ASSERT_FALSE(HasFailure());
    const QUrl b = url(tree.path(QStringLiteral("b.txt")));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Down}) {
        qt_handleKeyEvent(panel.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier);
        qt_handleKeyEvent(panel.windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier);
    }
    EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); })) << "Escape closed the panel";
    EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({b}); })) << "Down moved the pane";
    drainEvents();
    EXPECT_TRUE(pane->container()->areURLsSelected({b})) << "Down moved the pane by one row";
}

// A held Space shows and hides Quick Look with every repeat of the key, and an activation sent for
// one of those shows may come after the panel hid again. The hidden panel is then never the active
// window: the main window is, its view has the keys, and Down moves the selection.
TEST_F(AppCommandsTest, AHiddenQuickLookNeverKeepsTheKeys)
{
    const QString a = tree.file(QStringLiteral("a.txt"), "text");
    const QString b = tree.file(QStringLiteral("b.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(b);
    QWidget *window = delegate->activeMainWindowController()->window();
    pane->focusFileView();
    pane->scheduleSelection({url(a)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(a)}); }));
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    const auto viewHasTheKeys = [&] {
        return QApplication::activeWindow() == window && pane->container()->isFileViewFocused();
    };
    for (int round = 0; round < 20; ++round) {
        pane->container()->toggleQuickLook();
        ASSERT_TRUE(panel.isVisible());
        drainEvents();
        pane->container()->toggleQuickLook();
        ASSERT_FALSE(panel.isVisible());
        drainEvents();
    }
    EXPECT_TRUE(waitUntil(viewHasTheKeys)) << "after the panel hid";
    // The late activation, as the platform reports it.
    QApplication::setActiveWindow(&panel);
    EXPECT_TRUE(waitUntil(viewHasTheKeys)) << "after an activation of the hidden panel";
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(b)}); })) << "Down moved the selection";
}

// The keys that close a window, typed in Quick Look, close only the panel: they are never handed
// to the main window's Close Tab and Close Window, also when the panel's own items for them do not
// match (handed there, they closed the main window once the panel was no longer the active one).
TEST_F(AppCommandsTest, TheKeysThatCloseAWindowTypedInQuickLookCloseOnlyThePanel)
{
    const QString path = tree.file(QStringLiteral("a.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(path);
    MainWindowController *window = delegate->activeMainWindowController();
    pane->focusFileView();
    pane->scheduleSelection({url(path)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(path)}); }));
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    int handedOn = 0;
    for (const char *command : {"closeTab:", "closeWindow:"}) {
        QAction *item = MenuItemInfo::findInTree(delegate->mainMenu(), QString::fromLatin1(command));
        ASSERT_TRUE(item);
        QObject::connect(item, &QAction::triggered, window->window(), [&handedOn] { ++handedOn; });
    }
    for (const char *keys : {"Ctrl+W", "Ctrl+Shift+W", "Escape"}) {
        SCOPED_TRACE(keys);
        panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel && panel.shownItem() == url(path); }));
        // The panel's own items for the keys are not matched.
        for (QAction *own : panel.actions())
            own->setEnabled(false);
        const QKeySequence sequence(QString::fromLatin1(keys));
        QTest::keyClick(&panel, sequence[0].key(), sequence[0].keyboardModifiers());
        EXPECT_TRUE(waitUntil([&] { return !panel.isVisible(); })) << "the panel closed";
        drainEvents();
        EXPECT_EQ(handedOn, 0) << "handed to the main window";
        EXPECT_TRUE(window->window()->isVisible()) << "the main window stays";
        handedOn = 0;
    }
}

// Quick Look follows the active pane into another window, and with it its place above a window and
// the window keys typed in it: F10 in the panel then opens the second window's menu.
TEST_F(AppCommandsTest, QuickLookFollowingAPaneOfAnotherWindowStaysAboveThatWindow)
{
    const QString path = tree.file(QStringLiteral("a.txt"), "text");
    PaneContainerWindowPane *first = keyWindowPaneListing(path);
    first->focusFileView();
    first->scheduleSelection({url(path)});
    ASSERT_TRUE(waitUntil([&] { return first->container()->areURLsSelected({url(path)}); }));
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    panel.makeKeyAndOrderFront(first->container()->fileView()->widget());
    ASSERT_TRUE(waitUntil([&] { return panel.shownItem() == url(path); }));

    PaneContainerWindowPane *second = keyWindowPaneListing(path);
    MainWindowController *secondWindow = delegate->activeMainWindowController();
    ASSERT_NE(second, first);
    second->focusFileView();
    second->scheduleSelection({url(path)});
    ASSERT_TRUE(waitUntil([&] {
        return second->container()->areURLsSelected({url(path)}) && panel.currentController() == second->container();
    })) << "the panel follows the second window's pane";
    EXPECT_EQ(panel.windowHandle()->transientParent(), secondWindow->window()->windowHandle());

    expectF10InThePanelOpensTheMenuOf(panel, *secondWindow);
}

// Quick Look follows the window the person brings to the front: a click on a row of the second
// window's active pane (active there already) moves the panel to that row, above that window, and
// the window keys typed in the panel act there (F10 opens its menu; once the first window closed,
// Ctrl+C copies that row).
TEST_F(AppCommandsTest, QuickLookFollowsTheWindowBroughtToTheFront)
{
    const QString a = tree.file(QStringLiteral("a.txt"), "text");
    const QString b = tree.file(QStringLiteral("b.txt"), "text");
    PaneContainerWindowPane *first = keyWindowPaneListing(a);
    MainWindowController *firstWindow = delegate->activeMainWindowController();
    PaneContainerWindowPane *second = keyWindowPaneListing(b);
    MainWindowController *secondWindow = delegate->activeMainWindowController();
    ASSERT_NE(second, first);
    second->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return second->isActivePane(); }));

    QApplication::setActiveWindow(firstWindow->window());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == firstWindow->window(); }));
    first->focusFileView();
    first->scheduleSelection({url(a)});
    ASSERT_TRUE(waitUntil([&] { return first->container()->areURLsSelected({url(a)}) && first->isActivePane(); }));
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    first->container()->toggleQuickLook();
    ASSERT_TRUE(waitUntil([&] { return panel.shownItem() == url(a); }));

    // The window manager activates the second window on the press, then the click selects b.txt.
    QApplication::setActiveWindow(secondWindow->window());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == secondWindow->window(); }));
    auto *list = qobject_cast<ListViewController *>(second->container()->currentViewController());
    ASSERT_TRUE(list);
    QAbstractItemView *view = list->outlineView();
    const QModelIndexList rows = view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                                      QStringLiteral("b.txt"), 1, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rows.first()).center());
    EXPECT_TRUE(waitUntil([&] { return panel.currentController() == second->container() && panel.shownItem() == url(b); }))
        << "the panel shows the second window's row";
    EXPECT_EQ(panel.windowHandle()->transientParent(), secondWindow->window()->windowHandle())
        << "the panel stays above the second window";

    expectF10InThePanelOpensTheMenuOf(panel, *secondWindow);

    firstWindow->window()->close();
    ASSERT_TRUE(waitUntil([&] { return !firstWindow->window()->isVisible(); }));
    ASSERT_TRUE(panel.isVisible());
    QAction *copy = MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("copy:"));
    ASSERT_TRUE(copy);
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel && copy->isEnabled(); }));
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(&panel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data && data->urls() == QList<QUrl>{url(b)};
    })) << "Ctrl+C in the panel copies the second window's row";
}

// A key the accessibility bridge hands on late for a confirmation that closed meanwhile is
// dropped: Return typed in it confirms, and the Delete typed right after it never reaches the
// window under it, where it would move the pane's selection to the Trash.
TEST_F(AppCommandsTest, AKeyForAConfirmationClosedMeanwhileIsDropped)
{
    const QString a = tree.file(QStringLiteral("a.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(a);
    QWidget *window = delegate->activeMainWindowController()->window();
    pane->focusFileView();
    pane->scheduleSelection({url(a)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(a)}); }));
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Go ahead?"), QMessageBox::NoButton, window);
    QPushButton *confirm = box.addButton(QStringLiteral("Go Ahead"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(confirm);
    // The window manager gives the keys back to the main window as the confirmation closes.
    QObject::connect(&box, &QDialog::finished, window, [window] { QApplication::setActiveWindow(window); });
    box.open();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &box; }));
    {
        KeyBridgeStandIn bridge;
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        QTest::keyClick(box.windowHandle(), Qt::Key_Delete);
        ASSERT_TRUE(bridge.handOn());
    }
    EXPECT_TRUE(waitUntil([&] { return !box.isVisible(); }));
    EXPECT_EQ(box.clickedButton(), confirm) << "Return confirmed";
    drainEvents();
    ASSERT_TRUE(waitForFileOperationsToSettle());
    EXPECT_TRUE(QFile::exists(a)) << "Delete moved the pane's selection to the Trash";
}

// After a menu the keys go back to where they were. A menu opened from Quick Look in front (F10,
// Alt with a title's letter) and left by Escape leaves the main window's focus in its view: the
// second Escape closes the panel and the view has the keys, not the menu bar. And while the bar
// holds the keys after Alt+E and Escape, a click on a toolbar button gives them back to the view.
TEST_F(AppCommandsTest, AfterAMenuTheKeysGoBackToWhereTheyWere)
{
    const QString path = tree.file(QStringLiteral("a.txt"), "text");
    PaneContainerWindowPane *pane = keyWindowPaneListing(path);
    MainWindowController *window = delegate->activeMainWindowController();
    QMenuBar *bar = static_cast<QMainWindow *>(window->window())->menuBar();
    PreviewPanel &panel = PreviewPanel::sharedPreviewPanel();
    const auto closePanel = qScopeGuard([&] { panel.orderOut(); });
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    };
    const auto activateMainWindow = [&] {
        QApplication::setActiveWindow(window->window());
        return waitUntil([&] { return QApplication::activeWindow() == window->window(); });
    };
    const auto viewHasTheKeys = [&] {
        return pane->container()->isFileViewFocused() && !bar->hasFocus() && !bar->activeAction();
    };
    struct MenuKey
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const MenuKey &c : {MenuKey{"F10", Qt::Key_F10, Qt::NoModifier}, MenuKey{"Alt+E", Qt::Key_E, Qt::AltModifier}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(activateMainWindow());
        pane->focusFileView();
        pane->scheduleSelection({url(path)});
        ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(path)}) && viewHasTheKeys(); }));
        panel.makeKeyAndOrderFront(pane->container()->fileView()->widget());
        // In front as the window manager puts it: the active window, not one sharing activation.
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel; }));
        press(c.key, c.modifiers);
        ASSERT_TRUE(waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
        drainEvents();
        // The menu was a popup over the panel: the window manager leaves the panel active.
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel; }));
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !panel.isVisible(); }));
        // The window manager brings the main window in front once the panel is gone.
        ASSERT_TRUE(activateMainWindow());
        drainEvents();
        EXPECT_TRUE(viewHasTheKeys()) << "focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    }

    SCOPED_TRACE("a click on a toolbar button");
    ASSERT_TRUE(activateMainWindow());
    pane->focusFileView();
    ASSERT_TRUE(waitUntil(viewHasTheKeys));
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }));
    drainEvents();
    ASSERT_TRUE(activateMainWindow()); // as the window manager gives the keys back to it
    ASSERT_TRUE(waitUntil([&] { return bar->hasFocus(); }));
    QToolButton *iconView = window->viewModeControl()->segmentButton(1);
    QTest::mouseClick(iconView, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return pane->container()->fileView()->mode() == ViewMode::icon && viewHasTheKeys(); }))
        << "focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
}

// View ▸ Status Bar ends a running inline rename first: the half-typed name is dropped and the
// item keeps its name.
TEST_F(AppCommandsTest, TheStatusBarToggleCancelsTheInlineRename)
{
    const QString path = tree.file(QStringLiteral("a.txt"));
    PaneContainerWindowPane *pane = keyWindowPaneListing(path);
    MainWindowController *window = delegate->activeMainWindowController();
    pane->scheduleSelection({url(path)});
    ASSERT_TRUE(waitUntil([&] { return pane->container()->areURLsSelected({url(path)}); }));
    auto *list = qobject_cast<ListViewController *>(pane->container()->currentViewController());
    ASSERT_TRUE(list);
    pane->container()->beginInlineRename();
    ASSERT_TRUE(waitUntil([&] { return list->outlineView()->isEditingName(); }));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("half"));

    const bool shown = window->isStatusBarShown();
    MenuItemInfo::findInTree(delegate->mainMenu(), QStringLiteral("toggleStatusBar:"))->trigger();
    EXPECT_NE(window->isStatusBarShown(), shown);
    EXPECT_FALSE(list->outlineView()->isEditingName());
    drainEvents();
    EXPECT_TRUE(tree.exists(QStringLiteral("a.txt")));
    EXPECT_FALSE(tree.exists(QStringLiteral("half")));
}
