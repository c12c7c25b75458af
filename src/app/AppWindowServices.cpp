#include "app/AppWindowServices.h"

#include "app/AppDelegate.h"
#include "model/Settings.h"
#include "preferences/ui/PreferencesWindowController.h"
#include "tabs/ContentTabsViewController.h"
#include "window/MainSplitViewController.h"
#include "window/MainWindowController.h"

#include <QApplication>

AppWindowServices AppWindowServices::standard()
{
    AppWindowServices services;
    services.openWorkspace = [](MainWindowController *, const WorkspaceSnapshot &) { QApplication::beep(); };
    services.openWorkspaceSet = [](MainWindowController *, const WorkspaceSetSnapshot &) { QApplication::beep(); };
    services.promptSaveWorkspace = [](MainWindowController *, const QString &, const QString &) { QApplication::beep(); };
    services.makeWorkspaceSetSnapshot = [](MainWindowController *, const QString &) {
        return std::optional<WorkspaceSetSnapshot>();
    };
    services.updateTabBarVisibility = [](MainWindowController *) {};
    services.toggleTabBarVisibility = [](MainWindowController *window) {
        ContentTabsViewController *tabs = window->splitViewController()->contentTabsViewController();
        tabs->userTabBarVisible = !tabs->userTabBarVisible;
    };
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
    services.makeWorkspaceEditor = [](const WorkspaceEditorMode &) { return static_cast<QWidget *>(nullptr); };
    return services;
}
