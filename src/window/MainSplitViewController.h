#pragma once

#include "model/InitialPaneMode.h"
#include "model/InitialPaneTarget.h"
#include "platform/Scheduler.h"
#include "sidebar/SidebarViewControllerDelegate.h"
#include "window/ContentTabsViewController.h"
#include "window/WindowPane.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <QWidget>
#include <optional>

class ActingPane;
class ContentSplitViewController;
class MainWindowController;
class QSplitter;
struct WorkspaceEditorMode;
struct WorkspacePathReplacement;
struct WorkspaceSelectionAdjustment;
struct WorkspaceSetSnapshot;
struct WorkspaceSnapshot;

// Where a saved workspace or set opens: in place of the selected tab (for a set: of all tabs),
// in new tabs after it, or in a new window.
enum class WorkspaceOpenTarget { currentTab = 0, newTab = 1, newWindow = 2 };
class SidebarViewController;

// The content of one main window: the sidebar beside the workspace tabs. It coordinates the
// window's panes: which is the left, right and bottom pane of the visible tab, the one active
// pane, the sidebar selection, the one drop-zone pane, reloads after file changes, three-pane
// mode and moving pane tabs between panes. Every pane of every tab calls it as its owner.
class MainSplitViewController : public QWidget,
                                public WindowPaneOwner,
                                public ContentTabsViewControllerDelegate,
                                public SidebarViewControllerDelegate
{
    Q_OBJECT
public:
    static constexpr int minimumSidebarWidth = 150;
    static constexpr int maximumSidebarWidth = 300;
    static constexpr int reloadDelayMs = 120;

    // scheduler: the timers of the reload debounce (null: the system scheduler).
    MainSplitViewController(bool preferEqualTwoPaneWidthsOnRestore, std::optional<double> preferredSidebarWidthOnRestore,
                            QWidget *parent = nullptr, Scheduler *scheduler = nullptr,
                            bool skipInitialLayoutRestore = false);
    ~MainSplitViewController() override;

    SidebarViewController *sidebarViewController() const { return m_sidebar; }
    ContentTabsViewController *contentTabsViewController() const { return m_tabs; }
    QSplitter *splitView() const { return m_splitter; }

    WindowPane *activePaneContainer() const { return m_activePane; }
    WindowPane *dropZonePaneContainer() const { return m_dropZonePane; }
    ContentSplitViewController *currentContentSplitViewController() const;
    WindowPane *leftPaneContainer() const;
    WindowPane *rightPaneContainer() const;
    WindowPane *bottomPaneContainer() const;
    // The pane window commands act on: the active pane, else the left pane.
    WindowPane *paneToActOn() const;
    bool isThreePaneMode() const;
    bool isBottomPaneOfThree(const WindowPane *pane) const override;
    void setThreePaneMode(bool on);
    QList<WindowPane *> allPaneContainers() const;
    bool containsPaneContainer(const WindowPane *pane) const;
    std::optional<QString> selectedWorkspaceTabTitle() const;
    bool isWorkspaceTabBarVisible() const;
    // The sidebar is collapsed: the split view holds no items, or its first one (the sidebar)
    // has been pushed shut.
    bool isSidebarCollapsed() const;
    double currentSidebarWidth() const;

    void setActivePaneContainer(WindowPane *pane);
    bool closeSelectedWorkspaceTab();

    // Initial panes, layout restore and new workspace tabs.
    static QUrl resolveInitialDirectory(const QString &path, const QUrl &fallback);
    static QUrl defaultInitialDirectory(InitialPaneTarget target);
    void applyInitialPaneSettings(ContentSplitViewController *content);
    void applyInitialPaneSettingsToCurrentTab();
    void applyPaneInitialConfig(InitialPaneMode mode, const QString &directoryPath, WindowPane *pane,
                                const QUrl &fallback);
    void performInitialLayoutRestore();
    void restoreLayoutFromWindowState();
    void reapplyPendingSidebarWidth();
    void openNewWorkspaceTab();
    std::optional<double> pendingSidebarWidthReapply() const { return m_pendingSidebarWidthReapply; }

    // Broadcasts and the drop-zone pane.
    void scheduleGlobalPaneReload();
    void performGlobalPaneReload();
    void assignDropZonePane(WindowPane *pane);

    // Sidebar callbacks.
    void openSidebarLocation(const QUrl &url);
    void openSidebarDropZone();
    void showEnclosingFolder(const QUrl &url) override;

    // SidebarViewControllerDelegate
    void openSidebarItem(const SidebarItem &item) override;
    void openWorkspaceItem(const SidebarItem &item) override;
    void performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action) override;

    // Workspace dialogs: the new names are trimmed of white space and line breaks, and a blank
    // name changes nothing.
    void showEmptyWorkspaceSetAlert(const QString &setName);
    void promptRenameWorkspace(const QString &workspaceID, const QString &currentName);
    void promptRenameWorkspaceSet(const QString &setID, const QString &currentName);
    void promptRenameWorkspaceInSet(const QString &setID, const QString &workspaceID, const QString &currentName);
    // The application's workspace manager on mode; nothing without the application.
    void showWorkspaceEditor(const WorkspaceEditorMode &mode);

    // Saved workspaces and sets. Opening first repairs stored folders and selections that are
    // gone; once the workspace is shown the repaired copy is stored back into the record it came
    // from (sourceSetID: the set holding the workspace), and the repairs are reported 0.35 s
    // later. A refused confirmation changes and stores nothing.
    static constexpr int reportDelayMs = 350;
    void openWorkspace(const WorkspaceSnapshot &snapshot, WorkspaceOpenTarget target, bool confirm,
                       const std::optional<QString> &sourceSetID = std::nullopt);
    void openWorkspaceSet(const WorkspaceSetSnapshot &set, WorkspaceOpenTarget target, bool confirm);
    bool confirmWorkspaceReplacement(const QString &message);
    void scheduleAfterWorkspaceOpen(std::function<void()> block);
    void showWorkspacePathReplacementReport(const QString &workspaceName,
                                            const QList<WorkspacePathReplacement> &replacements,
                                            const QList<WorkspaceSelectionAdjustment> &adjustments);
    void showWorkspaceSetPathReplacementReport(const QString &setName, const QStringList &sections);
    bool shouldSkipInitialLayoutRestore() const { return m_shouldSkipInitialLayoutRestore; }

    // WindowPaneOwner
    void paneContainerDidBecomeActive(WindowPane *pane) override;
    bool isActivePaneContainer(const WindowPane *pane) const override;
    void syncSidebarSelection() override;
    void paneContainerSelectionDidChange(WindowPane *pane) override;
    void paneContainerDidReadItemsAgain(WindowPane *pane) override;
    WindowPane *findPaneContainer(const QString &paneID) const override;
    WindowPane *resolveTargetPaneContainer(WindowPane *source, AdjacentPaneDirection direction,
                                           bool allowThreePaneActivation) override;
    void movePaneTab(const QString &tabID, WindowPane *source, WindowPane *destination, int index) override;

    // ContentTabsViewControllerDelegate
    void contentTabsDidShowContent(ContentSplitViewController *content) override;

signals:
    // The active pane read a folder it shows beside its own again (a column of the column view).
    void activePaneReadItemsAgain();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct PaneTabsUndoPayload
    {
        QList<WorkspacePaneTabSnapshot> tabs;
        std::optional<QString> activeTabID;
    };
    struct PaneTabCrossPaneUndoState
    {
        QString sourcePaneID;
        PaneTabsUndoPayload sourcePayload;
        QString destinationPaneID;
        PaneTabsUndoPayload destinationPayload;
    };

    void configureSplitViewItems();
    void registerNotificationObservers();
    void setSidebarDivider(double width);
    WindowPane *flaggedPaneOf(ContentSplitViewController *content) const;
    PaneTabCrossPaneUndoState captureMoveState(WindowPane *source, WindowPane *destination) const;
    void registerCrossPaneMoveUndo(const PaneTabCrossPaneUndoState &before, const PaneTabCrossPaneUndoState &after);
    static void applyCrossPaneUndoState(QPointer<MainSplitViewController> target,
                                        const PaneTabCrossPaneUndoState &stateToShow,
                                        const PaneTabCrossPaneUndoState &stateToOfferNext, const QString &actionName);
    void leaveDropZone(WindowPane *pane);
    // The window made for a workspace opened in a new window, registered and shown.
    MainWindowController *makeWorkspaceWindow(const std::optional<std::pair<double, double>> &size);
    bool isThisWindowKey() const;

    Scheduler &m_scheduler;
    SidebarViewController *m_sidebar = nullptr;
    ContentTabsViewController *m_tabs = nullptr;
    QSplitter *m_splitter = nullptr;
    QPointer<WindowPane> m_activePane;
    ActingPane *m_actingPane = nullptr;
    QPointer<WindowPane> m_dropZonePane;
    const bool m_preferEqualTwoPaneWidthsOnRestore;
    const std::optional<double> m_preferredSidebarWidthOnRestore;
    std::optional<double> m_pendingSidebarWidthReapply;
    bool m_shouldSkipInitialLayoutRestore;
    std::optional<Scheduler::TimerId> m_pendingGlobalPaneReload;
    // Standalone panes answered before any tab exists (one, kept for the controller's life).
    mutable QPointer<WindowPane> m_fallbackPane;
};
