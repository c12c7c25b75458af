#pragma once

#include <QList>
#include <QString>
#include <optional>

// The system items of the sidebar. The settings store keeps their texts in its order and
// visibility lists, so the texts are stored values and never change.
enum class SystemSidebarItemID {
    desktop,
    documents,
    downloads,
    pictures,
    music,
    movies,
    computer,
    home,
    applications,
    iCloudDrive,
    trash,
};

QString rawValue(SystemSidebarItemID id);
// Nothing for a text that names no item.
std::optional<SystemSidebarItemID> systemSidebarItemIDFromRawValue(const QString &text);
// Every item, in declaration order.
QList<SystemSidebarItemID> allSystemSidebarItemIDs();
