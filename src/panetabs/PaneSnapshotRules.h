#pragma once

#include "panetabs/RuntimeColumnSnapshot.h"

#include "model/WorkspacePaneSnapshot.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

// The rules by which pane tabs read their snapshots: what a snapshot selects, when two show the
// same thing, what a tab is called and where a new tab starts. Paths compare byte for byte.
class PaneSnapshotRules
{
public:
    // The column chain as standardised paths; nothing when absent or empty.
    static std::optional<QStringList> normalizedColumnSelectionPaths(const WorkspacePaneSnapshot &snapshot);
    // The column chain as standardised URLs, keeping only entries that exist.
    static QList<QUrl> existingColumnSelectionURLs(const WorkspacePaneSnapshot &snapshot);
    // Whether the shown chain is a shorter leading part of the target's column chain.
    static bool isStrictColumnChainPrefix(const WorkspacePaneSnapshot &shown, const WorkspacePaneSnapshot &target);

    static bool isNonPackageDirectory(const QUrl &url);

    // The item the selection points at, when it exists: the bookmarked item (found again after a
    // rename), else the first stored path.
    static std::optional<QUrl> primarySelectionURL(const WorkspacePaneSnapshot &snapshot);
    // The selection key two snapshots are compared by. Without bookmark data it reads no disk.
    static std::optional<QString> primarySelectionPath(const WorkspacePaneSnapshot &snapshot);
    // The snapshot with its bookmark resolved once into the stored path, so comparing it again
    // and again reads no disk.
    static WorkspacePaneSnapshot withResolvedSelection(const WorkspacePaneSnapshot &snapshot);

    static bool snapshotsMatch(const WorkspacePaneSnapshot &a, const WorkspacePaneSnapshot &b);
    // The snapshot without what no longer exists: a selected path that is gone and the column
    // chain from its first gone entry on (what stays keeps its form); nothing when the folder it
    // shows (its active one) is gone, since it cannot be shown again at all.
    static std::optional<WorkspacePaneSnapshot> withoutGonePaths(const WorkspacePaneSnapshot &snapshot);

    static QString paneTabTitle(const WorkspacePaneSnapshot &snapshot);

    // Where a new tab opened from this one starts: the same state, except that a column view
    // keeps its chain of folders without a selected file.
    static WorkspacePaneSnapshot newPaneTabSeedSnapshot(const WorkspacePaneSnapshot &snapshot);
    // A new tab's column state from the state of the tab it came from: unchanged when its chain
    // ends at a folder; else the file at the chain's end is no longer selected and its folder is
    // the active one.
    static RuntimeColumnSnapshot newPaneTabRuntimeSeedSnapshot(const RuntimeColumnSnapshot &snapshot);
};
