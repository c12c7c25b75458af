#pragma once

#include "model/WorkspaceActivePane.h"

#include <QList>
#include <QString>
#include <optional>

// A pane position as the preferences name it. Not stored.
enum class InitialPaneTarget { left, right, bottom };

QString rawValue(InitialPaneTarget target);
std::optional<InitialPaneTarget> initialPaneTargetFromRawValue(const QString &text);
QList<InitialPaneTarget> allInitialPaneTargets();
// The localised title, in the interface language of this run.
QString title(InitialPaneTarget target);
// The workspace's pane at this position.
WorkspaceActivePane workspacePane(InitialPaneTarget target);
