#include "app/AppWorkspaceOpener.h"

#include "app/AppDelegate.h"
#include "window/MainWindowController.h"

AppWorkspaceOpener &AppWorkspaceOpener::shared()
{
    static AppWorkspaceOpener opener;
    return opener;
}

void AppWorkspaceOpener::openWorkspaceByID(const QString &id)
{
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->openWorkspaceByID(id);
}

void AppWorkspaceOpener::openWorkspaceSetByID(const QString &id)
{
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->openWorkspaceSetByID(id);
}

void AppWorkspaceOpener::openWorkspaceInActiveWindow(const WorkspaceSnapshot &workspace)
{
    AppDelegate *delegate = AppDelegate::instance();
    if (!delegate)
        return;
    // The key window is the manager itself; the active browser window is the one meant.
    MainWindowController *window = delegate->activeMainWindowController();
    if (!window) {
        if (delegate->beep)
            delegate->beep();
        return;
    }
    delegate->windowServices.openWorkspace(window, workspace);
    window->updateWindowTitle();
    window->refreshStatusBar();
}
