#pragma once

#include "model/InitialPaneMode.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What a top pane of a new window shows.
struct PaneInitialConfig
{
    InitialPaneMode mode = InitialPaneMode::list;
    QString directoryPath;

    bool operator==(const PaneInitialConfig &) const = default;

    QJsonObject toJson() const;
    // Nothing when a field is missing, of another type, or the mode names no case.
    static std::optional<PaneInitialConfig> fromJson(const QJsonValue &value);
};
