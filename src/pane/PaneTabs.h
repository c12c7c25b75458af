#pragma once

#include "browser/FileItem.h"
#include "model/WorkspacePaneSnapshot.h"
#include "pane/PaneHeaderViewDelegate.h"
#include "pane/PathBarViewDelegate.h"
#include "panetabs/PaneTabViewState.h"

#include <QObject>
#include <memory>
#include <optional>

class Clock;
class ColumnViewController;
class PaneContainerViewController;
class PaneTabController;
class Scheduler;
class UndoManager;

// The pane-tab half of a pane: it owns the pane's PaneTabController and is the pane's state as
// the tabs see it, the delegate of the pane's header (tab clicks, closes, new tabs, the tab menu,
// the hierarchy menu, tab drops) and of its path bar. Main thread only.
class PaneTabs : public QObject, public PaneTabViewState, public PaneHeaderViewDelegate, public PathBarViewDelegate
{
    Q_OBJECT
public:
    PaneTabs(PaneContainerViewController &pane, Scheduler &scheduler, Clock *clock, UndoManager &undo);
    ~PaneTabs() override;

    PaneTabController &controller() { return *m_controller; }
    const PaneTabController &controller() const { return *m_controller; }

    // What the rest of the pane calls.
    void ensureInitialPaneTab();
    void refreshPaneTabHeader();
    void syncActivePaneTabSnapshot(bool updateTitle, bool refreshHeader);
    WorkspacePaneSnapshot captureCurrentPaneSnapshot(bool forStorage) const;
    // What the pane shows while its view reports a selection the pane has not taken yet; this, not
    // the pane's record from before the report, is compared with the restore targets.
    WorkspacePaneSnapshot captureReportedPaneSnapshot(const FileItemList &reported) const;
    void detectRestoreUserOverride(const WorkspacePaneSnapshot &snapshot);
    // The target a finished restore holds the view to while its stabilisation window is open.
    std::optional<WorkspacePaneSnapshot> currentPostRestoreStabilizationTarget() const;
    bool hasStoredPostRestoreStabilizationTarget() const;
    void clearPostRestoreStabilization();
    // Re-applies the target to the view; false when nothing was re-applied (the window closed,
    // or this is the re-apply's own report).
    bool applyPostRestoreStabilization();
    static bool snapshotsMatch(const WorkspacePaneSnapshot &a, const WorkspacePaneSnapshot &b);
    // A new tab from what the pane shows; false (the pane beeps) at the tab limit.
    bool newPaneTab();
    int paneTabRestoreSequence() const;
    std::optional<int> pendingPaneTabRestoreSequence() const;
    bool suppressColumnTableSelectionDidChangeCallbacksDuringPaneTabRestore() const;

    // The tab's context menu (close, close others, duplicate, new tab, moves to other panes).
    std::unique_ptr<QMenu> makePaneTabContextMenu(const QString &tabID);
    bool canTakeTabFromOtherPane() const;

    // PaneHeaderViewDelegate
    void paneHeaderDidSelectTab(const QString &tabID) override;
    void paneHeaderDidRequestCloseTab(const QString &tabID) override;
    void paneHeaderDidRequestNewTab() override;
    QMenu *paneHeaderMenuForTab(const QString &tabID) override;
    void paneHeaderDidChooseHierarchyURL(const QUrl &folder) override;
    bool paneHeaderCanAcceptPaneTab(const QString &sourcePaneID) override;
    void paneHeaderDidDropOwnTab(const QString &tabID, int index) override;
    bool paneHeaderDidDropPaneTab(const QString &sourcePaneID, const QString &tabID, int index) override;

    // PathBarViewDelegate
    void pathBarDidSelectURL(const QUrl &folder) override;
    QMenu *makePathBarFolderMenu(const QUrl &folder) override;

    // PaneTabViewState
    bool hasModel() const override;
    std::optional<QUrl> savedNormalURL() const override;
    std::optional<QUrl> initialURL() const override;
    std::optional<ViewMode> savedNormalViewMode() const override;
    bool isDropZoneMode() const override;
    int dropZoneViewMode() const override;
    QByteArray dropZoneFolderPath() const override;
    ViewMode viewMode() const override;
    QList<QUrl> selectedURLs() const override;
    std::optional<QUrl> firstSelectedURL() const override;
    QUrl activeDirectoryURL() const override;
    QUrl effectiveDirectoryURL() const override;
    bool isColumnViewShown() const override;
    std::optional<PaneColumnPlace> columnDeepestSelection() const override;
    PaneColumnPlace columnCurrentFolder() const override;
    QList<QUrl> columnSelectedURLChain() const override;
    QList<QUrl> columnEffectiveSelectionChain() const override;
    void columnRestorePath(const QUrl &folder) override;
    void columnRestoreSelectionChain(const QList<QUrl> &chain) override;
    void setColumnSelectionReportsSuppressed(bool suppressed) override;
    std::optional<RuntimeColumnSnapshot> captureColumnRuntimeSnapshot() const override;
    bool restoreColumnRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot) override;
    void readRestoredColumnsAgain() override;
    void keepRestoredColumnsThroughNavigation(bool keep) override;
    void suppressColumnItemsReloadUntil(const QDateTime &until) override;
    void changeViewMode(ViewMode mode) override;
    void navigate(const QUrl &folder) override;
    void enterDropZoneMode() override;
    void exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation) override;
    void switchDropZoneViewMode(int mode) override;
    void scheduleSelection(const QList<QUrl> &urls, int restoreSequence, std::function<void()> completion) override;
    void selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated) override;
    std::shared_ptr<void> suppressActivation() override;
    bool isActivePane() const override;
    bool hasHeader() const override;
    void showTabs(const QList<PaneTabDisplayItem> &items, const std::optional<QString> &selectedID) override;
    void beep() override;

private:
    enum class MoveTarget { left, right, down };

    ColumnViewController *shownColumnView() const;

    void activatePane();
    PaneContainerViewController *moveTargetPane(MoveTarget target, bool enableThreePaneMode) const;
    void moveTabToPane(const QString &tabID, MoveTarget target);

    PaneContainerViewController &m_pane;
    std::unique_ptr<PaneTabController> m_controller;
};
