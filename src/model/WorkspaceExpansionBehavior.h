#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a click on a saved workspace in the sidebar does; stored as its integer.
enum class WorkspaceExpansionBehavior { none = 0, replaceCurrentTab = 1, newTab = 2 };

inline int rawValue(WorkspaceExpansionBehavior behavior)
{
    return int(behavior);
}

std::optional<WorkspaceExpansionBehavior> workspaceExpansionBehaviorFromRawValue(long long value);
QList<WorkspaceExpansionBehavior> allWorkspaceExpansionBehaviors();
QString title(WorkspaceExpansionBehavior behavior);
