#pragma once

#include <QString>

// What the workspace manager window opens on: one saved workspace, one set, one workspace of a
// set, or the whole library.
struct WorkspaceEditorMode
{
    enum class Kind { workspace, workspaceSet, workspaceInSet, library };

    Kind kind = Kind::library;
    QString setID;       // workspaceSet, workspaceInSet
    QString workspaceID; // workspace, workspaceInSet

    static WorkspaceEditorMode workspace(const QString &id) { return {Kind::workspace, {}, id}; }
    static WorkspaceEditorMode workspaceSet(const QString &id) { return {Kind::workspaceSet, id, {}}; }
    static WorkspaceEditorMode workspaceInSet(const QString &setID, const QString &workspaceID)
    {
        return {Kind::workspaceInSet, setID, workspaceID};
    }
    static WorkspaceEditorMode library() { return {}; }

    bool operator==(const WorkspaceEditorMode &) const = default;
};
