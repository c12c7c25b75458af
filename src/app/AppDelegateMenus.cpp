// The main menu of AppDelegate: the base menu, its completion, validation and dispatch.

#include "app/AppDelegate.h"

#include "app/DevelopmentSupport.h"
#include "app/MainMenuBar.h"
#include "app/MainMenuLocalizer.h"
#include "app/TextEditCommands.h"
#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAlternates.h"
#include "platform/ui/MenuItemInfo.h"
#include "platform/ui/MenuKeyCarrier.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/PaneCommands.h"
#include "window/VellumarchWindow.h"
#include "window/WindowPane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWindow>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <sys/stat.h>

namespace {

const char *const attachedProperty = "vellumarchMenuAttached";

QString text(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

QString name(const char *action)
{
    return QString::fromLatin1(action);
}

QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

int tabCount(MainWindowController *window)
{
    return window ? int(window->splitViewController()->contentTabsViewController()->tabs().size()) : 0;
}

// A title with the keys the file views answer themselves shown after a tab, as a menu shows
// a shortcut, without the item claiming them a second time.
QString withShownKeys(const QString &title, const QKeySequence &shown)
{
    return title + QLatin1Char('\t') + shown.toString(QKeySequence::NativeText);
}

bool isExistingFolder(const QVariant &value)
{
    if (value.userType() != QMetaType::QUrl || !value.toUrl().isLocalFile())
        return false;
    struct stat info {};
    return ::stat(FilePath::fromUrl(value.toUrl()).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

const QStringList paneItemCommands = {QStringLiteral("getInfo:"), QStringLiteral("getSummaryInfo:"),
                                      QStringLiteral("smartRename:"), QStringLiteral("makeAlias:"),
                                      QStringLiteral("performDelete:")};

} // namespace

// The menu bars.

QMenuBar *AppDelegate::makeMenuBar(QWidget *window)
{
    QMenuBar *bar = m_menuBars->makeBar(window);
    // A right click on the bar offers the window's path menu, as the toolbar area does.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, bar, [bar, window](const QPoint &position) {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (QMenu *menu = main ? main->createPopupMenu() : nullptr) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(bar->mapToGlobal(position));
        }
    });
    // The items' keys travel on carriers the windows hold while the items cannot take them.
    for (QAction *item : MenuItemInfo::allMenuItems(m_mainMenu)) {
        if (QAction *carrier = MenuKeyCarrier::of(item))
            window->addAction(carrier);
    }
    return bar;
}

void AppDelegate::setMainMenu(QMenu *menu)
{
    m_mainMenu = menu;
    delete m_menuBars;
    m_menuBars = new MainMenuBar(menu, this);
    for (QAction *item : MenuItemInfo::allMenuItems(menu)) {
        if (QMenu *sub = MenuItemInfo::submenu(item))
            attachMenu(sub);
    }
}

QAction *AppDelegate::makeMenuItem(const QString &title, const QString &action, const QList<QKeySequence> &shortcuts,
                                   qint64 tag)
{
    auto *item = new QAction(title, m_mainMenu ? static_cast<QObject *>(m_mainMenu) : this);
    MenuItemInfo::setActionName(item, action);
    if (tag != 0)
        MenuItemInfo::setTag(item, tag);
    item->setShortcuts(shortcuts);
    connect(item, &QAction::triggered, this, [this, item] { performMenuAction(item); });
    return item;
}

void AppDelegate::attachMenu(QMenu *menu)
{
    if (!menu || menu->property(attachedProperty).toBool())
        return;
    menu->setProperty(attachedProperty, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        rebuildDynamicMenu(menu);
        for (QAction *item : menu->actions()) {
            if (!item->isSeparator() && !MenuItemInfo::actionName(item).isEmpty())
                validateMenuItem(item, true);
        }
    });
}

QMenu *AppDelegate::topLevelMenu(const QStringList &titles) const
{
    return MenuItemInfo::submenu(MenuItemInfo::itemTitled(m_mainMenu, titles));
}

// The base menu: what the platform's interface file holds elsewhere.

void AppDelegate::buildBaseMainMenu()
{
    m_ownMainMenu = std::make_unique<QMenu>();
    setMainMenu(m_ownMainMenu.get());
    // The menu bar's titles carry their mnemonics (Alt+F opens File) under keys of their own,
    // since the plain titles also name things elsewhere (a workspace, a section, a toolbar item).
    auto addMenu = [this](const QString &title) {
        auto *menu = new QMenu(title, m_mainMenu);
        m_mainMenu->addMenu(menu);
        attachMenu(menu);
        return menu;
    };
    auto add = [this](QMenu *menu, const char *key, const char *action, const QList<QKeySequence> &shortcuts = {}) {
        QAction *item = makeMenuItem(text(key), name(action), shortcuts);
        menu->addAction(item);
        return item;
    };

    QMenu *application = addMenu(text("menu.app"));
    add(application, "menu.aboutAppFormat", "orderFrontStandardAboutPanel:")
        ->setText(L10n::format(QStringLiteral("menu.aboutAppFormat"), {MainMenuLocalizer::applicationName()}));
    application->addSeparator();
    add(application, "menu.settingsEllipsis", "showPreferences:", {keys(Qt::CTRL | Qt::Key_Comma)});
    application->addSeparator();
    add(application, "menu.quitAppFormat", "terminate:", {keys(Qt::CTRL | Qt::Key_Q)})
        ->setText(L10n::format(QStringLiteral("menu.quitAppFormat"), {MainMenuLocalizer::applicationName()}));

    QMenu *file = addMenu(text("menuBar.file"));
    add(file, "menu.newWindow", "newWindow:", {keys(Qt::CTRL | Qt::Key_N)});
    add(file, "menu.newTab", "newTab:", {keys(Qt::CTRL | Qt::Key_T)});
    add(file, "menu.newFolder", "newFolder:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)});
    file->addSeparator();
    add(file, "menu.showInfo", "getInfo:", {keys(Qt::CTRL | Qt::Key_I)});
    add(file, "common.duplicate", "duplicate:", {keys(Qt::CTRL | Qt::Key_D)});
    add(file, "menu.makeAlias", "makeAlias:");
    add(file, "menu.smartRename", "smartRename:");
    // Delete, as in every Linux file manager, is the file views' own key (as Ctrl+Backspace
    // is): the item only shows it, so that Delete in the sidebar or a text field trashes nothing.
    add(file, "menu.moveToTrash", "performDelete:");
    file->addSeparator();
    add(file, "menu.closeTab", "closeTab:", {keys(Qt::CTRL | Qt::Key_W)});
    add(file, "menu.close", "closeWindow:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_W)});

    QMenu *edit = addMenu(text("menuBar.edit"));
    // The file views and text fields answer Ctrl+Z themselves (an open name editor undoes its
    // typing there), so Undo and Redo only show their keys.
    add(edit, "menu.undo", "undo:");
    add(edit, "menu.redo", "redo:");
    edit->addSeparator();
    add(edit, "menu.cut", "cut:", {QKeySequence::Cut});
    add(edit, "menu.copy", "copy:", {QKeySequence::Copy});
    add(edit, "menu.paste", "paste:", {QKeySequence::Paste});
    add(edit, "menu.selectAll", "selectAll:", {QKeySequence::SelectAll});

    QMenu *view = addMenu(text("menuBar.view"));
    add(view, "menu.showHiddenFiles", "toggleHiddenFiles:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Period)})
        ->setCheckable(true);
    add(view, "menu.threePaneMode", "toggleThreePaneMode:");
    add(view, "menu.statusBar", "toggleStatusBar:", {keys(Qt::CTRL | Qt::Key_Slash)})->setCheckable(true);
    view->addSeparator();
    add(view, "menu.showInFinder", "showInFinder:");

    QMenu *window = addMenu(text("menuBar.window"));
    add(window, "menu.minimize", "performMiniaturize:", {keys(Qt::CTRL | Qt::Key_M)});
    add(window, "menu.zoom", "performZoom:");
    window->addSeparator();
    add(window, "menu.bringAllToFront", "arrangeInFront:");

    addMenu(text("menuBar.help"));
}

// Commands.

void AppDelegate::registerCommands()
{
    auto command = [this](const char *action, std::function<void()> run) {
        m_commands.insert(name(action), [run = std::move(run)](QAction *) { run(); });
    };
    command("newWindow:", [this] { newWindow(); });
    command("newTab:", [this] { newTab(); });
    command("closeTab:", [this] { closeTab(); });
    command("closeWindow:", [this] { closeWindow(); });
    command("selectPreviousTab:", [this] { selectPreviousTab(); });
    command("selectNextTab:", [this] { selectNextTab(); });
    command("terminate:", [this] { quit(); });
    command("showAbout:", [this] { showAbout(); });
    command("orderFrontStandardAboutPanel:", [this] { showAbout(); });
    command("showPreferences:", [this] { showPreferences(); });
    command("showWorkspaceManager:", [this] { showWorkspaceEditor(WorkspaceEditorMode::library()); });
    // The key window's active pane only: every window has an active pane of its own.
    command("newPaneTab:", [this] { runPaneCommand([](PaneCommands &pane) { pane.newPaneTab(); }); });
    command("goBack:", [this] { goBack(); });
    command("goForward:", [this] { goForward(); });
    for (const char *place : {"goToStartupDisk:", "goToRecents:", "goToDocuments:", "goToDesktop:", "goToDownloads:",
                              "goToHome:", "goToComputer:", "goToNetwork:", "goToAirDrop:", "goToICloudDrive:",
                              "goToShared:", "goToApplications:", "goToUtilities:"})
        command(place, [this, place] { goToPlace(name(place)); });
    command("goToFolder:", [this] { showGoToFolderDialog(QString()); });
    command("connectToServer:", [this] { beep(); });
    m_commands.insert(QStringLiteral("openRecentFolder:"), [this](QAction *item) { openRecentFolder(item); });
    command("clearRecentFolders:", [this] { clearRecentFolders(); });
    m_commands.insert(QStringLiteral("openSavedWorkspace:"), [this](QAction *item) { openSavedWorkspace(item); });
    m_commands.insert(QStringLiteral("openSavedWorkspaceSet:"), [this](QAction *item) { openSavedWorkspaceSet(item); });
    command("saveWorkspace:", [this] { saveWorkspace(); });
    command("saveWorkspaceSet:", [this] { saveWorkspaceSet(); });
    command("toggleHiddenFiles:", [this] { toggleHiddenFiles(); });
    command("toggleThreePaneMode:", [this] { toggleThreePaneMode(); });
    command("toggleStatusBar:", [this] { toggleStatusBar(); });
    command("toggleTabBarVisibility:", [this] { toggleTabBarVisibility(); });
    command("toggleAlwaysShowWorkspaceTabBar:", [this] { toggleAlwaysShowWorkspaceTabBar(); });
    command("open:", [] { DevelopmentSupport::shared().open(); });
    command("showInFinder:", [this] { runPaneCommand([](PaneCommands &pane) { pane.showSelectionInFinder(); }); });
    command("performDelete:", [this] { runPaneCommand([](PaneCommands &pane) { pane.deleteSelectedItems(); }); });
    command("getInfo:", [this] {
        const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
        runPaneCommand([alt](PaneCommands &pane) { alt ? pane.showSummaryInfo() : pane.showInfo(); });
    });
    command("getSummaryInfo:", [this] { runPaneCommand([](PaneCommands &pane) { pane.showSummaryInfo(); }); });
    command("smartRename:", [this] { runPaneCommand([](PaneCommands &pane) { pane.openSmartRenameForSelection(); }); });
    command("newFolder:", [this] { runPaneCommand([](PaneCommands &pane) { pane.createNewFolder(); }); });
    command("makeAlias:", [this] { runPaneCommand([](PaneCommands &pane) { pane.makeAlias(); }); });
    command("performMiniaturize:", [] {
        if (QWidget *key = QApplication::activeWindow())
            key->showMinimized();
    });
    command("performZoom:", [] {
        if (QWidget *key = QApplication::activeWindow())
            key->isMaximized() ? key->showNormal() : key->showMaximized();
    });
    command("arrangeInFront:", [this] {
        for (MainWindowController *controller : std::as_const(m_windowControllers))
            controller->window()->raise();
    });
    // The Edit menu: a focused text editor first, then the active pane, then the window and
    // this delegate (undo and redo of the whole program).
    for (const char *edit : {"undo:", "redo:", "cut:", "copy:", "paste:", "selectAll:", "duplicate:"}) {
        const QString action = name(edit);
        m_commands.insert(action, [this, action](QAction *) {
            if (QWidget *editor = TextEditCommands::focusedTextEditor(); editor && TextEditCommands::handles(action)) {
                TextEditCommands::perform(editor, action);
                return;
            }
            if (action == QLatin1String("undo:"))
                return undo();
            if (action == QLatin1String("redo:"))
                return redo();
            // A copy made inside the drop zone would be staged there with no record of where
            // it came from.
            if (action == QLatin1String("duplicate:") && activePane() && activePane()->isDropZoneMode())
                return;
            runPaneCommand([action](PaneCommands &pane) {
                if (pane.canPerformEditCommand(action))
                    pane.performEditCommand(action);
            });
        });
    }
}

WindowPane *AppDelegate::activePane() const
{
    MainWindowController *window = activeMainWindowController();
    return window ? window->activePane() : nullptr;
}

void AppDelegate::runPaneCommand(const std::function<void(PaneCommands &)> &command)
{
    WindowPane *pane = activePane();
    if (PaneCommands *commands = pane ? pane->commands() : nullptr)
        command(*commands);
}

void AppDelegate::performMenuAction(QAction *item)
{
    const QString action = MenuItemInfo::actionName(item);
    if (const auto found = m_commands.constFind(action); found != m_commands.constEnd())
        (*found)(item);
    scheduleMenuRefresh();
}

// States.

void AppDelegate::registerStateObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    for (const QString &name : {AppNotification::fileSelectionChanged, AppNotification::activePaneURLChanged,
                                AppNotification::activePaneViewModeChanged, AppNotification::threePaneModeStateChanged,
                                AppNotification::dropZoneStateChanged, AppNotification::workspaceLibraryDidChange,
                                AppNotification::statusBarVisibilityToggled, AppNotification::toggleHiddenFiles,
                                AppNotification::cutStateChanged})
        center.addObserver(name, this, [this](const Notification &) { scheduleMenuRefresh(); });
    connect(&FileOperationManager::shared().undoManager(), &UndoManager::changed, this,
            [this] { scheduleMenuRefresh(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { scheduleMenuRefresh(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this] { giveMenuKeysTo(QApplication::activeWindow()); });
    // States that rest on settings (recent folders, the tab bar) follow every stored change.
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this] { scheduleMenuRefresh(); });
    refreshMenuStates();
}

void AppDelegate::giveMenuKeysTo(QWidget *window)
{
    static const char *const given = "vellumarchMenuKeys";
    if (!window || controllerOfWindow(window) || window->isModal() || window->property(given).toBool()
        || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog
            && window->windowType() != Qt::Tool))
        return;
    window->setProperty(given, true);
    const QPointer<QWidget> held(window);
    auto add = [this, window](const QKeySequence &keys, std::function<void()> run) {
        auto *item = new QAction(window);
        item->setShortcut(keys);
        item->setShortcutContext(Qt::WindowShortcut);
        window->addAction(item);
        connect(item, &QAction::triggered, this, std::move(run));
    };
    const auto close = [held] {
        if (held)
            held->close();
    };
    add(keys(Qt::CTRL | Qt::Key_W), close);
    add(keys(Qt::CTRL | Qt::SHIFT | Qt::Key_W), close);
    add(keys(Qt::CTRL | Qt::Key_N), [this] { newWindow(); });
    add(keys(Qt::CTRL | Qt::Key_Comma), [this] { showPreferences(); });
    add(keys(Qt::CTRL | Qt::Key_Q), [this] { quit(); });
}

void AppDelegate::scheduleMenuRefresh()
{
    if (m_menuRefreshPending)
        return;
    m_menuRefreshPending = true;
    MainQueue::async(this, [this] {
        m_menuRefreshPending = false;
        refreshMenuStates();
    });
}

void AppDelegate::refreshMenuStates()
{
    for (QAction *item : MenuItemInfo::allMenuItems(m_mainMenu)) {
        if (!item->isSeparator() && !MenuItemInfo::actionName(item).isEmpty())
            validateMenuItem(item, false);
    }
}

void AppDelegate::validateEditItem(QAction *item, const QString &action, bool log)
{
    if (QWidget *editor = TextEditCommands::focusedTextEditor(); editor && TextEditCommands::handles(action)) {
        const bool can = TextEditCommands::canPerform(editor, action);
        if (action == QLatin1String("undo:"))
            item->setText(withShownKeys(L10n::text(QStringLiteral("menu.undo")), QKeySequence::Undo));
        else if (action == QLatin1String("redo:"))
            item->setText(withShownKeys(L10n::text(QStringLiteral("menu.redo")), QKeySequence::Redo));
        item->setEnabled(can);
        return;
    }
    if (action == QLatin1String("undo:") || action == QLatin1String("redo:")) {
        const bool undo = action == QLatin1String("undo:");
        UndoManager &manager = FileOperationManager::shared().undoManager();
        const bool can = undo ? manager.canUndo() : manager.canRedo();
        if (log) {
            Log::plain(QStringLiteral("[AppDelegate] validateMenuItem %1 %2=%3")
                           .arg(action, undo ? QStringLiteral("canUndo") : QStringLiteral("canRedo"),
                                can ? QStringLiteral("true") : QStringLiteral("false")));
            if (undo)
                FileOperationManager::shared().logUndoState();
        }
        const QString base = undo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo");
        const QString name = undo ? manager.undoActionName() : manager.redoActionName();
        const QString title = can ? L10n::format(base + QStringLiteral(".withAction"), {name}) : L10n::text(base);
        item->setText(withShownKeys(title, undo ? QKeySequence(QKeySequence::Undo) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        item->setEnabled(can);
        return;
    }
    WindowPane *pane = activePane();
    PaneCommands *commands = pane ? pane->commands() : nullptr;
    item->setEnabled(commands && commands->canPerformEditCommand(action));
}

bool AppDelegate::validateMenuItem(QAction *item, bool log)
{
    if (!item)
        return false;
    const QString action = MenuItemInfo::actionName(item);
    if (log)
        Log::plain(QStringLiteral("[AppDelegate] validateMenuItem called for action: ") + action);
    MainWindowController *window = activeMainWindowController();
    bool enabled = true;
    if (TextEditCommands::handles(action) || action == QLatin1String("duplicate:")) {
        validateEditItem(item, action, log);
        enabled = item->isEnabled();
    } else if (action == QLatin1String("toggleStatusBar:")) {
        MainWindowController *key = controllerOfWindow(QApplication::activeWindow());
        item->setChecked(key && windowServices.isStatusBarVisible && windowServices.isStatusBarVisible(key));
    } else if (action == QLatin1String("toggleTabBarVisibility:")) {
        enabled = window && tabCount(window) < 2;
        const bool visible = window && window->splitViewController()->isWorkspaceTabBarVisible();
        item->setText(text(visible ? "menu.tabbar.hide" : "menu.tabbar.show"));
    } else if (action == QLatin1String("toggleAlwaysShowWorkspaceTabBar:")) {
        item->setCheckable(true);
        item->setChecked(Settings::shared().alwaysShowWorkspaceTabBar());
    } else if (action == QLatin1String("selectPreviousTab:") || action == QLatin1String("selectNextTab:")) {
        enabled = tabCount(window) > 1;
    } else if (action == QLatin1String("toggleHiddenFiles:")) {
        item->setChecked(window && window->activePane()->viewModel()->showHiddenFiles());
    } else if (paneItemCommands.contains(action)) {
        WindowPane *pane = window ? window->activePane() : nullptr;
        enabled = pane && pane->commands() && pane->viewModel()->selectedItemCount() > 0;
        if (action == QLatin1String("performDelete:"))
            item->setText(withShownKeys(text("menu.moveToTrash"), QKeySequence(Qt::Key_Delete)));
    } else if (action == QLatin1String("showInFinder:") || action == QLatin1String("newFolder:")) {
        WindowPane *pane = window ? window->activePane() : nullptr;
        enabled = pane && pane->commands();
    } else if (action == QLatin1String("goBack:")) {
        enabled = window && window->activePane()->viewModel()->canGoBack();
    } else if (action == QLatin1String("goForward:")) {
        enabled = window && window->activePane()->viewModel()->canGoForward();
    } else if (action == QLatin1String("connectToServer:")) {
        enabled = false;
    } else if (action == QLatin1String("clearRecentFolders:")) {
        enabled = !Settings::shared().recentFolderPaths().isEmpty();
    } else if (action == QLatin1String("openRecentFolder:")) {
        enabled = isExistingFolder(item->data());
    } else if (action == QLatin1String("goToFolder:") || action == QLatin1String("saveWorkspace:")
               || action == QLatin1String("saveWorkspaceSet:") || action == QLatin1String("openSavedWorkspace:")
               || action == QLatin1String("openSavedWorkspaceSet:")) {
        enabled = window != nullptr;
    }
    if (!TextEditCommands::handles(action) && action != QLatin1String("duplicate:"))
        item->setEnabled(enabled);
    return enabled;
}

bool AppDelegate::checkMatchedKey(QAction *matched, const QShortcutEvent &shortcut)
{
    QAction *item = MenuKeyCarrier::itemOf(matched);
    if (!item)
        item = matched;
    if (MenuItemInfo::actionName(item).isEmpty() || shortcut.isAmbiguous())
        return false;
    // Checked once more as the key comes, with the diagnostic line: the item acts on what the
    // window shows now, whatever it was drawn as before, and one that may not act does not.
    if (!validateMenuItem(item, true)) {
        passRefusedKeyOn(item, shortcut.key());
        return true;
    }
    if (item == matched)
        return false;
    item->trigger();
    return true;
}

void AppDelegate::passRefusedKeyOn(QAction *item, const QKeySequence &keys)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (keys.isEmpty() || !target)
        return;
    QKeyEvent press(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers());
    const MenuKeyCarrier::HeldBack heldBack(item);
    QCoreApplication::sendEvent(target, &press);
}

// Completion.

void AppDelegate::menuStep()
{
    if (m_didConfigureMainMenu)
        return;
    m_didConfigureMainMenu = true;
    localizeMainMenu();
    completeMainMenu();
}

void AppDelegate::localizeMainMenu()
{
    MainMenuLocalizer::localizeMainMenu(m_mainMenu, MainMenuLocalizer::applicationName());
}

void AppDelegate::completeMainMenu()
{
    configureApplicationMenu();
    addSummaryInfoMenuItem();
    addNewPaneTabMenuItem();
    installGoMenu();
    addTabBarToggleMenuItem();
    addAlwaysShowTabBarMenuItem();
    addTabNavigationMenuItems();
    installWorkspaceMenu();
    giveItemsKeyCarriers();
    refreshMenuStates();
}

void AppDelegate::giveItemsKeyCarriers()
{
    for (QAction *item : MenuItemInfo::allMenuItems(m_mainMenu)) {
        if (item->shortcuts().isEmpty() || MenuKeyCarrier::of(item))
            continue;
        QAction *carrier = MenuKeyCarrier::install(item);
        for (MainWindowController *controller : std::as_const(m_windowControllers))
            controller->window()->addAction(carrier);
    }
}

void AppDelegate::configureApplicationMenu()
{
    const QList<QAction *> topLevel = m_mainMenu ? m_mainMenu->actions() : QList<QAction *>();
    if (QMenu *application = topLevel.isEmpty() ? nullptr : MenuItemInfo::submenu(topLevel.first())) {
        if (QAction *about = MenuItemInfo::itemWithAction(application, QStringLiteral("orderFrontStandardAboutPanel:")))
            MenuItemInfo::setActionName(about, QStringLiteral("showAbout:"));
    }
    updateDevelopmentSupportMenu();
    if (!m_observingSupportVisibility) {
        m_observingSupportVisibility = true;
        NotificationCenter::shared().addObserver(AppNotification::developmentSupportVisibilityChanged, this,
                                                 [this](const Notification &) { updateDevelopmentSupportMenu(); });
    }
}

void AppDelegate::updateDevelopmentSupportMenu()
{
    QMenu *help = topLevelMenu(MainMenuLocalizer::helpTitles);
    if (!help)
        return;
    for (QAction *item : help->actions()) {
        if (MenuItemInfo::actionName(item) == QLatin1String("open:")) {
            help->removeAction(item);
            item->deleteLater();
        }
    }
    if (DevelopmentSupport::shared().isOffered()) {
        QAction *support = makeMenuItem(text("support.menuTitle"), QStringLiteral("open:"));
        support->setToolTip(text("support.openBrowser"));
        support->setStatusTip(text("support.openBrowser"));
        help->addAction(support);
    }
    // A Help menu with nothing in it would open as an empty box.
    help->menuAction()->setVisible(!help->actions().isEmpty());
}

void AppDelegate::addSummaryInfoMenuItem()
{
    for (QAction *top : m_mainMenu ? m_mainMenu->actions() : QList<QAction *>()) {
        QMenu *menu = MenuItemInfo::submenu(top);
        if (!menu)
            continue;
        const QList<QAction *> items = menu->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QAction *getInfo = items.at(i);
            if (MenuItemInfo::actionName(getInfo) != QLatin1String("getInfo:")
                || MenuItemInfo::keyEquivalent(getInfo) != QLatin1String("i"))
                continue;
            for (QAction *other : items) {
                if (MenuItemInfo::actionName(other) == QLatin1String("getSummaryInfo:")
                    && MenuItemInfo::keyEquivalent(other) == QLatin1String("i"))
                    return;
            }
            QAction *summary = makeMenuItem(text("menu.summaryInfo"), QStringLiteral("getSummaryInfo:"),
                                            {keys(Qt::CTRL | Qt::ALT | Qt::Key_I)});
            menu->insertAction(i + 1 < items.size() ? items.at(i + 1) : nullptr, summary);
            MenuAlternates::install(menu, getInfo, summary);
            QAction *carrier = MenuKeyCarrier::of(summary);
            connect(carrier, &QAction::triggered, this, [this, summary] { performMenuAction(summary); });
            for (MainWindowController *controller : std::as_const(m_windowControllers))
                controller->window()->addAction(carrier);
            return;
        }
    }
}

void AppDelegate::addNewPaneTabMenuItem()
{
    QMenu *file = topLevelMenu(MainMenuLocalizer::fileTitles);
    if (!file || MenuItemInfo::itemWithAction(file, QStringLiteral("newPaneTab:")))
        return;
    QAction *anchor = MenuItemInfo::itemWithAction(file, QStringLiteral("newTab:"));
    if (!anchor)
        anchor = MenuItemInfo::itemWithAction(file, QStringLiteral("newWindow:"));
    // Not Ctrl+Alt+T: desktops open a terminal with it before the program sees it.
    QAction *item = makeMenuItem(text("menu.newPaneTab"), QStringLiteral("newPaneTab:"), {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    const QList<QAction *> items = file->actions();
    QAction *before = items.isEmpty() ? nullptr : items.first();
    if (anchor) {
        const qsizetype index = items.indexOf(anchor);
        before = index + 1 < items.size() ? items.at(index + 1) : nullptr;
    }
    file->insertAction(before, item);
}

void AppDelegate::insertTopLevelMenu(QMenu *menu, const QStringList &afterTitles, const QStringList &beforeTitles)
{
    const QList<QAction *> topLevel = m_mainMenu->actions();
    QAction *before = nullptr;
    if (QAction *after = MenuItemInfo::itemTitled(m_mainMenu, afterTitles)) {
        const qsizetype index = topLevel.indexOf(after);
        before = index + 1 < topLevel.size() ? topLevel.at(index + 1) : nullptr;
    } else if (QAction *anchor = MenuItemInfo::itemTitled(m_mainMenu, beforeTitles)) {
        before = anchor;
    } else if (topLevel.size() > 1) {
        before = topLevel.last();
    } else {
        before = topLevel.isEmpty() ? nullptr : topLevel.first();
    }
    m_mainMenu->insertMenu(before, menu);
    attachMenu(menu);
}

QMenu *AppDelegate::makeDynamicMenu(const QString &title)
{
    auto *menu = new QMenu(title, m_mainMenu);
    attachMenu(menu);
    return menu;
}

void AppDelegate::installGoMenu()
{
    if (!m_mainMenu || MenuItemInfo::itemTitled(m_mainMenu, MainMenuLocalizer::goTitles))
        return;
    auto *go = new QMenu(text("menuBar.go"), m_mainMenu);
    auto add = [this, go](const char *key, const char *action, const QList<QKeySequence> &shortcuts, const char *symbol) {
        QAction *item = makeMenuItem(text(key), name(action), shortcuts);
        item->setIcon(SymbolIcon::named(name(symbol)));
        go->addAction(item);
    };
    add("menu.go.back", "goBack:", {keys(Qt::CTRL | Qt::Key_BracketLeft)}, "chevron.left");
    add("menu.go.forward", "goForward:", {keys(Qt::CTRL | Qt::Key_BracketRight)}, "chevron.right");
    go->addSeparator();
    add("menu.go.documents", "goToDocuments:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, "doc.text");
    add("menu.go.desktop", "goToDesktop:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}, "desktopcomputer");
    // Not Ctrl+Alt+L: desktops lock the screen with it before the program sees it.
    add("menu.go.downloads", "goToDownloads:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}, "arrow.down.circle");
    add("menu.go.home", "goToHome:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}, "house");
    add("menu.go.computer", "goToComputer:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, "desktopcomputer");
    // The cloud drive, Shared and Utilities have no folder on this system.
    add("menu.go.applications", "goToApplications:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, "app.badge");
    go->addSeparator();
    QMenu *recent = makeDynamicMenu(text("menu.go.recentFolders"));
    recent->menuAction()->setIcon(SymbolIcon::named(QStringLiteral("clock")));
    go->addMenu(recent);
    m_recentFoldersMenu = recent;
    go->addSeparator();
    add("menu.go.goToFolder", "goToFolder:", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)}, "folder");
    insertTopLevelMenu(go, MainMenuLocalizer::viewTitles, MainMenuLocalizer::windowTitles);
}

void AppDelegate::addTabBarToggleMenuItem()
{
    QMenu *view = topLevelMenu(MainMenuLocalizer::viewTitles);
    if (!view || MenuItemInfo::itemWithTag(view, toggleTabBarMenuItemTag))
        return;
    QAction *item = makeMenuItem(text("menu.tabbar.show"), QStringLiteral("toggleTabBarVisibility:"),
                                 {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_T)}, toggleTabBarMenuItemTag);
    const QList<QAction *> items = view->actions();
    if (QAction *statusBar = MenuItemInfo::itemWithAction(view, QStringLiteral("toggleStatusBar:"))) {
        const qsizetype index = items.indexOf(statusBar);
        view->insertAction(index + 1 < items.size() ? items.at(index + 1) : nullptr, item);
        return;
    }
    view->addSeparator();
    view->addAction(item);
}

void AppDelegate::addAlwaysShowTabBarMenuItem()
{
    QMenu *view = topLevelMenu(MainMenuLocalizer::viewTitles);
    if (!view || MenuItemInfo::itemWithTag(view, alwaysShowWorkspaceTabBarMenuItemTag))
        return;
    QAction *item = makeMenuItem(text("menu.tabbar.alwaysShowWorkspaceTabBar"),
                                 QStringLiteral("toggleAlwaysShowWorkspaceTabBar:"), {}, alwaysShowWorkspaceTabBarMenuItemTag);
    item->setCheckable(true);
    const QList<QAction *> items = view->actions();
    QAction *anchor = MenuItemInfo::itemWithTag(view, toggleTabBarMenuItemTag);
    if (!anchor)
        anchor = MenuItemInfo::itemWithAction(view, QStringLiteral("toggleStatusBar:"));
    if (anchor) {
        const qsizetype index = items.indexOf(anchor);
        view->insertAction(index + 1 < items.size() ? items.at(index + 1) : nullptr, item);
        return;
    }
    view->addSeparator();
    view->addAction(item);
}

void AppDelegate::addTabNavigationMenuItems()
{
    QMenu *view = topLevelMenu(MainMenuLocalizer::viewTitles);
    if (!view || MenuItemInfo::itemWithTag(view, previousTabMenuItemTag) || MenuItemInfo::itemWithTag(view, nextTabMenuItemTag))
        return;
    // Ctrl+Page Up and Down, as tabs go on Linux desktops, and Ctrl+Shift+[ and ], which arrive
    // as Ctrl+{ and Ctrl+} (the shifted bracket). One binding per key press: binding
    // Ctrl+Shift+[ as well made the press match twice, and Qt runs an ambiguous shortcut not at all.
    QAction *previous = makeMenuItem(text("menu.tab.previous"), QStringLiteral("selectPreviousTab:"),
                                     {keys(Qt::CTRL | Qt::Key_PageUp), keys(Qt::CTRL | Qt::Key_BraceLeft)},
                                     previousTabMenuItemTag);
    QAction *next = makeMenuItem(text("menu.tab.next"), QStringLiteral("selectNextTab:"),
                                 {keys(Qt::CTRL | Qt::Key_PageDown), keys(Qt::CTRL | Qt::Key_BraceRight)},
                                 nextTabMenuItemTag);
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    const QList<QAction *> items = view->actions();
    if (QAction *toggle = MenuItemInfo::itemWithTag(view, toggleTabBarMenuItemTag)) {
        const qsizetype index = items.indexOf(toggle);
        QAction *before = index + 1 < items.size() ? items.at(index + 1) : nullptr;
        view->insertActions(before, {separator, previous, next});
        return;
    }
    view->addActions({separator, previous, next});
}

void AppDelegate::installWorkspaceMenu()
{
    if (!m_mainMenu || MenuItemInfo::itemTitled(m_mainMenu, MainMenuLocalizer::workspaceTitles))
        return;
    auto *workspace = new QMenu(text("menuBar.workspace"), m_mainMenu);
    workspace->addAction(makeMenuItem(text("menu.workspace.saveWorkspace"), QStringLiteral("saveWorkspace:"),
                                      {keys(Qt::CTRL | Qt::Key_S)}));
    workspace->addAction(makeMenuItem(text("menu.workspace.saveSet"), QStringLiteral("saveWorkspaceSet:"),
                                      {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    workspace->addSeparator();
    m_savedWorkspacesMenu = makeDynamicMenu(text("menu.workspace.savedWorkspaces"));
    workspace->addMenu(m_savedWorkspacesMenu);
    m_savedWorkspaceSetsMenu = makeDynamicMenu(text("menu.workspace.savedSets"));
    workspace->addMenu(m_savedWorkspaceSetsMenu);
    workspace->addSeparator();
    workspace->addAction(makeMenuItem(text("menu.workspace.manage"), QStringLiteral("showWorkspaceManager:")));
    insertTopLevelMenu(workspace, MainMenuLocalizer::goTitles, MainMenuLocalizer::windowTitles);
}

// The dynamic submenus.

void AppDelegate::rebuildDynamicMenu(QMenu *menu)
{
    if (!menu || (menu != m_recentFoldersMenu && menu != m_savedWorkspacesMenu && menu != m_savedWorkspaceSetsMenu))
        return;
    menu->clear(); // every item is the menu's own, so this deletes them
    auto addEmpty = [menu](const QString &title) {
        QAction *empty = menu->addAction(title);
        empty->setEnabled(false);
    };
    if (menu == m_recentFoldersMenu) {
        const QStringList paths = Settings::shared().recentFolderPaths();
        if (paths.isEmpty())
            addEmpty(text("menu.recent.empty"));
        for (const QString &path : paths.mid(0, Settings::recentFolderLimit)) {
            const QUrl url = QUrl::fromLocalFile(path);
            QAction *item = makeMenuItem(displayPath(url), QStringLiteral("openRecentFolder:"));
            item->setParent(menu);
            item->setData(url);
            item->setIcon(SymbolIcon::named(QStringLiteral("folder")));
            menu->addAction(item);
        }
        menu->addSeparator();
        QAction *clear = makeMenuItem(text("menu.recent.clear"), QStringLiteral("clearRecentFolders:"));
        clear->setParent(menu);
        clear->setIcon(SymbolIcon::named(QStringLiteral("trash")));
        clear->setEnabled(!paths.isEmpty());
        menu->addAction(clear);
        return;
    }
    const bool sets = menu == m_savedWorkspaceSetsMenu;
    QList<QPair<QString, QString>> entries; // id, name
    if (sets) {
        for (const WorkspaceSetSnapshot &set : WorkspaceLibrary::shared().workspaceSets())
            entries.append({set.id, set.name});
    } else {
        for (const WorkspaceSnapshot &workspace : WorkspaceLibrary::shared().workspaces())
            entries.append({workspace.id, workspace.name});
    }
    if (entries.isEmpty())
        addEmpty(text(sets ? "menu.workspace.savedSets.empty" : "menu.workspace.savedWorkspaces.empty"));
    for (const auto &[id, title] : std::as_const(entries)) {
        QAction *item = makeMenuItem(title, sets ? QStringLiteral("openSavedWorkspaceSet:") : QStringLiteral("openSavedWorkspace:"));
        item->setParent(menu);
        item->setData(id);
        menu->addAction(item);
    }
}
