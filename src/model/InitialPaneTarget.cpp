#include "model/InitialPaneTarget.h"

#include "platform/L10n.h"

QString rawValue(InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return QStringLiteral("left");
    case InitialPaneTarget::right:
        return QStringLiteral("right");
    case InitialPaneTarget::bottom:
        return QStringLiteral("bottom");
    }
    return {};
}

std::optional<InitialPaneTarget> initialPaneTargetFromRawValue(const QString &text)
{
    for (InitialPaneTarget target : allInitialPaneTargets()) {
        if (rawValue(target) == text)
            return target;
    }
    return std::nullopt;
}

QList<InitialPaneTarget> allInitialPaneTargets()
{
    return {InitialPaneTarget::left, InitialPaneTarget::right, InitialPaneTarget::bottom};
}

QString title(InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return L10n::text(QStringLiteral("pane.left"));
    case InitialPaneTarget::right:
        return L10n::text(QStringLiteral("pane.right"));
    case InitialPaneTarget::bottom:
        return L10n::text(QStringLiteral("pane.bottom"));
    }
    return {};
}

WorkspaceActivePane workspacePane(InitialPaneTarget target)
{
    switch (target) {
    case InitialPaneTarget::left:
        return WorkspaceActivePane::left;
    case InitialPaneTarget::right:
        return WorkspaceActivePane::right;
    case InitialPaneTarget::bottom:
        return WorkspaceActivePane::bottom;
    }
    return WorkspaceActivePane::left;
}
