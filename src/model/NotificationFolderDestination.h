#pragma once

#include <QString>
#include <optional>

// Where the folder of a notification opens.
enum class NotificationFolderDestination { existing, newWindow };

inline QString rawValue(NotificationFolderDestination destination)
{
    return destination == NotificationFolderDestination::newWindow ? QStringLiteral("newWindow")
                                                                   : QStringLiteral("existing");
}

inline std::optional<NotificationFolderDestination> notificationFolderDestinationFromRawValue(const QString &text)
{
    if (text == QLatin1String("existing"))
        return NotificationFolderDestination::existing;
    if (text == QLatin1String("newWindow"))
        return NotificationFolderDestination::newWindow;
    return std::nullopt;
}
