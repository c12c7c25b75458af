#pragma once

#include <QList>
#include <optional>

// The least time in seconds a successful operation must have run before its completion is
// announced by a system notification. The raw value is the number of seconds.
enum class CompletionNotificationThreshold {
    all = 0,
    fiveSeconds = 5,
    tenSeconds = 10,
    thirtySeconds = 30,
    oneMinute = 60,
};

// Every case, in declaration order.
const QList<CompletionNotificationThreshold> &allCompletionNotificationThresholds();
inline int rawValue(CompletionNotificationThreshold threshold) { return int(threshold); }
// The case whose raw value is raw, or none.
std::optional<CompletionNotificationThreshold> completionNotificationThresholdFromRawValue(qint64 raw);
