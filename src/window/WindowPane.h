#pragma once

#include "browser/ViewMode.h"
#include "model/WorkspacePaneTabSnapshot.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "window/KeyboardFocusChain.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class BrowserViewModel;
class IconViewController;
class PaneCommands;
class WindowPaneOwner;

// What the window needs of one pane: its model, the active and drop-zone states, the calls the
// window makes on it and its pane tabs. The split views hold panes only through this interface,
// so the pane widget behind it can change without touching the window.
class WindowPane : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The pane's model; present for the pane's whole life.
    virtual BrowserViewModel *viewModel() const = 0;
    // The pane's item and edit commands for the main menu; none while the pane offers none.
    virtual PaneCommands *commands() { return nullptr; }
    // The owner the pane calls upward (held weakly by the owner's guard object).
    virtual void setOwner(WindowPaneOwner *owner, QObject *guard) = 0;

    virtual bool isActivePane() const = 0;
    // Sets the flag and shows it: active indicator, header look and pills.
    virtual void setActivePane(bool active) = 0;
    virtual void cancelInlineRename() = 0;
    virtual void discardInlineTagEditing() = 0;
    virtual void focusFileView() = 0;
    // The pane's window became the active window (called on its active pane).
    virtual void windowDidBecomeKey() {}
    // Whether the pane's file view, or an editor inside it, holds the keyboard focus.
    virtual bool holdsKeysInFileView() const { return false; }
    // Whether widget is the pane's file view or lies inside it (an editor, a column, a preview).
    virtual bool fileViewContains(const QWidget *widget) const
    {
        Q_UNUSED(widget);
        return false;
    }
    // The pane's stops along the window's Tab chain, in order: its file view, with the controls
    // around it that draw a focus mark.
    virtual QList<KeyboardFocusChain::Stop> keyboardStops()
    {
        return {{this, [this] { focusFileView(); }}};
    }

    virtual bool isDropZoneMode() const = 0;
    virtual void enterDropZoneMode() = 0;
    // Leaves the drop zone for the folder and view mode the pane showed before.
    virtual void exitDropZoneMode() = 0;
    // Leaves the drop zone showing viewModeOverride (else the earlier view mode), going back to
    // the earlier folder only when restoreLocation is set.
    virtual void leaveDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation)
    {
        Q_UNUSED(viewModeOverride);
        Q_UNUSED(restoreLocation);
        exitDropZoneMode();
    }
    // Lists the folder again; in drop-zone mode the orphan warning first.
    virtual void reloadContents() = 0;
    // Selects the items once they are listed (retried while the listing is loading).
    virtual void scheduleSelection(const QList<QUrl> &urls) = 0;

    // What the window's toolbar and status bar ask of the pane.
    // The icon view the pane shows, none in the other views.
    virtual IconViewController *iconViewController() const { return nullptr; }
    virtual void goForward() {}
    // The folder shown is the Trash or lies inside it.
    virtual bool isShowingTrash() const { return false; }
    // An untitled folder in the pane's folder, whose name is then edited in place.
    virtual void createNewFolderAndRename() {}
    // Pop-up menus below a toolbar button: the item menu of the selection, the file templates.
    virtual void showItemActionMenu(QWidget *anchor) { Q_UNUSED(anchor); }
    virtual void showNewFileMenu(QWidget *anchor) { Q_UNUSED(anchor); }
    virtual void openSmartRename(QWidget *sender) { Q_UNUSED(sender); }
    virtual void duplicateSelectedItem() {}
    virtual void makeAliasForSelection() {}
    // The toolbar search in this pane.
    virtual void updateSearchQuery(const QString &query) { Q_UNUSED(query); }
    virtual void exitSearchMode() {}

    // Pane tabs.
    virtual QString paneDragSourceID() const = 0;
    virtual QList<WorkspacePaneTabSnapshot> paneTabs() const = 0;
    virtual std::optional<QString> activePaneTabID() const = 0;
    virtual void syncActivePaneTabSnapshot() = 0;
    // Gives up a tab; none when the pane has fewer than two tabs or no tab with that id.
    virtual std::optional<WorkspacePaneTabSnapshot> removePaneTabForMove(const QString &tabID) = 0;
    // Takes a tab and shows it; false (and a beep) in drop-zone mode or at the limit of 5 tabs.
    virtual bool insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index) = 0;
    virtual void replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs,
                                 const std::optional<QString> &activeTabID) = 0;
    // Takes a saved pane's tabs (at most 5; one made from pane when there are none) and shows the
    // active one, else the first.
    virtual void restorePaneTabs(const std::optional<QList<WorkspacePaneTabSnapshot>> &tabs,
                                 const std::optional<QString> &activeTabID, const WorkspacePaneSnapshot &pane) = 0;
    // Clears the drop-zone mark from every tab but the one with keepTabID (after saving what the
    // pane shows into its active tab).
    virtual void clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID) = 0;
};

// The owner of a window's panes (the main split view), called by the panes on the main thread.
class WindowPaneOwner
{
public:
    virtual ~WindowPaneOwner() = default;
    virtual void paneContainerDidBecomeActive(WindowPane *pane) = 0;
    virtual bool isActivePaneContainer(const WindowPane *pane) const = 0;
    virtual void syncSidebarSelection() = 0;
    virtual void paneContainerSelectionDidChange(WindowPane *pane) = 0;
    // A folder the pane shows beside its own was read again from the disk.
    virtual void paneContainerDidReadItemsAgain(WindowPane *pane) { Q_UNUSED(pane); }
    virtual WindowPane *findPaneContainer(const QString &paneID) const = 0;
    virtual WindowPane *resolveTargetPaneContainer(WindowPane *source, AdjacentPaneDirection direction,
                                                   bool allowThreePaneActivation) = 0;
    virtual void movePaneTab(const QString &tabID, WindowPane *source, WindowPane *destination, int index) = 0;
    // Whether pane is the bottom pane of a three-pane layout.
    virtual bool isBottomPaneOfThree(const WindowPane *pane) const
    {
        Q_UNUSED(pane);
        return false;
    }
};

// Makes every pane of a window. Tests install a factory of their own to watch or script panes;
// an empty factory puts back the standard pane.
using WindowPaneFactory = std::function<WindowPane *(const QUrl &initialURL)>;
WindowPane *makeWindowPane(const QUrl &initialURL);
void setWindowPaneFactory(WindowPaneFactory factory);
