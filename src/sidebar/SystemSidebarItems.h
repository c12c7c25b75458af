#pragma once

#include "model/SystemSidebarItemID.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the sidebar shows for each of its system items: symbol, title and the folder it opens.
// Standard folders come from the XDG user directories (Movies is the Videos folder); the
// computer level is the folder where removable volumes are mounted; Applications is the
// folder of the desktop entries; the Trash is the home Trash's files folder. The cloud drive
// has no folder here, so its row never appears.
class SystemSidebarItems
{
public:
    static QString symbolName(SystemSidebarItemID id);
    // The localised title; the cloud drive keeps its own name in every language.
    static QString localizedTitle(SystemSidebarItemID id);
    static QString titleKey(SystemSidebarItemID id);
    // The six standard folders of the Favorites section.
    static bool isFavoriteItem(SystemSidebarItemID id);
    // The folder the row opens, in bytes; none for an item without a folder here.
    static std::optional<QByteArray> folderPath(SystemSidebarItemID id);
};
