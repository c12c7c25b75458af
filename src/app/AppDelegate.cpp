#include "app/AppDelegate.h"

#include "commands/ExtensionActionManager.h"

#include "app/AboutWindowController.h"
#include "app/OpenSchemeURL.h"
#include "app/QuitCancellation.h"
#include "app/QuitQuestionFilter.h"
#include "app/SidebarSupportTitlebarController.h"
#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/BackgroundRunner.h"
#include "fileops/FileOperationManager.h"
#include "fileops/PartialFiles.h"
#include "fileops/WorkingItemRecords.h"
#include "info/ui/FileInfoWindowController.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/Trash.h"
#include "platform/UndoManager.h"
#include "platform/VolumeMonitor.h"
#include "platform/ui/MenuItemInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OperationNotificationCoordinator.h"
#include "progress/OriginWindow.h"
#include "sidebar/SidebarViewController.h"
#include "tags/TagManager.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowPane.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <sys/stat.h>

namespace {
AppDelegate *currentDelegate = nullptr;
} // namespace

AppDelegate::AppDelegate(QObject *parent, Scheduler *scheduler)
    : QObject(parent)
    , m_scheduler(scheduler ? *scheduler : Scheduler::system())
{
    currentDelegate = this;
    PaneApplicationWindows::setCurrent(this);
    WindowApplication::setCurrent(this);
    beep = [] { QApplication::beep(); };
    prompts = AppPrompts::standard();
    windowServices = AppWindowServices::standard();
    refreshNotificationAuthorization = [] { OperationNotificationCoordinator::shared().refreshAuthorizationStatus(); };
    registerCommands();
    buildBaseMainMenu();
    registerStateObservers();
    qApp->installEventFilter(this);
    // Operations record the window they were started in: the progress popover of that window,
    // the notifications and the failures of later steps go by it.
    FileOperationManager::shared().setOriginWindowProvider([this] { return currentOriginWindowID(); });
    TagManager::shared().setOriginWindowProvider([this] { return currentOriginWindowID(); });
}

AppDelegate::~AppDelegate()
{
    *m_leftoverCopiesPassStopped = true;
    FileOperationManager::shared().setOriginWindowProvider({});
    TagManager::shared().setOriginWindowProvider({});
    if (qApp)
        qApp->removeEventFilter(this);
    qDeleteAll(m_windowControllers);
    m_windowControllers.clear();
    // The windows made through windowServices are this delegate's.
    delete m_preferencesWindow;
    delete m_workspaceEditorWindow;
    if (currentDelegate == this)
        currentDelegate = nullptr;
    if (PaneApplicationWindows::current() == this)
        PaneApplicationWindows::setCurrent(nullptr);
    if (WindowApplication::current() == this)
        WindowApplication::setCurrent(nullptr);
}

AppDelegate *AppDelegate::instance()
{
    return currentDelegate;
}

MainWindowController *AppDelegate::controllerOfWindow(QWidget *window) const
{
    for (MainWindowController *controller : m_windowControllers) {
        if (window && controller->window() == window)
            return controller;
    }
    return nullptr;
}

MainWindowController *AppDelegate::activeMainWindowController() const
{
    if (MainWindowController *key = controllerOfWindow(QApplication::activeWindow()))
        return key;
    if (m_lastActiveMainWindow && m_windowControllers.contains(m_lastActiveMainWindow.data()))
        return m_lastActiveMainWindow;
    return m_windowControllers.isEmpty() ? nullptr : m_windowControllers.first();
}

std::optional<QUuid> AppDelegate::currentOriginWindowID() const
{
    for (QWidget *front : {QApplication::activePopupWidget(), QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (front)
            return OriginWindow::of(front);
    }
    if (m_lastActiveMainWindow && m_windowControllers.contains(m_lastActiveMainWindow.data()))
        return m_lastActiveMainWindow->operationWindowID();
    return std::nullopt;
}

MainWindowController *AppDelegate::openNewWindow(bool preferEqualTwoPaneWidthsOnFirstLayout)
{
    MainWindowController *current = activeMainWindowController();
    if (current)
        current->saveWindowState();
    const double sidebarWidth = current ? current->splitViewController()->currentSidebarWidth()
                                        : Settings::shared().windowState().sidebarWidth;
    std::optional<WindowSize> size = Settings::shared().lastResizedWindowSize();
    if (current) {
        const QRect frame = current->window()->geometry();
        size = WindowSize{double(frame.width()), double(frame.height())};
    }
    auto *controller = new MainWindowController(preferEqualTwoPaneWidthsOnFirstLayout, size, sidebarWidth);
    registerWindowController(controller);
    controller->showWindow();
    if (size)
        controller->window()->resize(int(size->width), int(size->height));
    return controller;
}

void AppDelegate::registerWindowController(MainWindowController *controller)
{
    connect(controller, &MainWindowController::windowClosing, this,
            [this](MainWindowController *closing) { removeWindowController(closing->window()); });
    QMenuBar *bar = makeMenuBar(controller->window());
    controller->window()->setMenuBar(bar);
    auto *support = new SidebarSupportTitlebarController(bar, controller->splitViewController()->sidebarViewController(), bar);
    support->isSidebarCollapsed = [window = QPointer<MainWindowController>(controller)] {
        return !window || window->splitViewController()->isSidebarCollapsed();
    };
    support->updateLayout();
    m_windowControllers.append(controller);
}

MainWindowController *AppDelegate::takeUnusedLaunchWindow()
{
    MainWindowController *window = m_unusedLaunchWindow;
    m_unusedLaunchWindow = nullptr;
    return window && m_windowControllers.contains(window) ? window : nullptr;
}

void AppDelegate::openFolderInNewWindow(const QUrl &folder)
{
    showFolderIn(openNewWindow(false), folder);
}

void AppDelegate::showFolderIn(MainWindowController *window, const QUrl &folder)
{
    window->showWindow();
    window->activePaneForNavigation()->viewModel()->navigate(FilePath::standardizedUrl(folder), true);
    window->updateWindowTitle();
    window->refreshStatusBar();
    window->window()->activateWindow();
    window->window()->raise();
}

bool AppDelegate::revealInNewWindow(const QList<QUrl> &urls, bool folders)
{
    if (urls.isEmpty())
        return false;
    if (folders) {
        openFolderInNewWindow(urls.constFirst());
        return true;
    }
    MainWindowController *window = openNewWindow(false);
    const bool shown = window->openExternalURLs(urls);
    window->window()->activateWindow();
    window->window()->raise();
    return shown;
}

MainWindowController *AppDelegate::windowControllerForExternalOpen()
{
    if (MainWindowController *key = controllerOfWindow(QApplication::activeWindow()))
        return key;
    if (m_lastActiveMainWindow && m_windowControllers.contains(m_lastActiveMainWindow.data()))
        return m_lastActiveMainWindow;
    if (!m_windowControllers.isEmpty()) {
        m_windowControllers.first()->showWindow();
        return m_windowControllers.first();
    }
    return openNewWindow(false);
}

bool AppDelegate::openURLsFromOutside(const QList<QUrl> &urls, bool activate)
{
    auto open = [this, activate](const QList<QUrl> &list) {
        MainWindowController *window = windowControllerForExternalOpen();
        window->showWindow();
        if (activate)
            window->window()->activateWindow();
        const bool shown = window->openExternalURLs(list);
        Log::write(QStringLiteral("AppDelegate"), QStringLiteral("opened from outside"),
                   {{QStringLiteral("items"), list.size()}, {QStringLiteral("shown"), shown}});
        return shown;
    };
    for (const QUrl &url : urls) {
        if (url.scheme().isEmpty() || !isOpenSchemeURL(url))
            continue;
        const QList<QUrl> items = parseOpenSchemeURL(url);
        if (!items.isEmpty())
            return open(items);
        break;
    }
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (files.isEmpty())
        return false;
    return open(files);
}

bool AppDelegate::openFoldersFromOutside(const QList<QUrl> &urls)
{
    QList<QUrl> folders;
    QList<QUrl> items;
    for (const QUrl &url : urls) {
        struct stat status {};
        if (!url.isLocalFile() || ::stat(FilePath::fromUrl(url).constData(), &status) != 0)
            continue;
        (S_ISDIR(status.st_mode) ? folders : items).append(url);
    }
    const bool itemsShown = !items.isEmpty() && openURLsFromOutside(items);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        // The first folder takes the window a request from outside goes to, unless items did.
        if (i == 0 && !itemsShown)
            showFolderIn(windowControllerForExternalOpen(), folders.at(i));
        else
            openFolderInNewWindow(folders.at(i));
    }
    return itemsShown || !folders.isEmpty();
}

bool AppDelegate::showItemPropertiesFromOutside(const QList<QUrl> &urls)
{
    // Only the Info windows ask to become active: two windows asking in one turn left the order
    // to the window manager, and the browser window's request could come second.
    if (!openURLsFromOutside(urls, false))
        return false;
    QList<QUrl> present;
    for (const QUrl &url : urls) {
        struct stat status {};
        if (url.isLocalFile() && ::lstat(FilePath::fromUrl(url).constData(), &status) == 0)
            present.append(FilePath::standardizedUrl(url));
    }
    FileInfoWindowController::showWindows(present, false);
    return true;
}

void AppDelegate::newWindow()
{
    openNewWindow(true);
}

void AppDelegate::newTab()
{
    MainWindowController *window = activeMainWindowController();
    if (!window) {
        openNewWindow(true);
        return;
    }
    window->splitViewController()->openNewWorkspaceTab();
    window->updateWindowTitle();
    window->refreshStatusBar();
}

void AppDelegate::closeTab()
{
    MainWindowController *window = activeMainWindowController();
    if (!window)
        return;
    if (!window->splitViewController()->closeSelectedWorkspaceTab()) {
        // The only tab: the window's ordinary close handling decides.
        window->window()->close();
        return;
    }
    window->updateWindowTitle();
    window->refreshStatusBar();
}

void AppDelegate::selectPreviousTab()
{
    if (MainWindowController *window = activeMainWindowController()) {
        window->splitViewController()->contentTabsViewController()->selectPreviousTab();
        window->updateWindowTitle();
        window->refreshStatusBar();
    }
}

void AppDelegate::selectNextTab()
{
    if (MainWindowController *window = activeMainWindowController()) {
        window->splitViewController()->contentTabsViewController()->selectNextTab();
        window->updateWindowTitle();
        window->refreshStatusBar();
    }
}

void AppDelegate::closeWindow()
{
    QWidget *key = QApplication::activeWindow();
    if (!key)
        return;
    MainWindowController *controller = controllerOfWindow(key);
    if (!controller) {
        key->close();
        return;
    }
    if (controller->splitViewController()->contentTabsViewController()->tabs().size() > 1) {
        if (!controller->splitViewController()->closeSelectedWorkspaceTab())
            controller->window()->close();
        controller->updateWindowTitle();
        controller->refreshStatusBar();
        return;
    }
    if (m_windowControllers.size() == 1 && !WindowAlerts::shared().confirmQuit(controller->window()))
        return;
    controller->window()->closeWithoutCheck();
}

void AppDelegate::undo()
{
    Log::plain(QStringLiteral("[AppDelegate] undo: called"));
    FileOperationManager::shared().undoManager().undo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void AppDelegate::redo()
{
    Log::plain(QStringLiteral("[AppDelegate] redo: called"));
    FileOperationManager::shared().undoManager().redo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void AppDelegate::quit()
{
    beginQuit();
    const QList<MainWindowController *> windows = m_windowControllers;
    for (MainWindowController *controller : windows)
        controller->window()->closeWithoutCheck();
    // Qt's quit asks every window still shown to close and drops the quit at the first that
    // declines (Quick Look declines and only hides): none is left shown for it to ask.
    closeOtherWindows();
    QApplication::quit();
}

void AppDelegate::closeOtherWindows()
{
    QList<QPointer<QWidget>> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Desktop)
            shown.append(window);
    }
    // Get Info, Quick Look, Settings, About and the workspace manager close as their close
    // buttons close them (closing one may delete another); one that declines is hidden.
    for (const QPointer<QWidget> &window : shown) {
        if (window && !window->close())
            window->hide();
    }
}

void AppDelegate::applicationWillFinishLaunching()
{
    // An account that never trashed anything has no Trash yet: its sidebar row, its pane and
    // Empty Trash work from the start. A window built before would draw the row as missing.
    if (!Trash::ensureHomeTrash())
        Log::warning(QStringLiteral("AppDelegate"), QStringLiteral("the Trash could not be made"),
                   {{QStringLiteral("errno"), QString::number(errno)}});
}

void AppDelegate::applicationDidFinishLaunching()
{
    DropZoneManager::shared().ensureDropZoneFolder();
    startLeftoverCopiesPass();
    MainQueue::async(this, [this] { launchStep(); });
    m_scheduler.after(menuStepDelayMs, this, [this] { menuStep(); });
    // The desktop's volume services answer slowly; the first window goes on screen without its
    // volumes, which join the sidebar a moment later.
    m_scheduler.after(menuStepDelayMs, this, [] { VolumeMonitor::shared().startWatching(); });
    NotificationCenter::shared().addObserver(AppNotification::activePaneURLChanged, this,
                                             [this](const Notification &) { recordActiveFolderAsRecent(); });
    // A window opened by a hand-over before launch completed: its folder is recent already.
    recordActiveFolderAsRecent();
}

void AppDelegate::startLeftoverCopiesPass()
{
    BackgroundRunner::pool().run(
        [stopped = m_leftoverCopiesPassStopped] { PartialFiles::removeAbandonedCopies([stopped] { return stopped->load(); }); },
        [] {});
}

void AppDelegate::launchStep()
{
    if (markLaunchReady && markLaunchReady())
        return;
    if (m_windowControllers.isEmpty()) {
        m_unusedLaunchWindow = openNewWindow(true);
        m_launchInputMonitor = true;
    }
    offerFullDiskAccessIfNeeded();
}

void AppDelegate::beginQuit()
{
    m_quitting = true;
    // A question of an operation that shows up now would open on an empty screen, and its own
    // event loop would hold the quit: Cancel is what the quit does with the operations anyway.
    FileOperationManager::shared().setQuestionsAnsweredCancel(true);
    // Any other dialog an operation opens from now on (the offer after a failed Extract, a
    // workflow's failure report) is answered the same way, unseen.
    if (!m_quitQuestionFilter)
        m_quitQuestionFilter = std::make_unique<QuitQuestionFilter>();
}

void AppDelegate::applicationWillTerminate()
{
    // The last window closed by hand ends the program without quit().
    beginQuit();
    *m_leftoverCopiesPassStopped = true;
    // A listing may be proving a killed copy's folder, and the process ends only once every
    // worker has: the proof ends where it is and the next start goes on.
    WorkingItemRecords::shared().setSweepsEnded(true);
    m_launchInputMonitor = false;
    // A copy cut off by the exit would leave a folder that looks copied and misses files.
    QuitCancellation::cancelAndWait(FileOperationProgressTracker::shared(),
                                    FileOperationManager::shared().operationQueue());
    // A workflow that hangs must not hold the application: stopped, its result dropped.
    ExtensionActionManager::shared().terminateRunningActions();
    applyDropZoneCleanup(DropZoneManager::shared(), Settings::shared().dropZoneCleanupMode());
}

void AppDelegate::applyDropZoneCleanup(DropZoneManager &dropZone, DropZoneCleanupMode mode)
{
    switch (mode) {
    case DropZoneCleanupMode::keep:
        return;
    case DropZoneCleanupMode::safePutBack:
        dropZone.safePutBack();
        return;
    case DropZoneCleanupMode::trash:
        dropZone.trashAll();
        return;
    }
}

void AppDelegate::removeWindowController(QWidget *window)
{
    MainWindowController *closing = controllerOfWindow(window);
    if (!closing)
        return;
    closing->saveWindowState();
    m_windowControllers.removeAll(closing);
    closing->deleteLater();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The first input anywhere means the launch window is in use.
        if (m_launchInputMonitor)
            m_unusedLaunchWindow = nullptr;
        break;
    case QEvent::WindowActivate:
        if (MainWindowController *controller = controllerOfWindow(qobject_cast<QWidget *>(watched)))
            m_lastActiveMainWindow = controller;
        scheduleMenuRefresh();
        break;
    case QEvent::Shortcut:
        if (auto *matched = qobject_cast<QAction *>(watched))
            return checkMatchedKey(matched, *static_cast<QShortcutEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

