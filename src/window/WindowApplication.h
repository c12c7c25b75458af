#pragma once

class MainWindowController;
struct WorkspaceEditorMode;

// What the window and its workspace tabs ask of the running application: to keep a window they
// made among its windows, and to show the workspace manager. The application answers while it
// runs; without one (a window on its own) a new window stays the caller's and the manager does
// not show.
class WindowApplication
{
public:
    virtual ~WindowApplication() = default;

    virtual void registerWindowController(MainWindowController *controller) = 0;
    virtual void showWorkspaceEditor(const WorkspaceEditorMode &mode) = 0;

    // The application answering now, or none.
    static WindowApplication *current();
    // Set by the application as it starts; it takes itself away as it goes.
    static void setCurrent(WindowApplication *application);
};
