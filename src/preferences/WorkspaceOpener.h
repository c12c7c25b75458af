#pragma once

#include "model/WorkspaceSnapshot.h"

#include <QString>

// How the workspace manager opens stored entries in a browser window: the running application
// answers; tests record the calls.
class WorkspaceOpener
{
public:
    virtual ~WorkspaceOpener() = default;

    // The stored workspace or set with that id into the active browser window; a missing entry
    // or window beeps.
    virtual void openWorkspaceByID(const QString &id) = 0;
    virtual void openWorkspaceSetByID(const QString &id) = 0;
    // A workspace of a set, into the current tab of the active browser window (asking before it
    // replaces the tab); beeps when there is no browser window.
    virtual void openWorkspaceInActiveWindow(const WorkspaceSnapshot &workspace) = 0;
};
