#pragma once

#include "model/WorkspaceEditorMode.h"

#include <QString>
#include <optional>

// The selected row of the workspace tree, read back from its row identifier: "ws:" + workspace
// id, "set:" + set id, or "setws:" + set id + "|" + workspace id.
struct WorkspaceTreeSelection
{
    enum class Kind { workspace, workspaceSet, workspaceInSet };

    Kind kind = Kind::workspace;
    QString id;          // workspace and workspaceSet
    QString setID;       // workspaceInSet
    QString workspaceID; // workspaceInSet

    static WorkspaceTreeSelection workspace(const QString &id) { return {Kind::workspace, id, {}, {}}; }
    static WorkspaceTreeSelection workspaceSet(const QString &id) { return {Kind::workspaceSet, id, {}, {}}; }
    static WorkspaceTreeSelection workspaceInSet(const QString &setID, const QString &workspaceID)
    {
        return {Kind::workspaceInSet, {}, setID, workspaceID};
    }

    // Nothing for no identifier, an unknown prefix, or a "setws:" identifier that does not
    // hold exactly two non-empty parts around its first separating "|". The prefixes keep case;
    // the rest may be empty ("ws:" alone names the workspace with the empty id).
    static std::optional<WorkspaceTreeSelection> parse(const std::optional<QString> &identifier);

    // The row identifier of this selection.
    QString identifier() const;

    // What the workspace manager opens on for a selection; no selection opens the library.
    static WorkspaceEditorMode editorMode(const std::optional<WorkspaceTreeSelection> &selection);

    bool operator==(const WorkspaceTreeSelection &) const = default;
};
