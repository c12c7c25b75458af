#pragma once

#include "model/WorkspacePaneSnapshot.h"

#include <optional>

// The pane-tab half of a pane, as far as the rest of the pane calls it. Until pane tabs exist a
// pane has no tabs to keep, restore or stabilise, so every call here leaves things as they are.
class PaneTabs
{
public:
    // The pane starts with one tab, and the header shows the tabs.
    void ensureInitialPaneTab() {}
    void refreshPaneTabHeader() {}
    // The shown tab takes the pane's current folder, view and selection.
    void syncActivePaneTabSnapshot(bool updateTitle, bool refreshHeader)
    {
        Q_UNUSED(updateTitle);
        Q_UNUSED(refreshHeader);
    }
    WorkspacePaneSnapshot captureCurrentPaneSnapshot(bool forStorage) const
    {
        Q_UNUSED(forStorage);
        return {};
    }
    // A selection change during a restore is the user's own.
    void detectRestoreUserOverride(const WorkspacePaneSnapshot &snapshot) { Q_UNUSED(snapshot); }
    // The target a finished restore holds the view to while its stabilisation window is open.
    std::optional<WorkspacePaneSnapshot> currentPostRestoreStabilizationTarget() const { return std::nullopt; }
    bool hasStoredPostRestoreStabilizationTarget() const { return false; }
    void clearPostRestoreStabilization() {}
    void applyPostRestoreStabilization() {}
    static bool snapshotsMatch(const WorkspacePaneSnapshot &a, const WorkspacePaneSnapshot &b) { return a == b; }
    // A new tab from the current folder; false (the pane beeps) at the tab limit.
    bool newPaneTab() { return true; }

    int paneTabRestoreSequence() const { return 0; }
    std::optional<int> pendingPaneTabRestoreSequence() const { return std::nullopt; }
    bool suppressColumnTableSelectionDidChangeCallbacksDuringPaneTabRestore() const { return false; }
};
