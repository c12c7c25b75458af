#pragma once

#include "model/WorkspacePaneTabSnapshot.h"
#include "panetabs/PaneTabDisplayItem.h"
#include "panetabs/RuntimeColumnSnapshot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <map>
#include <optional>

class Clock;
class PaneTabRestoreMachine;
class PaneTabViewState;
class Scheduler;
class UndoManager;
class UserInputMonitor;

struct PaneTabServices
{
    Scheduler *scheduler = nullptr;   // default: the system scheduler
    Clock *clock = nullptr;           // restore deadlines; default: the steady clock
    Clock *dateClock = nullptr;       // tab dates; default: the wall clock
    UndoManager *undoManager = nullptr; // default: the file operations' undo manager
    UserInputMonitor *input = nullptr;  // default: the shared monitor
};

// The tabs of one pane: up to five, each remembering a folder, view, selection and column
// chain. Keeps the shown tab in step with the pane, runs the tab commands (each undoable as a
// swap of whole tab states on the shared undo history), shows a tab by applying its snapshot to
// the pane and hands the wait for the views to the restore machine. Main thread only.
class PaneTabController : public QObject
{
    Q_OBJECT
public:
    static constexpr int paneTabLimit = 5;

    explicit PaneTabController(PaneTabViewState &pane, PaneTabServices services = PaneTabServices(), QObject *parent = nullptr);
    ~PaneTabController() override;

    const QList<WorkspacePaneTabSnapshot> &paneTabs() const { return m_tabs; }
    const std::optional<QString> &activePaneTabID() const { return m_activeID; }
    std::optional<int> activePaneTabIndex() const;
    PaneTabRestoreMachine &restoreMachine() { return *m_restore; }
    bool isApplyingPaneTabSwitch() const { return m_applyingSwitch; }
    bool isRestoringPaneTabSelection() const { return m_restoringSelection; }

    // The tab model.
    void ensureInitialPaneTab();
    WorkspacePaneSnapshot captureCurrentPaneSnapshot(bool forStorage) const;
    void syncActivePaneTabSnapshot(bool updateTitle, bool refreshHeader);
    void refreshPaneTabHeader();
    QList<PaneTabDisplayItem> displayItems() const;
    void clearDropZoneModeInOtherTabs(const std::optional<QString> &keepingTabID);

    // Commands; a refused command beeps and changes nothing.
    void newPaneTab();
    void insertPaneTab(const WorkspacePaneSnapshot &snapshot, const QString &actionName);
    void closePaneTab();
    void closePaneTabWithID(const QString &tabID);
    void closeOtherPaneTabs(const QString &tabID);
    void duplicatePaneTab(const QString &tabID);
    void reorderDroppedPaneTab(const QString &tabID, int dropIndex);
    void openFolderInNewPaneTab(const QUrl &folder);
    void revealInAdjacentPaneNewTab(const QList<QUrl> &urls);

    // Moving a tab between panes (the window's split view runs the whole move and its undo): the
    // source gives it up, the destination takes it. A refused insert beeps and answers false, so
    // the caller can put the tab back.
    bool canTakeMovedPaneTab() const;
    std::optional<WorkspacePaneTabSnapshot> removePaneTabForMove(const QString &tabID);
    bool insertMovedPaneTab(WorkspacePaneTabSnapshot tab, int index);

    // Switching and restoring.
    void selectPaneTab(const QString &tabID);
    void applyPaneTabSnapshot(const WorkspacePaneSnapshot &snapshot);
    void applyPaneTabsState(const QList<WorkspacePaneTabSnapshot> &tabs, const std::optional<QString> &activeID);
    // Shows the stored active tab when the list has it, else the first.
    void restorePaneTabs(const std::optional<QList<WorkspacePaneTabSnapshot>> &tabs,
                         const std::optional<QString> &activeID, const WorkspacePaneSnapshot &fallback);

    // Called by the pane's file-view selection callback before anything else about restores.
    void detectRestoreUserOverride(const WorkspacePaneSnapshot &current);

    // The column state each tab keeps in memory, so that showing a column-view tab again rebuilds
    // its columns without listing their folders. Only the shown tab's entry is refreshed.
    void saveRuntimeColumnSnapshot(const WorkspacePaneSnapshot &snapshot, bool skipCapture);
    // The active tab's entry, when the snapshot is in column view and the entry's root is the
    // snapshot's folder.
    std::optional<RuntimeColumnSnapshot> runtimeColumnSnapshotForTab(const WorkspacePaneSnapshot &snapshot) const;
    std::optional<RuntimeColumnSnapshot> runtimeColumnSnapshotForSeeding(const std::optional<QString> &tabID) const;
    const std::map<QString, RuntimeColumnSnapshot> &paneTabColumnRuntimeSnapshots() const { return m_columnRuntimeSnapshots; }

private:
    struct State
    {
        QList<WorkspacePaneTabSnapshot> tabs;
        std::optional<QString> activeID;
    };

    State state() const { return {m_tabs, m_activeID}; }
    WorkspacePaneTabSnapshot makeTab(const WorkspacePaneSnapshot &snapshot) const;
    int indexOf(const QString &tabID) const;
    bool hasTab(const QString &tabID) const { return indexOf(tabID) >= 0; }
    QString uniqueID(const QString &wanted) const;
    void showTabAt(int index);
    void registerUndo(const State &before, const QString &actionName);
    void undoPaneTabsChange(const State &restore, const State &opposite, const QString &actionName);
    bool isDropZoneTab(const WorkspacePaneSnapshot &snapshot) const;
    void startSelectionRestore(const WorkspacePaneSnapshot &snapshot, int sequence, bool columnSwitch);
    WorkspacePaneSnapshot normalModeSnapshot() const;

    PaneTabViewState &m_pane;
    Scheduler &m_scheduler;
    Clock &m_clock;
    Clock &m_dateClock;
    UndoManager &m_undo;
    PaneTabRestoreMachine *m_restore = nullptr;

    QList<WorkspacePaneTabSnapshot> m_tabs;
    std::optional<QString> m_activeID;
    std::map<QString, RuntimeColumnSnapshot> m_columnRuntimeSnapshots;
    bool m_applyingSwitch = false;
    bool m_restoringSelection = false;
};
