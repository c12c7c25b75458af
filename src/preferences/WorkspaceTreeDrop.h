#pragma once

#include "preferences/WorkspaceTreeNode.h"

#include <QString>
#include <optional>
#include <utility>

// What a drop of a dragged row into the workspace tree does, worked out from the dragged row's
// identifier (the payload), the row it lands under and the child index the view proposes. The
// target is parent (nullptr: the top level) with index -1 for a drop on parent itself, or 0 or
// more for a drop between its children.
//
// Indexes of moveWorkspace and moveWorkspaceSet count positions in the saved workspace list or
// the set list (not rows): from is where the entry is, to the insertion position counted before
// it is taken out. A drop that would leave the order as it is fails.
struct WorkspaceTreeDrop
{
    enum class Kind { moveWorkspace, moveWorkspaceSet, moveWorkspaceToSet, extractWorkspaceFromSet, moveWorkspaceBetweenSets };

    Kind kind = Kind::moveWorkspace;
    qint64 from = 0;               // moveWorkspace, moveWorkspaceSet
    qint64 to = 0;                 // moveWorkspace, moveWorkspaceSet
    QString workspaceID;           // the three moves of one workspace
    QString setID;                 // the set it goes into (ToSet) or comes from (extract, between)
    QString destinationSetID;      // between
    std::optional<qint64> position; // none: the end of the target list

    bool operator==(const WorkspaceTreeDrop &) const = default;

    static constexpr auto mimeType = "com.vellumarch.pref.workspace-tree-row";

    // Whether the view may offer the drop at all; a move without effect is still offered here
    // and fails in resolve().
    static bool validate(const QString &payload, const WorkspaceTreeNode *parent, int index);
    // The move to make, or nothing when the drop fails.
    static std::optional<WorkspaceTreeDrop> resolve(const QString &payload, const QList<WorkspaceTreeNode> &roots,
                                                    const WorkspaceTreeNode *parent, int index);
    // The set id and workspace id of a "setws:" identifier: the rest split at its first "|",
    // both parts non-empty.
    static std::optional<std::pair<QString, QString>> parseSetWorkspaceID(const QString &identifier);
};
