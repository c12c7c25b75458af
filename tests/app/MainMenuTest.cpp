#include "app/AppDelegate.h"

#include "app/DevelopmentSupport.h"
#include "app/MainMenuLocalizer.h"
#include "app/SidebarSupportTitlebarController.h"
#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAlternates.h"
#include "platform/ui/MenuItemInfo.h"
#include "pane/PaneContainerViewController.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarViewController.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/PaneCommands.h"
#include "window/PaneContainerWindowPane.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"

#include "support/EventLoop.h"
#include "support/TempTree.h"
#include "support/ui/KeyBridgeStandIn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString tr(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

// The key press a shortcut stands for on a US keyboard: a shifted symbol is its key with Shift
// (Ctrl+{ and Ctrl+Shift+[ are one press), so two shortcuts that name one press in different
// words are found to be the same.
QString keyPress(QKeyCombination combination)
{
    static const QHash<int, int> unshifted = {
        {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft}, {Qt::Key_Exclam, Qt::Key_1}, {Qt::Key_At, Qt::Key_2},
        {Qt::Key_NumberSign, Qt::Key_3}, {Qt::Key_Dollar, Qt::Key_4}, {Qt::Key_Percent, Qt::Key_5},
        {Qt::Key_AsciiCircum, Qt::Key_6}, {Qt::Key_Ampersand, Qt::Key_7}, {Qt::Key_Asterisk, Qt::Key_8},
        {Qt::Key_ParenLeft, Qt::Key_9}, {Qt::Key_ParenRight, Qt::Key_0}, {Qt::Key_Underscore, Qt::Key_Minus},
        {Qt::Key_Plus, Qt::Key_Equal}, {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
        {Qt::Key_BraceRight, Qt::Key_BracketRight}, {Qt::Key_Bar, Qt::Key_Backslash},
        {Qt::Key_Colon, Qt::Key_Semicolon}, {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma},
        {Qt::Key_Greater, Qt::Key_Period}, {Qt::Key_Question, Qt::Key_Slash},
    };
    Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    int key = combination.key();
    if (unshifted.contains(key)) {
        key = unshifted.value(key);
        modifiers |= Qt::ShiftModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::PortableText);
}

// The item commands of a pane, as the menu reaches them: every call is written down.
class RecordingCommands : public PaneCommands
{
public:
    QStringList calls;
    QStringList editable;

    bool canPerformEditCommand(const QString &action) const override { return editable.contains(action); }
    void performEditCommand(const QString &action) override { calls.append(action); }
    void showSelectionInFinder() override { calls.append(QStringLiteral("showInFinder")); }
    void deleteSelectedItems() override { calls.append(QStringLiteral("delete")); }
    void showInfo() override { calls.append(QStringLiteral("info")); }
    void showSummaryInfo() override { calls.append(QStringLiteral("summary")); }
    void openSmartRenameForSelection() override { calls.append(QStringLiteral("smartRename")); }
    void createNewFolder() override { calls.append(QStringLiteral("newFolder")); }
    void makeAlias() override { calls.append(QStringLiteral("alias")); }
    void newPaneTab() override { calls.append(QStringLiteral("newPaneTab")); }
};

class CommandPane : public PaneContainerWindowPane
{
public:
    using PaneContainerWindowPane::PaneContainerWindowPane;
    PaneCommands *commands() override { return &recorder; }
    RecordingCommands recorder;
};

class MainMenuTest : public testing::Test
{
protected:
    std::unique_ptr<AppDelegate> delegate;
    int beeps = 0;

    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        setWindowPaneFactory([](const QUrl &url) { return new CommandPane(url); });
        delegate = std::make_unique<AppDelegate>();
        delegate->beep = [this] { ++beeps; };
        delegate->refreshNotificationAuthorization = {};
        WindowAlerts::shared().confirmQuit = [](QWidget *) { return true; };
    }

    void TearDown() override
    {
        delegate.reset();
        drainEvents();
        setWindowPaneFactory({});
        WindowAlerts::shared().reset();
    }

    QAction *item(const char *action) const { return MenuItemInfo::findInTree(delegate->mainMenu(), QString::fromLatin1(action)); }

    MainWindowController *keyWindow()
    {
        MainWindowController *window = delegate->openNewWindow(true);
        QApplication::setActiveWindow(window->window());
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window->window(); }));
        return window;
    }

    static CommandPane *paneOf(MainWindowController *window) { return static_cast<CommandPane *>(window->activePane()); }

    // The command names and separators of a menu, in order ("-" for a separator).
    static QStringList layout(const QMenu *menu)
    {
        QStringList names;
        for (QAction *entry : menu->actions()) {
            if (entry->isSeparator())
                names.append(QStringLiteral("-"));
            else if (MenuItemInfo::submenu(entry))
                names.append(QStringLiteral("menu:") + entry->text());
            else if (MenuItemInfo::tag(entry) != 0)
                names.append(QString::number(MenuItemInfo::tag(entry)));
            else
                names.append(MenuItemInfo::actionName(entry));
        }
        return names;
    }

    QStringList topLevelTitles() const
    {
        QStringList titles;
        for (QAction *entry : delegate->mainMenu()->actions())
            titles.append(entry->text());
        return titles;
    }
};

// A menu built by hand, as another interface description could give it.
struct HandMenu
{
    QMenu root;

    QMenu *menu(const QString &title)
    {
        auto *menu = new QMenu(title, &root);
        root.addMenu(menu);
        return menu;
    }
    static QAction *add(QMenu *menu, const QString &title, const char *action, const QKeySequence &keys = {})
    {
        QAction *entry = menu->addAction(title);
        if (action)
            MenuItemInfo::setActionName(entry, QString::fromLatin1(action));
        entry->setShortcut(keys);
        return entry;
    }
};

TEST(MainMenuLocalizerTest, RetitlesTheStandardItemsOfAHandBuiltMenu)
{
    HandMenu hand;
    QMenu *application = hand.menu(QStringLiteral("App"));
    for (const char *action : {"orderFrontStandardAboutPanel:", "showPreferences:", "hide:", "hideOtherApplications:",
                               "unhideAllApplications:", "terminate:"})
        HandMenu::add(application, QStringLiteral("x"), action);
    HandMenu::add(application, QStringLiteral("Services"), nullptr);
    QMenu *file = hand.menu(QStringLiteral("File"));
    QAction *firstInfo = HandMenu::add(file, QStringLiteral("x"), "getInfo:");
    QAction *secondInfo = HandMenu::add(file, QStringLiteral("second"), "getInfo:");
    QAction *noAction = HandMenu::add(file, QStringLiteral("plain"), nullptr);
    QAction *alias = HandMenu::add(file, QStringLiteral("x"), "makeAlias:");
    QMenu *edit = hand.menu(QStringLiteral("編集"));
    HandMenu::add(edit, QStringLiteral("x"), "selectAll:");
    QMenu *view = hand.menu(QStringLiteral("View"));
    HandMenu::add(view, QStringLiteral("x"), "toggleThreePaneMode:");
    QMenu *window = hand.menu(QStringLiteral("ウインドウ"));
    HandMenu::add(window, QStringLiteral("x"), "performZoom:");
    QMenu *help = hand.menu(QStringLiteral("Help"));
    QAction *helpItem = HandMenu::add(help, QStringLiteral("Vellumarch Help"), nullptr);

    MainMenuLocalizer::localizeMainMenu(&hand.root, QStringLiteral("Vellumarch"));

    const QString name = QStringLiteral("Vellumarch");
    struct Row
    {
        QMenu *menu;
        const char *action;
        QString title;
    };
    const Row rows[] = {
        {application, "orderFrontStandardAboutPanel:", L10n::format(QStringLiteral("menu.aboutAppFormat"), {name})},
        {application, "showPreferences:", tr("menu.settingsEllipsis")},
        {application, "hide:", L10n::format(QStringLiteral("menu.hideAppFormat"), {name})},
        {application, "hideOtherApplications:", tr("menu.hideOthers")},
        {application, "unhideAllApplications:", tr("menu.showAll")},
        {application, "terminate:", L10n::format(QStringLiteral("menu.quitAppFormat"), {name})},
        {file, "getInfo:", tr("menu.showInfo")},
        {file, "makeAlias:", tr("menu.makeAlias")},
        {edit, "selectAll:", tr("menu.selectAll")},
        {view, "toggleThreePaneMode:", tr("menu.threePaneMode")},
        {window, "performZoom:", tr("menu.zoom")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MenuItemInfo::itemWithAction(row.menu, QString::fromLatin1(row.action))->text(), row.title) << row.action;
    EXPECT_EQ(MenuItemInfo::itemTitled(application, {tr("menu.services")}) != nullptr, true);
    EXPECT_EQ(firstInfo->text(), tr("menu.showInfo"));
    EXPECT_EQ(secondInfo->text(), QStringLiteral("second")) << "only the first item with an action";
    EXPECT_EQ(noAction->text(), QStringLiteral("plain"));
    EXPECT_EQ(helpItem->text(), L10n::format(QStringLiteral("menu.helpAppFormat"), {name}));
    EXPECT_FALSE(alias->icon().isNull());
    EXPECT_EQ(file->title(), QStringLiteral("File")) << "top-level titles stay";
}

TEST(MainMenuLocalizerTest, AFileMenuInAThirdLanguageIsLeftWhileTheOthersAreDone)
{
    HandMenu hand;
    hand.menu(QStringLiteral("App"));
    QMenu *file = hand.menu(QStringLiteral("Fichier"));
    QAction *newWindow = HandMenu::add(file, QStringLiteral("Nouvelle fenêtre"), "newWindow:");
    QMenu *edit = hand.menu(QStringLiteral("Edit"));
    QAction *copy = HandMenu::add(edit, QStringLiteral("x"), "copy:");
    QMenu *view = hand.menu(QStringLiteral("表示"));
    QAction *unknownSymbol = HandMenu::add(view, QStringLiteral("x"), "showInFinder:");
    unknownSymbol->setIcon(QIcon(QPixmap(4, 4)));

    MainMenuLocalizer::localizeMainMenu(&hand.root, QStringLiteral("Vellumarch"));
    MainMenuLocalizer::setMenuItemSymbolImage(view, QStringLiteral("showInFinder:"), QStringLiteral("no.such.symbol"));

    EXPECT_EQ(newWindow->text(), QStringLiteral("Nouvelle fenêtre"));
    EXPECT_EQ(copy->text(), tr("menu.copy"));
    EXPECT_EQ(unknownSymbol->text(), tr("menu.showInFinder"));
    EXPECT_TRUE(unknownSymbol->icon().isNull());
}

TEST(MainMenuLocalizerTest, TheApplicationNameFallsBackToVellumarch)
{
    EXPECT_EQ(MainMenuLocalizer::applicationName(QStringLiteral("Shown"), QStringLiteral("Name")), QStringLiteral("Shown"));
    EXPECT_EQ(MainMenuLocalizer::applicationName({}, QStringLiteral("Name")), QStringLiteral("Name"));
    EXPECT_EQ(MainMenuLocalizer::applicationName({}, {}), QStringLiteral("Vellumarch"));
}

TEST_F(MainMenuTest, CompletionTwiceAddsEachItemOnceInItsPlace)
{
    delegate->menuStep();
    delegate->completeMainMenu(); // as if the step ran again
    delegate->menuStep();

    for (const char *action : {"getSummaryInfo:", "newPaneTab:", "goBack:", "goToFolder:", "saveWorkspace:",
                               "showWorkspaceManager:", "selectPreviousTab:", "toggleTabBarVisibility:"}) {
        int count = 0;
        for (QAction *entry : MenuItemInfo::allMenuItems(delegate->mainMenu()))
            count += MenuItemInfo::actionName(entry) == QLatin1String(action);
        EXPECT_EQ(count, 1) << action;
    }
    const QStringList titles = topLevelTitles();
    EXPECT_EQ(titles.indexOf(tr("menuBar.go")), titles.indexOf(tr("menuBar.view")) + 1);
    EXPECT_EQ(titles.indexOf(tr("menuBar.workspace")), titles.indexOf(tr("menuBar.go")) + 1);
    EXPECT_EQ(titles.indexOf(tr("menuBar.window")), titles.indexOf(tr("menuBar.workspace")) + 1);

    const QStringList view = layout(MenuItemInfo::submenu(MenuItemInfo::itemTitled(delegate->mainMenu(), {tr("menu.view")})));
    const qsizetype status = view.indexOf(QStringLiteral("toggleStatusBar:"));
    ASSERT_GE(status, 0);
    EXPECT_EQ(view.mid(status, 6), (QStringList{QStringLiteral("toggleStatusBar:"), QStringLiteral("32001"), QStringLiteral("-"),
                                                QStringLiteral("32002"), QStringLiteral("32003"), QStringLiteral("32004")}));

    const QStringList file = layout(MenuItemInfo::submenu(MenuItemInfo::itemTitled(delegate->mainMenu(), {tr("menu.file")})));
    EXPECT_EQ(file.indexOf(QStringLiteral("newPaneTab:")), file.indexOf(QStringLiteral("newTab:")) + 1);
    EXPECT_EQ(file.indexOf(QStringLiteral("getSummaryInfo:")), file.indexOf(QStringLiteral("getInfo:")) + 1);
    EXPECT_EQ(MenuAlternates::primaryOf(item("getSummaryInfo:")), item("getInfo:"));
    EXPECT_EQ(item("showAbout:") != nullptr, true) << "About is redirected";

    const QStringList go = layout(MenuItemInfo::submenu(MenuItemInfo::itemTitled(delegate->mainMenu(), {tr("menu.go")})));
    EXPECT_EQ(go, (QStringList{QStringLiteral("goBack:"), QStringLiteral("goForward:"), QStringLiteral("-"),
                               QStringLiteral("goToDocuments:"), QStringLiteral("goToDesktop:"), QStringLiteral("goToDownloads:"),
                               QStringLiteral("goToHome:"), QStringLiteral("goToComputer:"), QStringLiteral("goToApplications:"),
                               QStringLiteral("-"), QStringLiteral("menu:") + tr("menu.go.recentFolders"), QStringLiteral("-"),
                               QStringLiteral("goToFolder:")}));
}

TEST_F(MainMenuTest, CompletionOfAMenuThatHoldsItsItemsAlreadyAddsNothing)
{
    HandMenu hand;
    hand.menu(QStringLiteral("App"));
    QMenu *file = hand.menu(QStringLiteral("ファイル"));
    HandMenu::add(file, QStringLiteral("Info"), "getInfo:", QKeySequence(Qt::CTRL | Qt::Key_I));
    HandMenu::add(file, QStringLiteral("Summary"), "getSummaryInfo:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    HandMenu::add(file, QStringLiteral("Pane tab"), "newPaneTab:");
    QMenu *view = hand.menu(QStringLiteral("View"));
    for (qint64 tag : {32001, 32002, 32003, 32004})
        MenuItemInfo::setTag(HandMenu::add(view, QString::number(tag), "x:"), tag);
    hand.menu(QStringLiteral("Go"));
    hand.menu(QStringLiteral("ワークスペース"));
    hand.menu(QStringLiteral("Window"));
    delegate->setMainMenu(&hand.root);

    const int before = int(MenuItemInfo::allMenuItems(&hand.root).size());
    delegate->completeMainMenu();
    EXPECT_EQ(int(MenuItemInfo::allMenuItems(&hand.root).size()), before);
}

TEST_F(MainMenuTest, NewMenusFindTheirPlaceWithoutTheirNeighbours)
{
    struct Case
    {
        const char *name;
        QStringList topLevel;
        QStringList expected;
    };
    const QString go = tr("menuBar.go");
    const QString workspace = tr("menuBar.workspace");
    const Case cases[] = {
        {"before the Window menu", {"App", "File", "Window", "Help"}, {"App", "File", go, workspace, "Window", "Help"}},
        {"before the last menu", {"App", "File", "Help"}, {"App", "File", go, workspace, "Help"}},
        {"at the top of a one-menu bar", {"App"}, {go, workspace, "App"}},
    };
    for (const Case &c : cases) {
        HandMenu hand;
        for (const QString &title : c.topLevel)
            hand.menu(title);
        delegate->setMainMenu(&hand.root);
        delegate->installGoMenu();
        delegate->installWorkspaceMenu();
        QStringList titles;
        for (QAction *entry : hand.root.actions())
            titles.append(entry->text());
        EXPECT_EQ(titles, c.expected) << c.name;
    }
}

TEST_F(MainMenuTest, ValidationFollowsTheWindowsTabsUndoAndFocus)
{
    delegate->menuStep();
    struct Expect
    {
        const char *action;
        bool enabled;
    };
    auto check = [&](const char *state, std::initializer_list<Expect> rows) {
        for (const Expect &row : rows)
            EXPECT_EQ(delegate->validateMenuItem(item(row.action)), row.enabled) << state << ": " << row.action;
    };

    // No window.
    check("no window", {{"goToFolder:", false}, {"saveWorkspace:", false}, {"saveWorkspaceSet:", false},
                        {"toggleHiddenFiles:", true}, {"toggleTabBarVisibility:", false}, {"selectNextTab:", false},
                        {"goBack:", false}, {"getInfo:", false}, {"newWindow:", true},
                        {"toggleAlwaysShowWorkspaceTabBar:", true}});
    EXPECT_FALSE(item("toggleHiddenFiles:")->isChecked());
    EXPECT_EQ(item("toggleTabBarVisibility:")->text(), tr("menu.tabbar.show"));
    Settings::shared().setRecentFolderPaths({});
    EXPECT_FALSE(delegate->validateMenuItem(delegate->makeMenuItem(QStringLiteral("x"), QStringLiteral("clearRecentFolders:"))));

    // One window with one tab; its file view comes a turn later and takes the focus.
    MainWindowController *window = keyWindow();
    drainEvents();
    check("one tab", {{"goToFolder:", true}, {"saveWorkspace:", true}, {"saveWorkspaceSet:", true},
                      {"toggleTabBarVisibility:", true}, {"selectPreviousTab:", false}, {"selectNextTab:", false},
                      {"newFolder:", true}});
    EXPECT_FALSE(delegate->validateMenuItem(delegate->makeMenuItem(QStringLiteral("x"), QStringLiteral("connectToServer:"))));

    // Two tabs.
    delegate->newTab();
    check("two tabs", {{"toggleTabBarVisibility:", false}, {"selectPreviousTab:", true}, {"selectNextTab:", true}});

    // Undo.
    UndoManager &manager = FileOperationManager::shared().undoManager();
    manager.removeAllActions();
    check("nothing to undo", {{"undo:", false}, {"redo:", false}});
    EXPECT_TRUE(item("undo:")->text().startsWith(tr("menu.undo") + QLatin1Char('\t')));
    QObject target;
    manager.registerUndo(&target, [] {});
    manager.setActionName(QStringLiteral("Copy"));
    check("after an operation", {{"undo:", true}});
    EXPECT_TRUE(item("undo:")->text().startsWith(L10n::format(QStringLiteral("menu.undo.withAction"), {QStringLiteral("Copy")})));

    // Edit commands reach the pane without a focused field.
    paneOf(window)->recorder.editable = {QStringLiteral("paste:")};
    window->activePane()->focusFileView();
    check("pane", {{"paste:", true}, {"copy:", false}});

    // A focused text field answers the Edit menu first.
    auto *field = new QLineEdit(QStringLiteral("name"), window->window());
    field->show();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
    check("field without selection", {{"copy:", false}, {"selectAll:", true}, {"undo:", false}});
    EXPECT_TRUE(item("undo:")->text().startsWith(tr("menu.undo") + QLatin1Char('\t')));
    field->selectAll();
    check("field with selection", {{"copy:", true}, {"cut:", true}});
    item("cut:")->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(paneOf(window)->recorder.calls.isEmpty());
    delete field;
    manager.removeAllActions();
}

TEST_F(MainMenuTest, RecentFolderItemsAreEnabledOnlyForExistingFolders)
{
    TempTree tree;
    tree.folder(QStringLiteral("kept"));
    tree.file(QStringLiteral("plain.txt"));
    struct Case
    {
        const char *name;
        QVariant data;
        bool enabled;
    };
    const Case cases[] = {
        {"existing folder", QUrl::fromLocalFile(tree.path(QStringLiteral("kept"))), true},
        {"deleted folder", QUrl::fromLocalFile(tree.path(QStringLiteral("gone"))), false},
        {"replaced by a file", QUrl::fromLocalFile(tree.path(QStringLiteral("plain.txt"))), false},
        {"not a URL", QStringLiteral("kept"), false},
    };
    for (const Case &c : cases) {
        QAction *entry = delegate->makeMenuItem(QStringLiteral("x"), QStringLiteral("openRecentFolder:"));
        entry->setData(c.data);
        EXPECT_EQ(delegate->validateMenuItem(entry), c.enabled) << c.name;
    }
}

TEST_F(MainMenuTest, EveryShortcutOfTheMenuIsUnique)
{
    delegate->menuStep();
    QHash<QString, QString> owners;
    QList<QAction *> items = MenuItemInfo::allMenuItems(delegate->mainMenu());
    // A hidden alternate's keys are its carrier's.
    for (QAction *entry : MenuItemInfo::allMenuItems(delegate->mainMenu())) {
        if (QAction *carrier = MenuAlternates::shortcutCarrier(entry)) {
            items.removeAll(entry);
            items.append(carrier);
        }
    }
    for (QAction *entry : items) {
        for (const QKeySequence &keys : entry->shortcuts()) {
            const QString text = keyPress(keys[0]);
            EXPECT_FALSE(owners.contains(text)) << text.toStdString() << " of " << MenuItemInfo::actionName(entry).toStdString()
                                               << " and " << owners.value(text).toStdString();
            owners.insert(text, MenuItemInfo::actionName(entry));
        }
    }
    EXPECT_TRUE(owners.contains(QStringLiteral("Ctrl+Shift+S"))) << "Save Workspace Set keeps its keys";
    EXPECT_TRUE(owners.contains(QStringLiteral("Ctrl+PgDown")));
    EXPECT_TRUE(owners.contains(QStringLiteral("Ctrl+Shift+["))) << "Previous Tab, bound as Ctrl+{";
}

TEST(KeyPressTest, AShortcutNamesThePressItStandsFor)
{
    const struct {
        QKeyCombination a, b;
        bool samePress;
    } cases[] = {
        {Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft, Qt::CTRL | Qt::Key_BraceLeft, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_BraceLeft, Qt::CTRL | Qt::Key_BraceLeft, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Period, Qt::CTRL | Qt::Key_Greater, true},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_1, Qt::CTRL | Qt::Key_Exclam, true},
        {Qt::CTRL | Qt::Key_BracketLeft, Qt::CTRL | Qt::Key_BraceLeft, false},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, Qt::CTRL | Qt::Key_S, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(keyPress(c.a) == keyPress(c.b), c.samePress) << keyPress(c.a).toStdString() << " / " << keyPress(c.b).toStdString();
}

// Delete moves the selection to the Trash, as in every Linux file manager, but only where a
// file view has the focus: the File menu shows the key without claiming it, so Delete in the
// sidebar trashes nothing, and a text field keeps Delete for its text.
TEST_F(MainMenuTest, DeleteTrashesOnlyFromTheFileView)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    TempTree tree;
    const QString path = tree.file(QStringLiteral("a.txt"));
    WindowPane *pane = window->activePane();
    ASSERT_TRUE(pane->viewModel()->navigate(QUrl::fromLocalFile(tree.root()), true));
    ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 1; }));
    pane->viewModel()->setSelectedItems(FileItemSet{pane->viewModel()->items().constFirst()});
    delegate->refreshMenuStates();
    EXPECT_TRUE(item("performDelete:")->shortcut().isEmpty());
    EXPECT_TRUE(item("performDelete:")->text().endsWith(QLatin1Char('\t') + QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText)));

    QWidget *sidebar = window->splitViewController()->sidebarViewController()->outlineView();
    sidebar->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == sidebar; }));
    QTest::keyClick(sidebar, Qt::Key_Delete);
    QLineEdit field(window->window());
    field.setText(QStringLiteral("ab"));
    field.show();
    field.setFocus();
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), QStringLiteral("b"));
    drainEvents();
    EXPECT_TRUE(paneOf(window)->recorder.calls.isEmpty());
    EXPECT_TRUE(QFile::exists(path));

    pane->focusFileView();
    ASSERT_TRUE(waitUntil([&] { return static_cast<PaneContainerWindowPane *>(pane)->container()->isFileViewFocused(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(path); }));
}

// F10 opens the first menu of the window's menu bar, as on Linux desktops.
TEST_F(MainMenuTest, F10OpensTheFirstMenu)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    drainEvents();
    QTest::keyClick(window->window(), Qt::Key_F10);
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto *bar = static_cast<QMainWindow *>(window->window())->menuBar();
    EXPECT_EQ(QApplication::activePopupWidget(), bar->actions().constFirst()->menu());
    QApplication::activePopupWidget()->close();
}

// The menu bar's menus open with Alt and a letter, each letter once per bar, in both languages;
// the menus are still found by their plain titles once the titles carry the letter.
TEST_F(MainMenuTest, MenuBarTitlesHaveUniqueMnemonicsInBothLanguages)
{
    // The run's language goes back to what it was, whatever the checks find.
    struct LanguageRestorer
    {
        const QVariant chosen = UserDefaults::shared().volatileValue(QStringLiteral("AppleLanguages"));
        ~LanguageRestorer()
        {
            if (chosen.isValid())
                UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), chosen);
            else
                UserDefaults::shared().removeVolatileValue(QStringLiteral("AppleLanguages"));
        }
    } restorer;
    for (const char *language : {"en", "ja"}) {
        UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(language)});
        delegate.reset();
        drainEvents();
        delegate = std::make_unique<AppDelegate>();
        delegate->refreshNotificationAuthorization = {};
        delegate->menuStep();

        const QList<QAction *> menus = delegate->mainMenu()->actions();
        ASSERT_EQ(menus.size(), 8) << language;
        QList<QKeySequence> seen;
        // The application's menu, first in the bar, is the one F10 opens.
        for (QAction *menu : menus.mid(1)) {
            const QKeySequence key = QKeySequence::mnemonic(menu->text());
            EXPECT_FALSE(key.isEmpty()) << language << " " << menu->text().toStdString();
            EXPECT_FALSE(seen.contains(key)) << language << " " << menu->text().toStdString();
            seen.append(key);
        }
        for (const QStringList *titles : {&MainMenuLocalizer::fileTitles, &MainMenuLocalizer::editTitles,
                                          &MainMenuLocalizer::viewTitles, &MainMenuLocalizer::goTitles,
                                          &MainMenuLocalizer::workspaceTitles, &MainMenuLocalizer::windowTitles,
                                          &MainMenuLocalizer::helpTitles})
            EXPECT_NE(MenuItemInfo::itemTitled(delegate->mainMenu(), *titles), nullptr) << language << " " << titles->join('/').toStdString();
        EXPECT_NE(item("newPaneTab:"), nullptr) << language << ": the completion found the File menu";
    }
}

TEST(MenuItemInfoTest, TitlesReadWithoutTheirMnemonic)
{
    struct Case
    {
        QString title;
        QString plain;
    };
    const Case cases[] = {
        {"&File", "File"},
        {"Wor&kspace", "Workspace"},
        {"ファイル(&F)", "ファイル"},
        {"ファイル (&F)", "ファイル"},
        {"Save && &Quit", "Save & Quit"},
        {"A&&B", "A&B"},
        {"(&&)", "(&)"},
        {"Plain", "Plain"},
        {"Trailing&", "Trailing"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MenuItemInfo::titleWithoutMnemonic(c.title), c.plain) << c.title.toStdString();
    QMenu menu;
    menu.addAction(QStringLiteral("Save && &Quit"));
    QAction *file = menu.addAction(QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(MenuItemInfo::itemTitled(&menu, {QStringLiteral("ファイル"), QStringLiteral("File")}), file);
    EXPECT_NE(MenuItemInfo::itemTitled(&menu, {QStringLiteral("Save & Quit")}), nullptr);
    EXPECT_EQ(MenuItemInfo::itemTitled(&menu, {QStringLiteral("Save && Quit")}), nullptr);
}

namespace {

// The pixels of a menu bar title drawn in the selection colour of the bar's window.
int highlightedPixels(QMenuBar *bar, QAction *title)
{
    const QImage image = bar->grab(bar->actionGeometry(title)).toImage();
    const QColor highlight = bar->palette().color(bar->isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                                  QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == highlight.rgb() ? 1 : 0;
    }
    return count;
}

} // namespace

// Leaving the menu bar by keys gives the keyboard back to where it was, also after a second menu
// was opened from the bar (the bar was then the focus it remembered). While the bar holds the
// keys between the two Escapes, the title it stands on is drawn highlighted.
TEST_F(MainMenuTest, EscapeFromTheMenuBarGivesTheKeyboardBack)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    QLineEdit *field = window->searchField();
    ASSERT_TRUE(field);
    drainEvents(); // the file view takes the focus a turn after the window shows
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
    auto *bar = static_cast<QMainWindow *>(window->window())->menuBar();
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        drainEvents();
    };
    QAction *lastTitle = nullptr;
    for (int menuKey : {Qt::Key_E, Qt::Key_V}) {
        press(menuKey, Qt::AltModifier);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        const auto titles = bar->actions();
        const auto opened = std::find_if(titles.begin(), titles.end(), [](QAction *title) {
            return title->menu() && title->menu() == QApplication::activePopupWidget();
        });
        ASSERT_NE(opened, titles.end());
        lastTitle = *opened;
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        ASSERT_EQ(QApplication::focusWidget(), bar);
        EXPECT_GT(highlightedPixels(bar, lastTitle), 0) << lastTitle->text().toStdString();
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
    EXPECT_EQ(highlightedPixels(bar, lastTitle), 0);
}

// Previous and Next Tab answer their keys: Ctrl+Page Up and Down, and the brace that Ctrl+Shift+[
// and ] type (bound once: a second binding of the same press made it ambiguous, so it did nothing).
TEST_F(MainMenuTest, TabKeysWalkTheWorkspaceTabs)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    drainEvents();
    delegate->newTab();
    delegate->newTab();
    delegate->refreshMenuStates();
    ContentTabsViewController *tabs = window->splitViewController()->contentTabsViewController();
    ASSERT_EQ(tabs->selectedIndex, 2);
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selected;
    };
    const Press presses[] = {
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
        {Qt::Key_BraceLeft, Qt::ControlModifier, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_BraceRight, Qt::ControlModifier, 2},
    };
    for (const Press &press : presses) {
        QTest::keyClick(window->window(), press.key, press.modifiers);
        drainEvents();
        EXPECT_EQ(tabs->selectedIndex, press.selected) << QKeySequence(press.key | press.modifiers).toString().toStdString();
        delegate->refreshMenuStates();
    }
}

TEST_F(MainMenuTest, AltShowsTheAlternateInPlaceOfItsItemAndItsShortcutStillWorks)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    QAction *info = item("getInfo:");
    QAction *summary = item("getSummaryInfo:");
    QMenu *file = MenuItemInfo::submenu(MenuItemInfo::itemTitled(delegate->mainMenu(), {tr("menu.file")}));
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(summary->isVisible());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(file, &press);
    EXPECT_FALSE(info->isVisible());
    EXPECT_TRUE(summary->isVisible());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(file, &release);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(summary->isVisible());

    // The hidden alternate's shortcut fires through its carrier once something is selected.
    BrowserViewModel *model = window->activePane()->viewModel();
    TempTree tree;
    const QString path = tree.file(QStringLiteral("a.txt"));
    model->setSelectedItems(FileItemSet{std::make_shared<FileItem>(QUrl::fromLocalFile(path))});
    delegate->refreshMenuStates();
    window->activePane()->focusFileView();
    QTest::keyClick(window->window(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(paneOf(window)->recorder.calls, QStringList{QStringLiteral("summary")});
}

// Only the key window's active pane: the other window's active pane is left alone.
TEST_F(MainMenuTest, PaneCommandsReachTheActivePaneOfTheKeyWindow)
{
    delegate->menuStep();
    MainWindowController *other = delegate->openNewWindow(true);
    MainWindowController *window = keyWindow();
    TempTree tree;
    const QString path = tree.file(QStringLiteral("a.txt"));
    window->activePane()->viewModel()->setSelectedItems(FileItemSet{std::make_shared<FileItem>(QUrl::fromLocalFile(path))});
    delegate->refreshMenuStates();
    for (const char *action :
         {"getInfo:", "performDelete:", "makeAlias:", "smartRename:", "showInFinder:", "newFolder:", "newPaneTab:"})
        item(action)->trigger();
    EXPECT_EQ(paneOf(window)->recorder.calls,
              (QStringList{QStringLiteral("info"), QStringLiteral("delete"), QStringLiteral("alias"),
                           QStringLiteral("smartRename"), QStringLiteral("showInFinder"), QStringLiteral("newFolder"),
                           QStringLiteral("newPaneTab")}));
    EXPECT_TRUE(paneOf(other)->recorder.calls.isEmpty());
}

// The item is offered only while the project's page exists and the setting is on.
TEST_F(MainMenuTest, TheSupportItemFollowsItsSettingAndNeverDoubles)
{
    DevelopmentSupport::shared().setPagePublished(true);
    delegate->menuStep();
    QMenu *help = MenuItemInfo::submenu(MenuItemInfo::itemTitled(delegate->mainMenu(), {tr("menu.help")}));
    auto supportItems = [&] {
        int count = 0;
        for (QAction *entry : help->actions())
            count += MenuItemInfo::actionName(entry) == QLatin1String("open:");
        return count;
    };
    for (bool on : {true, false, true, true, false, true}) {
        Settings::shared().setShowDevelopmentSupport(on);
        delegate->updateDevelopmentSupportMenu();
        EXPECT_EQ(supportItems(), on ? 1 : 0);
    }
    DevelopmentSupport::shared().setPagePublished(false);
    delegate->updateDevelopmentSupportMenu();
    EXPECT_EQ(supportItems(), 0) << "no item leads to a page that does not exist";
}

TEST_F(MainMenuTest, EveryWindowShowsTheWholeMenuAndItsLaterMenus)
{
    MainWindowController *first = delegate->openNewWindow(true);
    MainWindowController *second = delegate->openNewWindow(true);
    delegate->menuStep();
    for (MainWindowController *window : {first, second}) {
        QStringList titles;
        for (QAction *entry : window->window()->menuBar()->actions())
            titles.append(entry->text());
        EXPECT_EQ(titles, topLevelTitles());
        EXPECT_TRUE(titles.contains(tr("menuBar.go")));
    }
}

} // namespace

namespace {

TEST_F(MainMenuTest, TheSupportHeartFollowsTheSettingAndTheSidebarsWidth)
{
    DevelopmentSupport::shared().setPagePublished(true);
    Settings::shared().setShowDevelopmentSupport(true);
    MainWindowController *window = keyWindow();
    EXPECT_TRUE(window->window()->menuBar()->findChild<QWidget *>(QStringLiteral("supportAccessory")));
    // The window's heart asks the window whether its sidebar is collapsed.
    auto *windowSupport = window->window()->menuBar()->findChild<SidebarSupportTitlebarController *>();
    ASSERT_TRUE(windowSupport);
    QSplitter *split = window->splitViewController()->splitView();
    ASSERT_TRUE(waitUntil([&] { return split->sizes().value(0) > 0; }));
    EXPECT_FALSE(windowSupport->isSidebarCollapsed());
    // The divider collapses a sidebar at its narrowest without resizing it (the splitter moves it
    // out of sight), and opens it again at that width.
    const int narrowest = MainSplitViewController::minimumSidebarWidth;
    for (const int width : {narrowest, 200}) {
        split->setSizes({width, split->width() - width});
        // The heart follows the sidebar once its new geometry has reached it, which a loaded
        // machine delays.
        EXPECT_TRUE(waitUntil([&] { return !windowSupport->isSidebarCollapsed() && !windowSupport->isHidden(); }))
            << width;
        split->setSizes({0, split->width()});
        EXPECT_TRUE(waitUntil([&] { return windowSupport->isSidebarCollapsed() && windowSupport->isHidden(); }))
            << width;
    }
    split->setSizes({narrowest, split->width() - narrowest});
    EXPECT_TRUE(waitUntil([&] { return !windowSupport->isSidebarCollapsed() && !windowSupport->isHidden(); }));

    QMainWindow host;
    QWidget sidebar(&host);
    host.setCentralWidget(&sidebar);
    auto *bar = new QMenuBar(&host);
    bar->addMenu(QStringLiteral("File"));
    host.setMenuBar(bar);
    auto *controller = new SidebarSupportTitlebarController(bar, &sidebar, bar);
    host.show();
    QWidget *accessory = controller->view();
    QAbstractButton *button = controller->supportButton();
    ASSERT_TRUE(waitUntil([&] { return accessory->isVisible(); }));
    EXPECT_GT(accessory->width(), 0);

    // The heart alone, as wide as the accessory makes it.
    std::unique_ptr<QAbstractButton> heart(DevelopmentSupport::shared().makeButton(true));
    heart->setText(QString());
    const int heartWidth = std::max(24, heart->sizeHint().width());
    struct Case
    {
        int sidebarWidth;
        bool buttonShown;
        bool titled;
    };
    const int margin = SidebarSupportTitlebarController::margin;
    for (const Case c : {Case{400, true, true}, Case{margin + heartWidth, true, false},
                         Case{margin + heartWidth - 1, false, false}, Case{400, true, true}}) {
        sidebar.resize(c.sidebarWidth, sidebar.height());
        EXPECT_EQ(button->isVisibleTo(accessory), c.buttonShown) << c.sidebarWidth;
        EXPECT_EQ(!button->text().isEmpty(), c.titled) << c.sidebarWidth;
    }
    Settings::shared().setShowDevelopmentSupport(false);
    EXPECT_FALSE(accessory->isVisible());
    Settings::shared().setShowDevelopmentSupport(true);
    EXPECT_TRUE(accessory->isVisible());
}

} // namespace

// Inputs held behind a key the accessibility bridge still holds each run once, in the order they
// came, once the key has been handled, through the application as when they first came: menu
// titles typed together both open, in turn; a click after Alt+E closes the Edit menu it opened.
TEST_F(MainMenuTest, InputsHeldBehindAKeyInFlightRunOnceInTheirOrder)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    drainEvents();
    QWindow *handle = window->window()->windowHandle();
    auto *bar = static_cast<QMainWindow *>(window->window())->menuBar();
    QStringList seen;
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        if (!menu)
            continue;
        const QString name = MenuItemInfo::titleWithoutMnemonic(title->text());
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&seen, name] { seen << name + QStringLiteral(" opens"); });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [&seen, name] { seen << name + QStringLiteral(" closes"); });
    }
    struct Case
    {
        const char *name;
        QList<int> menuKeys;
        bool clickAfter;
        QStringList expected;
    };
    const Case cases[] = {
        {"a title, then a click", {Qt::Key_E}, true, {"Edit opens", "Edit closes"}},
        {"two titles", {Qt::Key_F, Qt::Key_E}, false, {"File opens", "File closes", "Edit opens"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        {
            KeyBridgeStandIn bridge;
            QTest::keyClick(handle, Qt::Key_Down);
            for (int key : c.menuKeys)
                QTest::keyClick(handle, Qt::Key(key), Qt::AltModifier);
            if (c.clickAfter)
                QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(handle->width() / 2, handle->height() / 2));
            drainEvents();
            EXPECT_TRUE(seen.isEmpty()) << "ran before the key: " << seen.join(u',').toStdString();
            ASSERT_TRUE(bridge.handOn());
        }
        EXPECT_TRUE(waitUntil([&] { return seen.size() >= c.expected.size(); }));
        drainEvents();
        EXPECT_EQ(seen, c.expected);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::setActiveWindow(window->window());
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window->window(); }));
    }
}

// A held shortcut runs as a shortcut does: its menu item is checked once more as it runs and does
// not act when it no longer may, though its drawn state still says it may (as until the menu's
// next refresh).
TEST_F(MainMenuTest, AHeldShortcutWhoseItemTurnedDisabledDoesNotAct)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    TempTree tree;
    tree.file(QStringLiteral("a.txt"));
    WindowPane *pane = window->activePane();
    ASSERT_TRUE(pane->viewModel()->navigate(QUrl::fromLocalFile(tree.root()), true));
    ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 1; }));
    QWindow *handle = window->window()->windowHandle();
    for (const bool staysSelected : {true, false}) {
        SCOPED_TRACE(staysSelected ? "the item stays selected" : "the selection goes while the shortcut is held");
        paneOf(window)->recorder.calls.clear();
        pane->viewModel()->setSelectedItems(FileItemSet{pane->viewModel()->items().constFirst()});
        drainEvents();
        delegate->refreshMenuStates();
        ASSERT_TRUE(item("getInfo:")->isEnabled());
        {
            // Ctrl's press is in flight when Ctrl+I matches.
            KeyBridgeStandIn bridge;
            QTest::keyClick(handle, Qt::Key_I, Qt::ControlModifier);
            if (!staysSelected) {
                pane->viewModel()->setSelectedItems({});
                drainEvents();
                item("getInfo:")->setEnabled(true);
            }
            EXPECT_TRUE(paneOf(window)->recorder.calls.isEmpty());
            ASSERT_TRUE(bridge.handOn());
        }
        drainEvents();
        EXPECT_EQ(paneOf(window)->recorder.calls, staysSelected ? QStringList{QStringLiteral("info")} : QStringList{});
    }
}

// A key whose item may not act when it comes goes on, once, to the widget with the keys, as a key
// that matches nothing does: with the item drawn disabled (a carrier holds its keys) and with the
// item drawn enabled but refusing as its held key runs.
TEST_F(MainMenuTest, AKeyWhoseItemMayNotActGoesOnToTheWidgetWithTheKeys)
{
    delegate->menuStep();
    MainWindowController *window = keyWindow();
    TempTree tree;
    tree.file(QStringLiteral("a.txt"));
    WindowPane *pane = window->activePane();
    ASSERT_TRUE(pane->viewModel()->navigate(QUrl::fromLocalFile(tree.root()), true));
    ASSERT_TRUE(waitUntil([&] { return pane->viewModel()->items().size() == 1; }));
    QWindow *handle = window->window()->windowHandle();
    // The presses of Ctrl+I the widget with the keys gets (not those its parents get in turn).
    struct Presses : QObject
    {
        int count = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
                && key->key() == Qt::Key_I && key->modifiers() == Qt::ControlModifier)
                ++count;
            return false;
        }
    } presses;
    qApp->installEventFilter(&presses);
    const auto removeFilter = qScopeGuard([&presses] { qApp->removeEventFilter(&presses); });
    for (const bool drawnEnabled : {false, true}) {
        SCOPED_TRACE(drawnEnabled ? "drawn enabled, refusing as it runs" : "drawn disabled");
        presses.count = 0;
        paneOf(window)->recorder.calls.clear();
        pane->viewModel()->setSelectedItems(drawnEnabled ? FileItemSet{pane->viewModel()->items().constFirst()} : FileItemSet{});
        drainEvents();
        delegate->refreshMenuStates();
        ASSERT_EQ(item("getInfo:")->isEnabled(), drawnEnabled);
        {
            // Ctrl's press is in flight when Ctrl+I matches.
            KeyBridgeStandIn bridge;
            QTest::keyClick(handle, Qt::Key_I, Qt::ControlModifier);
            pane->viewModel()->setSelectedItems({});
            drainEvents();
            item("getInfo:")->setEnabled(drawnEnabled);
            EXPECT_EQ(presses.count, 0);
            ASSERT_TRUE(bridge.handOn());
        }
        EXPECT_TRUE(waitUntil([&] { return presses.count > 0; }));
        drainEvents();
        EXPECT_EQ(presses.count, 1);
        EXPECT_TRUE(paneOf(window)->recorder.calls.isEmpty());
    }
}
