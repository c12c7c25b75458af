#include "model/NotificationFolderDestination.h"

QString rawValue(NotificationFolderDestination destination)
{
    return destination == NotificationFolderDestination::newWindow ? QStringLiteral("newWindow")
                                                                    : QStringLiteral("existing");
}

std::optional<NotificationFolderDestination> notificationFolderDestinationFromRawValue(const QString &raw)
{
    if (raw == QLatin1String("existing"))
        return NotificationFolderDestination::existing;
    if (raw == QLatin1String("newWindow"))
        return NotificationFolderDestination::newWindow;
    return std::nullopt;
}

NotificationFolderDestination notificationFolderDestinationFromStoredValue(const std::optional<QString> &stored)
{
    return stored && *stored == QLatin1String("newWindow") ? NotificationFolderDestination::newWindow
                                                           : NotificationFolderDestination::existing;
}
