#pragma once

#include <QString>

// The notification names of the sidebar's own stores, posted on NotificationCenter::shared()
// with no object on the main thread.
namespace SidebarNotification {
// The favourites changed (FavoritesManager).
inline const QString favoritesDidChange = QStringLiteral("favoritesDidChange");
// A server was found, resolved or removed (NetworkBrowserManager).
inline const QString networkBrowserServersDidChange = QStringLiteral("NetworkBrowserServersDidChange");
} // namespace SidebarNotification
