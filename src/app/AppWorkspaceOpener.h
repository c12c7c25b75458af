#pragma once

#include "preferences/WorkspaceOpener.h"

// Opens what the workspace manager asks for through the running application: saved workspaces
// and sets by id, and a workspace of a set into the active browser window (a beep without
// one). Does nothing while no application delegate runs.
class AppWorkspaceOpener final : public WorkspaceOpener
{
public:
    void openWorkspaceByID(const QString &id) override;
    void openWorkspaceSetByID(const QString &id) override;
    void openWorkspaceInActiveWindow(const WorkspaceSnapshot &workspace) override;

    // The opener of the running application; it keeps no state.
    static AppWorkspaceOpener &shared();
};
