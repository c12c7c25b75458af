#pragma once

#include <QString>
#include <optional>

class PaneContainerViewController;

// The side a pane-tab command looks for another pane in.
enum class AdjacentPaneDirection { automatic, left, right, down };

// Where a pane stands among its window's panes: the bottom pane of a three-pane layout, or one
// of the top ones.
enum class PanePosition { top, bottomOfThree };

// The owner of the panes of a workspace tab (the main split view): held weakly by every pane,
// called on the main thread.
class PaneContainerViewControllerDelegate
{
public:
    virtual ~PaneContainerViewControllerDelegate() = default;

    // Makes the pane the window's active pane (flags, indicators, header flags, summary, sidebar).
    virtual void paneContainerDidBecomeActive(PaneContainerViewController *pane) = 0;
    virtual bool isActivePaneContainer(const PaneContainerViewController *pane) const = 0;
    // Selects the sidebar row of the active pane's folder.
    virtual void syncSidebarSelection() = 0;
    // The pane's selection changed: the selection summary follows.
    virtual void paneContainerSelectionDidChange(PaneContainerViewController *pane) = 0;
    // A folder the pane shows beside its own (a column of the column view) was read again from
    // the disk: what the window counts of it follows.
    virtual void paneContainerDidReadItemsAgain(PaneContainerViewController *pane) { Q_UNUSED(pane); }

    // Pane-tab moves between panes.
    virtual PaneContainerViewController *findPaneContainer(const QString &dragSourceID) const = 0;
    virtual PaneContainerViewController *resolveTargetPaneContainer(PaneContainerViewController *source,
                                                                    AdjacentPaneDirection direction,
                                                                    bool enableThreePaneModeIfNeeded) = 0;
    virtual void movePaneTab(const QString &tabID, PaneContainerViewController *source,
                             PaneContainerViewController *destination, int insertionIndex) = 0;
    // Where the pane stands in its window; none when it is in no window's panes.
    virtual std::optional<PanePosition> panePosition(const PaneContainerViewController *pane) const
    {
        Q_UNUSED(pane);
        return std::nullopt;
    }
};
