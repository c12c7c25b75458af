#pragma once

#include "model/WorkspacePaneSnapshot.h"

class PaneTabViewState;

// What a pane shows now, as a snapshot. forStorage marks a snapshot that is kept in a tab: only
// those get bookmark data, so the captures made on every selection change and restore check
// read nothing beyond what the pane already knows.
class PaneSnapshotCapture
{
public:
    static WorkspacePaneSnapshot capture(const PaneTabViewState &pane, bool forStorage);
};
