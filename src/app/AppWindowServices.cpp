#include "app/AppWindowServices.h"

#include "app/AppDelegate.h"
#include "app/AppWorkspaceOpener.h"
#include "model/Settings.h"
#include "preferences/ui/PreferencesWindowController.h"
#include "preferences/ui/WorkspaceEditorWindowController.h"
#include "window/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"

namespace {

ContentTabsViewController *tabsOf(MainWindowController *window)
{
    return window->splitViewController()->contentTabsViewController();
}

} // namespace

AppWindowServices AppWindowServices::standard()
{
    AppWindowServices services;
    services.openWorkspace = [](MainWindowController *window, const WorkspaceSnapshot &snapshot) {
        window->splitViewController()->openWorkspace(snapshot, WorkspaceOpenTarget::currentTab, true);
    };
    services.openWorkspaceSet = [](MainWindowController *window, const WorkspaceSetSnapshot &set) {
        window->splitViewController()->openWorkspaceSet(set, WorkspaceOpenTarget::currentTab, true);
    };
    services.promptSaveWorkspace = [](MainWindowController *window, const QString &title, const QString &message) {
        tabsOf(window)->promptSaveSelectedTabAsWorkspace(title, message);
    };
    services.makeWorkspaceSetSnapshot = [](MainWindowController *window, const QString &name) {
        return tabsOf(window)->makeWorkspaceSetSnapshot(name);
    };
    services.updateTabBarVisibility = [](MainWindowController *window) {
        ContentTabsViewController *tabs = tabsOf(window);
        tabs->updateTabBarVisibility(false);
        tabs->updateTabBarHeight();
    };
    services.toggleTabBarVisibility = [](MainWindowController *window) { window->toggleWorkspaceTabBarVisibility(); };
    services.isStatusBarVisible = [](MainWindowController *) { return Settings::shared().showStatusBar(); };
    services.makePreferencesWindow = [] {
        PreferencesRootView::Services pages;
        // Edit… on the Sidebar page reaches the workspace manager through the running
        // application, as the menu command does.
        pages.openWorkspaceEditor = [](const WorkspaceEditorMode &mode) {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->showWorkspaceEditor(mode);
        };
        return PreferencesWindowController::create(nullptr, std::move(pages))->window();
    };
    services.makeWorkspaceEditor = [](const WorkspaceEditorMode &mode) {
        WorkspaceEditorWindowController::Services manager;
        manager.opener = &AppWorkspaceOpener::shared();
        return WorkspaceEditorWindowController::create(mode, manager)->window();
    };
    return services;
}
