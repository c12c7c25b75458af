#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a row of the workspace tree stands for.
enum class WorkspaceTreeNodeKind { workspace, workspaceSet, workspaceInSet };

// One row of the workspace tree: a saved workspace, a saved set (with its workspaces as
// children) or a workspace inside a set. id is the row identifier ("ws:", "set:", "setws:").
struct WorkspaceTreeNode
{
    QString id;
    QString name;
    WorkspaceTreeNodeKind kind = WorkspaceTreeNodeKind::workspace;
    std::optional<QString> detail; // only sets have one
    QList<WorkspaceTreeNode> children;

    // Field by field, the children included.
    bool operator==(const WorkspaceTreeNode &other) const;
};
