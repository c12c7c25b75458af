#pragma once

#include <QList>
#include <QUrl>
#include <optional>

class BrowserViewModel;
class PaneFileView;

// What the selection machinery of a pane needs of the pane: its model, the view it shows now
// and a few of its operations. The pane implements it.
class PaneSelectionHost
{
public:
    virtual ~PaneSelectionHost() = default;

    virtual BrowserViewModel &paneModel() const = 0;
    // The shown file view; null when none.
    virtual PaneFileView *currentFileView() const = 0;
    virtual bool isDropZoneMode() const = 0;
    // Selects in whatever view is shown; without focus the pane does not become active.
    virtual void selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated) = 0;
    virtual void reloadContents() = 0;
    virtual void focusFileView() = 0;
    // Whether the pane is the window's active pane: the one pane whose view may take the keys.
    virtual bool isActivePane() const = 0;
    // The pane-tab restore that sequenced selections belong to.
    virtual int paneTabRestoreSequence() const = 0;
    virtual std::optional<int> pendingPaneTabRestoreSequence() const = 0;
};
