#pragma once

#include <QList>
#include <QUrl>

// What a pane's folder commands ask of the running application when the pane's own services
// leave them unset: new windows for a folder or for items to show. The application answers while
// it runs; without one (a pane on its own) there is no answer and the commands beep.
class PaneApplicationWindows
{
public:
    virtual ~PaneApplicationWindows() = default;

    virtual void openFolderInNewWindow(const QUrl &folder) = 0;
    // A new window showing the items selected (folders: the first folder itself); false when
    // nothing could be shown.
    virtual bool revealInNewWindow(const QList<QUrl> &urls, bool folders) = 0;

    // The application answering now, or none.
    static PaneApplicationWindows *current();
    // Set by the application as it starts; it takes itself away as it goes.
    static void setCurrent(PaneApplicationWindows *windows);
};
