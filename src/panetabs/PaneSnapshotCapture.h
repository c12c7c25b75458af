#pragma once

#include "model/WorkspacePaneSnapshot.h"

#include <QUrl>
#include <optional>

class PaneTabViewState;

// What a pane shows now, as a snapshot. forStorage marks a snapshot that is kept in a tab: only
// those get bookmark data, so the captures made on every selection change and restore check
// read nothing beyond what the pane already knows.
class PaneSnapshotCapture
{
public:
    static WorkspacePaneSnapshot capture(const PaneTabViewState &pane, bool forStorage);
    // What the pane shows while its view reports a selection the pane has not taken yet, to be
    // compared with a restore target: the first reported item stands where the pane's own record
    // of the selection would, as that record is still the one from before the report (a new
    // tab's columns that select nothing would otherwise count as the old tab's file).
    static WorkspacePaneSnapshot captureReported(const PaneTabViewState &pane, const std::optional<QUrl> &firstReported);
};
