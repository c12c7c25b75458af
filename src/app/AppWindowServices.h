#pragma once

#include "model/WorkspaceEditorMode.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"

#include <QString>
#include <functional>
#include <optional>

class MainWindowController;
class QWidget;

// What the application's menu commands use of features that live in other parts of the
// program: opening saved workspaces into a window, the workspace tab bar's dialogs and
// snapshots, the status bar, and the preferences and workspace manager windows. Each is a
// replaceable function; the defaults do what the program can do without the feature, and tests
// script them.
struct AppWindowServices
{
    // Opens a saved workspace into the window's current tab (asking before replacing it).
    std::function<void(MainWindowController *, const WorkspaceSnapshot &)> openWorkspace;
    // Replaces the window's tabs with a saved set (asking first).
    std::function<void(MainWindowController *, const WorkspaceSetSnapshot &)> openWorkspaceSet;
    // Asks for a name and saves the window's visible tab as a workspace.
    std::function<void(MainWindowController *, const QString &title, const QString &message)> promptSaveWorkspace;
    // Every tab of the window as a set with that name; none when no tab could be captured.
    std::function<std::optional<WorkspaceSetSnapshot>(MainWindowController *, const QString &name)>
        makeWorkspaceSetSnapshot;
    // The workspace tab bar follows the "always show" setting and the window's own choice.
    std::function<void(MainWindowController *)> updateTabBarVisibility;
    // The window's own choice of showing its tab bar with fewer than two tabs is flipped.
    std::function<void(MainWindowController *)> toggleTabBarVisibility;
    // Whether the window shows its status bar.
    std::function<bool(MainWindowController *)> isStatusBarVisible;
    // New windows of their kind; the caller keeps them.
    std::function<QWidget *()> makePreferencesWindow;
    std::function<QWidget *(const WorkspaceEditorMode &)> makeWorkspaceEditor;

    // The defaults.
    static AppWindowServices standard();
};
