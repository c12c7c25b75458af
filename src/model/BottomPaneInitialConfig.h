#pragma once

#include "model/InitialPaneMode.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the bottom pane of a new window shows, and whether the window starts with it.
struct BottomPaneInitialConfig
{
    bool isVisible = false;
    InitialPaneMode mode = InitialPaneMode::column;
    QString directoryPath;

    bool operator==(const BottomPaneInitialConfig &) const = default;

    QJsonObject toJson() const;
    static std::optional<BottomPaneInitialConfig> fromJson(const QJsonValue &value);
};
