#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// The outcome of one run of an extension action. terminationStatus 0 is success; -1 means the
// run never reached a tool (no runner, no workflow, a refused input, a tool that did not start),
// and standardError then holds the reason. The texts are the tool's streams as UTF-8 (empty when
// they are not valid UTF-8). Results live only in memory.
struct ActionRunResult
{
    QString actionID;
    QDateTime startedAt;
    QDateTime finishedAt;
    qint32 terminationStatus = -1;
    QString standardOutput;
    QString standardError;

    bool operator==(const ActionRunResult &) const = default;

    // A keyed record of the six fields under their names; dates as seconds since 2001-01-01 UTC.
    // Nothing when a date cannot be written.
    std::optional<QJsonObject> toJson() const;
    // Every key is required; the status must be a whole number in the 32-bit range.
    static std::optional<ActionRunResult> fromJson(const QJsonObject &object);
};
