#include "app/AppWindowServices.h"

#include "model/Settings.h"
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
    services.makePreferencesWindow = [] { return static_cast<QWidget *>(nullptr); };
    services.makeWorkspaceEditor = [](const WorkspaceEditorMode &) { return static_cast<QWidget *>(nullptr); };
    return services;
}
