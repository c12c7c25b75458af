#pragma once

#include "window/WorkspacePathValidator.h"

#include <QString>

// The text that tells which stored folders of an opened workspace were replaced and which
// selections and column folders were dropped or moved. Names and paths fill the formats in one
// pass, so a name holding "%2" stays as it is.
namespace WorkspacePathReport {

// The display form of a stored path: absolute, without a trailing separator.
QString displayPath(const QString &storedPath);
// Empty when there is nothing to say.
QString makePathReplacementReport(const QList<WorkspacePathReplacement> &replacements,
                                  const QList<WorkspaceSelectionAdjustment> &adjustments);
// The alert's informative text for one workspace, and for a set from its sections.
QString workspaceMessage(const QString &workspaceName, const QString &report);
QString workspaceSetMessage(const QString &setName, const QStringList &sections);

} // namespace WorkspacePathReport
