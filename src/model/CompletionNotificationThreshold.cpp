#include "model/CompletionNotificationThreshold.h"

const QList<CompletionNotificationThreshold> &allCompletionNotificationThresholds()
{
    static const QList<CompletionNotificationThreshold> all = {
        CompletionNotificationThreshold::all,           CompletionNotificationThreshold::fiveSeconds,
        CompletionNotificationThreshold::tenSeconds,    CompletionNotificationThreshold::thirtySeconds,
        CompletionNotificationThreshold::oneMinute,
    };
    return all;
}

std::optional<CompletionNotificationThreshold> completionNotificationThresholdFromRawValue(qint64 raw)
{
    for (CompletionNotificationThreshold threshold : allCompletionNotificationThresholds())
        if (rawValue(threshold) == raw)
            return threshold;
    return std::nullopt;
}
