// Saved workspaces, the view toggles, the other windows and the start-up questions of
// AppDelegate.

#include "app/AppDelegate.h"

#include "app/AboutWindowController.h"
#include "browser/BrowserViewModel.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/Clock.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuItemInfo.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

QString defaultWorkspaceName(MainWindowController *window)
{
    const QString stamp = Clock::system().now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const std::optional<QString> title = window->splitViewController()->selectedWorkspaceTabTitle();
    return stamp + QLatin1Char(' ') + title.value_or(L10n::text(QStringLiteral("menu.workspace")));
}

std::optional<QString> stringID(const QAction *item)
{
    if (!item || item->data().userType() != QMetaType::QString)
        return std::nullopt;
    return item->data().toString();
}

void show(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void AppDelegate::openSavedWorkspace(QAction *item)
{
    if (const std::optional<QString> id = stringID(item))
        openWorkspaceByID(*id);
    else
        beep();
}

void AppDelegate::openSavedWorkspaceSet(QAction *item)
{
    if (const std::optional<QString> id = stringID(item))
        openWorkspaceSetByID(*id);
    else
        beep();
}

void AppDelegate::openWorkspaceByID(const QString &id)
{
    const std::optional<WorkspaceSnapshot> workspace = WorkspaceLibrary::shared().findWorkspace(id);
    MainWindowController *window = workspace ? activeMainWindowController() : nullptr;
    if (!window) {
        beep();
        return;
    }
    windowServices.openWorkspace(window, *workspace);
    window->updateWindowTitle();
    window->refreshStatusBar();
}

void AppDelegate::openWorkspaceSetByID(const QString &id)
{
    const std::optional<WorkspaceSetSnapshot> set = WorkspaceLibrary::shared().findWorkspaceSet(id);
    MainWindowController *window = set ? activeMainWindowController() : nullptr;
    if (!window) {
        beep();
        return;
    }
    windowServices.openWorkspaceSet(window, *set);
    window->updateWindowTitle();
    window->refreshStatusBar();
}

void AppDelegate::saveWorkspace()
{
    MainWindowController *window = activeMainWindowController();
    if (!window) {
        beep();
        return;
    }
    windowServices.promptSaveWorkspace(window, L10n::text(QStringLiteral("dialog.saveWorkspace.title")),
                                       L10n::text(QStringLiteral("dialog.saveWorkspace.message")));
}

void AppDelegate::saveWorkspaceSet()
{
    MainWindowController *window = activeMainWindowController();
    if (!window) {
        beep();
        return;
    }
    QPointer<MainWindowController> target(window);
    QPointer<AppDelegate> self(this);
    prompts.workspaceSetName(window->window(), defaultWorkspaceName(window), [self, target](bool save, const QString &text) {
        handleNamePromptResponse(save, text, [self, target](const QString &name) {
            if (!self || !target)
                return;
            if (const std::optional<WorkspaceSetSnapshot> set = self->windowServices.makeWorkspaceSetSnapshot(target, name))
                WorkspaceLibrary::shared().addWorkspaceSet(*set);
        });
    });
}

void AppDelegate::handleNamePromptResponse(bool save, const QString &text, const std::function<void(const QString &)> &handler)
{
    const QString name = text.trimmed();
    if (save && !name.isEmpty())
        handler(name);
}

void AppDelegate::toggleHiddenFiles()
{
    NotificationCenter::shared().post(AppNotification::toggleHiddenFiles);
    // After every pane has flipped its flag.
    MainQueue::async(this, [this] { refreshHiddenFilesMenuState(); });
}

void AppDelegate::refreshHiddenFilesMenuState()
{
    MainWindowController *window = activeMainWindowController();
    if (QAction *item = MenuItemInfo::findInTree(m_mainMenu, QStringLiteral("toggleHiddenFiles:")))
        item->setChecked(window && window->activePane()->viewModel()->showHiddenFiles());
}

void AppDelegate::toggleAlwaysShowWorkspaceTabBar()
{
    Settings::shared().setAlwaysShowWorkspaceTabBar(!Settings::shared().alwaysShowWorkspaceTabBar());
    for (MainWindowController *window : std::as_const(m_windowControllers))
        windowServices.updateTabBarVisibility(window);
}

void AppDelegate::toggleThreePaneMode()
{
    if (MainWindowController *window = activeMainWindowController())
        NotificationCenter::shared().post(AppNotification::threePaneModeToggled, window);
    else
        NotificationCenter::shared().post(AppNotification::threePaneModeToggled);
}

void AppDelegate::toggleStatusBar()
{
    // The key window's bar changes: a half-typed name in its active pane is dropped first, as
    // every window command drops it, rather than left open while the layout moves under it.
    if (MainWindowController *key = controllerOfWindow(QApplication::activeWindow()))
        key->activePane()->cancelInlineRename();
    NotificationCenter::shared().post(AppNotification::statusBarVisibilityToggled);
}

void AppDelegate::toggleTabBarVisibility()
{
    if (MainWindowController *window = activeMainWindowController())
        windowServices.toggleTabBarVisibility(window);
}

void AppDelegate::showPreferences()
{
    if (!m_preferencesWindow)
        m_preferencesWindow = windowServices.makePreferencesWindow();
    if (!m_preferencesWindow) {
        beep();
        return;
    }
    show(m_preferencesWindow);
}

void AppDelegate::showWorkspaceEditor(const WorkspaceEditorMode &mode)
{
    if (m_workspaceEditorWindow) {
        // Hiding sends no close request, so the previous manager goes without asking about
        // its drafts.
        m_workspaceEditorWindow->hide();
        m_workspaceEditorWindow->deleteLater();
    }
    m_workspaceEditorWindow = windowServices.makeWorkspaceEditor(mode);
    if (!m_workspaceEditorWindow) {
        beep();
        return;
    }
    show(m_workspaceEditorWindow);
}

void AppDelegate::showAbout()
{
    if (!m_aboutWindowController)
        m_aboutWindowController = std::make_unique<AboutWindowController>();
    m_aboutWindowController->showWindow();
}

void AppDelegate::offerFullDiskAccessIfNeeded()
{
    const QString skipKey = QStringLiteral("skipFullDiskAccessDialog");
    if (!UserDefaults::shared().boolForKey(skipKey) && !hasFullDiskAccess()) {
        // There are no settings to open on this system; Later and the first button only close.
        if (prompts.fullDiskAccess() == AppPrompts::FullDiskAccessAnswer::dontShowAgain)
            UserDefaults::shared().setValue(skipKey, true);
    }
    if (refreshNotificationAuthorization)
        refreshNotificationAuthorization();
}
