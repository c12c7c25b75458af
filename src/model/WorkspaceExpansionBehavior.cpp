#include "model/WorkspaceExpansionBehavior.h"

#include "platform/L10n.h"

std::optional<WorkspaceExpansionBehavior> workspaceExpansionBehaviorFromRawValue(long long value)
{
    if (value < 0 || value > 2)
        return std::nullopt;
    return WorkspaceExpansionBehavior(value);
}

QList<WorkspaceExpansionBehavior> allWorkspaceExpansionBehaviors()
{
    return {WorkspaceExpansionBehavior::none, WorkspaceExpansionBehavior::replaceCurrentTab,
            WorkspaceExpansionBehavior::newTab};
}

QString title(WorkspaceExpansionBehavior behavior)
{
    switch (behavior) {
    case WorkspaceExpansionBehavior::none:
        return L10n::text(QStringLiteral("workspaceExpansion.none"));
    case WorkspaceExpansionBehavior::replaceCurrentTab:
        return L10n::text(QStringLiteral("workspaceExpansion.replaceCurrentTab"));
    case WorkspaceExpansionBehavior::newTab:
        return L10n::text(QStringLiteral("workspaceExpansion.newTab"));
    }
    return {};
}
