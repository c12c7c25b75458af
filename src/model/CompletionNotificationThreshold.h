#pragma once

#include <optional>

// The minimum duration of a succeeded operation before a completion notification is posted.
// The raw value is the number of seconds and is what the settings store keeps.
enum class CompletionNotificationThreshold {
    all = 0,
    fiveSeconds = 5,
    tenSeconds = 10,
    thirtySeconds = 30,
    oneMinute = 60,
};

inline int rawValue(CompletionNotificationThreshold threshold)
{
    return int(threshold);
}

// Nothing for a number of seconds that is not one of the cases.
inline std::optional<CompletionNotificationThreshold> completionNotificationThresholdFromRawValue(long long seconds)
{
    switch (seconds) {
    case 0:
    case 5:
    case 10:
    case 30:
    case 60:
        return CompletionNotificationThreshold(seconds);
    default:
        return std::nullopt;
    }
}
