#pragma once

#include <QString>
#include <optional>

// Which pane of a workspace is meant: the pane that had focus, or a pane position.
// Stored as its text.
enum class WorkspaceActivePane { left, right, bottom };

inline QString rawValue(WorkspaceActivePane pane)
{
    switch (pane) {
    case WorkspaceActivePane::left:
        return QStringLiteral("left");
    case WorkspaceActivePane::right:
        return QStringLiteral("right");
    case WorkspaceActivePane::bottom:
        return QStringLiteral("bottom");
    }
    return {};
}

inline std::optional<WorkspaceActivePane> workspaceActivePaneFromRawValue(const QString &text)
{
    if (text == QLatin1String("left"))
        return WorkspaceActivePane::left;
    if (text == QLatin1String("right"))
        return WorkspaceActivePane::right;
    if (text == QLatin1String("bottom"))
        return WorkspaceActivePane::bottom;
    return std::nullopt;
}
