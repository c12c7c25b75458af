#pragma once

#include "pane/PaneContainerViewControllerDelegate.h"
#include "window/PaneCommands.h"
#include "window/WindowPane.h"

#include <QPointer>

class PaneContainerViewController;

// A pane of the window: the pane container, seen through what the window needs of it. It is the
// container's owner and passes the container's calls on to the window with itself in place of
// the container, and offers the container's item commands to the main menu. The pane's tabs
// are the container's.
class PaneContainerWindowPane : public WindowPane, public PaneCommands, private PaneContainerViewControllerDelegate
{
    Q_OBJECT
public:
    explicit PaneContainerWindowPane(const QUrl &initialURL, QWidget *parent = nullptr);
    ~PaneContainerWindowPane() override;

    PaneContainerViewController *container() const { return m_container; }
    // The window pane that holds container, if any.
    static PaneContainerWindowPane *holding(const PaneContainerViewController *container);

    BrowserViewModel *viewModel() const override;
    PaneCommands *commands() override { return this; }
    void setOwner(WindowPaneOwner *owner, QObject *guard) override;

    // PaneCommands
    bool canPerformEditCommand(const QString &action) const override;
    void performEditCommand(const QString &action) override;
    void showSelectionInFinder() override;
    void deleteSelectedItems() override;
    void showInfo() override;
    void showSummaryInfo() override;
    void openSmartRenameForSelection() override;
    void createNewFolder() override;
    void makeAlias() override;
    void newPaneTab() override;

    bool isActivePane() const override;
    void setActivePane(bool active) override;
    void cancelInlineRename() override;
    void discardInlineTagEditing() override;
    void focusFileView() override;
    void windowDidBecomeKey() override;
    bool holdsKeysInFileView() const override;
    bool fileViewContains(const QWidget *widget) const override;
    QList<KeyboardFocusChain::Stop> keyboardStops() override;

    bool isDropZoneMode() const override;
    void enterDropZoneMode() override;
    void exitDropZoneMode() override;
    void leaveDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation) override;
    void reloadContents() override;
    void scheduleSelection(const QList<QUrl> &urls) override;

    IconViewController *iconViewController() const override;
    void goForward() override;
    bool isShowingTrash() const override;
    void createNewFolderAndRename() override;
    void showItemActionMenu(QWidget *anchor) override;
    void showNewFileMenu(QWidget *anchor) override;
    void openSmartRename(QWidget *sender) override;
    void duplicateSelectedItem() override;
    void makeAliasForSelection() override;
    void updateSearchQuery(const QString &query) override;
    void exitSearchMode() override;

    QString paneDragSourceID() const override;
    QList<WorkspacePaneTabSnapshot> paneTabs() const override;
    std::optional<QString> activePaneTabID() const override;
    void syncActivePaneTabSnapshot() override;
    std::optional<WorkspacePaneTabSnapshot> removePaneTabForMove(const QString &tabID) override;
    bool insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index) override;
    void replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs, const std::optional<QString> &activeTabID) override;
    void restorePaneTabs(const std::optional<QList<WorkspacePaneTabSnapshot>> &tabs,
                         const std::optional<QString> &activeTabID, const WorkspacePaneSnapshot &pane) override;
    void clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID) override;

    static constexpr int maximumPaneTabs = 5;

private:
    // PaneContainerViewControllerDelegate
    void paneContainerDidBecomeActive(PaneContainerViewController *pane) override;
    bool isActivePaneContainer(const PaneContainerViewController *pane) const override;
    void syncSidebarSelection() override;
    void paneContainerSelectionDidChange(PaneContainerViewController *pane) override;
    void paneContainerDidReadItemsAgain(PaneContainerViewController *pane) override;
    PaneContainerViewController *findPaneContainer(const QString &dragSourceID) const override;
    PaneContainerViewController *resolveTargetPaneContainer(PaneContainerViewController *source,
                                                            AdjacentPaneDirection direction,
                                                            bool enableThreePaneModeIfNeeded) override;
    void movePaneTab(const QString &tabID, PaneContainerViewController *source, PaneContainerViewController *destination,
                     int insertionIndex) override;
    std::optional<PanePosition> panePosition(const PaneContainerViewController *pane) const override;

    WindowPaneOwner *owner() const { return m_ownerGuard ? m_owner : nullptr; }
    static PaneContainerViewController *containerOf(WindowPane *pane);

    PaneContainerViewController *m_container;
    WindowPaneOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerGuard;
};
