#pragma once

#include "commands/ActionSourceType.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// One runnable extension action, as its menu entry offers it. Identified by id, which is unique
// across all providers ("automator:" and the workflow's absolute path for workflows). A plain
// value, never stored by the application.
struct ActionDefinition
{
    QString id;
    QString displayName; // shown in the menu and in the failure alert; the sort key of the list
    ActionSourceType sourceType = ActionSourceType::automator;
    // The file or folder that implements it; none: the action cannot run.
    std::optional<QUrl> sourceURL;

    bool operator==(const ActionDefinition &) const = default;

    // A keyed record: "id", "displayName", "sourceType" (its raw text) and, when present,
    // "sourceURL" (the URL's text).
    QJsonObject toJson() const;
    // Nothing when a required key is missing, a value has another type, the source type is not
    // one of the raw texts or the URL is not valid.
    static std::optional<ActionDefinition> fromJson(const QJsonObject &object);
};
