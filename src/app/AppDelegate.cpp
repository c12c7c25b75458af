#include "app/AppDelegate.h"

#include "app/OpenSchemeURL.h"
#include "browser/BrowserViewModel.h"
#include "browser/FilePath.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "tabs/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowPane.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
AppDelegate *currentDelegate = nullptr;

void validateUndoItem(QAction *action, bool undo)
{
    UndoManager &manager = FileOperationManager::shared().undoManager();
    const bool can = undo ? manager.canUndo() : manager.canRedo();
    const QString name = undo ? manager.undoActionName() : manager.redoActionName();
    const QString base = undo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo");
    Log::plain(QStringLiteral("[MainWindowController] validateMenuItem for %1: %2=%3")
                   .arg(undo ? QStringLiteral("undo") : QStringLiteral("redo"),
                        undo ? QStringLiteral("canUndo") : QStringLiteral("canRedo"),
                        can ? QStringLiteral("true") : QStringLiteral("false")));
    const QKeySequence keys = undo ? QKeySequence::Undo : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    action->setText((can && !name.isEmpty() ? L10n::format(base + QStringLiteral(".withAction"), {name})
                                            : L10n::text(base))
                    + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    action->setEnabled(can);
}
} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    currentDelegate = this;
    qApp->installEventFilter(this);
}

AppDelegate::~AppDelegate()
{
    if (qApp)
        qApp->removeEventFilter(this);
    qDeleteAll(m_windowControllers);
    if (currentDelegate == this)
        currentDelegate = nullptr;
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
    controller->window()->setMenuBar(makeMenuBar(controller->window()));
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
    MainWindowController *window = openNewWindow(false);
    window->activePaneForNavigation()->viewModel()->navigate(FilePath::standardizedUrl(folder), true);
    window->updateWindowTitle();
    window->refreshStatusBar();
    window->window()->activateWindow();
    window->window()->raise();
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

bool AppDelegate::openURLsFromOutside(const QList<QUrl> &urls)
{
    auto open = [this](const QList<QUrl> &list) {
        MainWindowController *window = windowControllerForExternalOpen();
        window->showWindow();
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
    m_quitting = true;
    const QList<MainWindowController *> windows = m_windowControllers;
    for (MainWindowController *controller : windows)
        controller->window()->closeWithoutCheck();
    QApplication::quit();
}

void AppDelegate::applicationDidFinishLaunching()
{
    DropZoneManager::shared().ensureDropZoneFolder();
    MainQueue::async(this, [this] { launchStep(); });
}

void AppDelegate::launchStep()
{
    if (markLaunchReady && markLaunchReady())
        return;
    if (!m_windowControllers.isEmpty())
        return;
    m_unusedLaunchWindow = openNewWindow(true);
    m_launchInputMonitor = true;
}

void AppDelegate::applicationWillTerminate()
{
    m_launchInputMonitor = false;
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
        break;
    default:
        break;
    }
    return false;
}

QMenuBar *AppDelegate::makeMenuBar(QWidget *window)
{
    auto *bar = new QMenuBar(window);
    // A right click on the bar offers the window's path menu, as the toolbar area does.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, bar, [bar, window](const QPoint &position) {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (QMenu *menu = main ? main->createPopupMenu() : nullptr) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(bar->mapToGlobal(position));
        }
    });
    auto add = [](QMenu *menu, const char *key, const QKeySequence &shortcut, auto slot, QObject *target) {
        QAction *action = menu->addAction(L10n::text(QString::fromLatin1(key)));
        action->setObjectName(QString::fromLatin1(key));
        action->setShortcut(shortcut);
        QObject::connect(action, &QAction::triggered, target, slot);
        return action;
    };
    QMenu *file = bar->addMenu(L10n::text(QStringLiteral("menu.file")));
    add(file, "menu.newWindow", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newWindow(); }, this);
    add(file, "menu.newTab", QKeySequence(Qt::CTRL | Qt::Key_T), [this] { newTab(); }, this);
    add(file, "menu.closeTab", QKeySequence(Qt::CTRL | Qt::Key_W), [this] { closeTab(); }, this);
    add(file, "menu.closeWindow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [this] { closeWindow(); }, this);
    file->addSeparator();
    QAction *quitAction = add(file, "menu.quit", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { quit(); }, this);
    quitAction->setMenuRole(QAction::QuitRole);

    QMenu *edit = bar->addMenu(L10n::text(QStringLiteral("menu.edit")));
    // The file views take Ctrl+Z and Ctrl+Shift+Z themselves (an open name editor undoes its
    // typing there), so the menu only shows the keys instead of claiming them a second time.
    QAction *undoAction = add(edit, "menu.undo", QKeySequence(), [this] { undo(); }, this);
    QAction *redoAction = add(edit, "menu.redo", QKeySequence(), [this] { redo(); }, this);
    undoAction->setObjectName(QStringLiteral("undo:"));
    redoAction->setObjectName(QStringLiteral("redo:"));
    auto validate = [undoAction, redoAction] {
        validateUndoItem(undoAction, true);
        validateUndoItem(redoAction, false);
    };
    connect(edit, &QMenu::aboutToShow, undoAction, validate);
    connect(&FileOperationManager::shared().undoManager(), &UndoManager::changed, undoAction, validate);
    validate();
    return bar;
}
