#pragma once

#include "model/StrictJson.h"
#include "model/WorkspacePaneSnapshot.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One tab of a pane's tab strip inside a saved workspace.
struct WorkspacePaneTabSnapshot
{
    QString id;
    QString title;
    WorkspacePaneSnapshot pane;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const WorkspacePaneTabSnapshot &) const = default;

    QJsonObject toJson(StrictJson::Writer &writer) const;
    static bool read(const QJsonValue &value, WorkspacePaneTabSnapshot &out);
};
