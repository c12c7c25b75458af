#pragma once

#include <QString>
#include <optional>

// Where the folder of a clicked operation notification opens: in a main window that is already
// open, or in a new window. Stored by its raw value under "notificationFolderDestination".
enum class NotificationFolderDestination { existing, newWindow };

QString rawValue(NotificationFolderDestination destination);
// The case whose raw value is raw (case-sensitive), or none.
std::optional<NotificationFolderDestination> notificationFolderDestinationFromRawValue(const QString &raw);
// How every reader takes a stored value: anything but "newWindow", missing included, is existing.
NotificationFolderDestination notificationFolderDestinationFromStoredValue(const std::optional<QString> &stored);
