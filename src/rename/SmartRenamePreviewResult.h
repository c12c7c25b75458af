#pragma once

#include "rename/SmartRenameConflict.h"
#include "rename/SmartRenameSourceItem.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// What smart rename would do with one item: its new name, the URL that name has in the item's
// folder, the new name marked up for display (rich text, the changed span marked) and whether
// the name changes at all. The sheet hands these to the pane only when none of them conflicts.
struct SmartRenamePreviewResult
{
    SmartRenameSourceItem source;
    QString targetName;
    QUrl targetURL;
    QString attributedTargetName;
    bool hasChanges = false;
    // Why the new name cannot be given; none when it can.
    std::optional<SmartRenameConflict> conflict;
};

using SmartRenamePreviewResults = QList<SmartRenamePreviewResult>;
