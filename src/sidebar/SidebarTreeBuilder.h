#pragma once

#include "model/SystemSidebarItemID.h"
#include "model/WorkspaceSetSnapshot.h"
#include "platform/VolumeInfo.h"
#include "sidebar/SidebarItem.h"
#include "sidebar/SidebarSection.h"

#include <QList>
#include <functional>

class FavoritesManager;
class Settings;
class WorkspaceLibrary;

// Builds the sidebar's tree afresh on every call from the settings, the saved workspaces and
// sets, the favourites, the file system and the mounted volumes. It keeps nothing between calls.
// The partial rebuilds of the sidebar use the same rows. Main thread only.
class SidebarTreeBuilder
{
public:
    using VolumeSource = std::function<QList<VolumeInfo>()>;

    // Over the shared settings, library and favourites and the shared volume monitor.
    SidebarTreeBuilder();
    SidebarTreeBuilder(Settings &settings, WorkspaceLibrary &library, FavoritesManager &favorites,
                       VolumeSource volumes);

    // The headers in built-in order (Favorites, Workspaces when shown, Locations, Network), each
    // with its rows; the Network header is left empty for the server browser's rows.
    QList<SidebarItemPtr> buildSidebarItems() const;

    static SidebarItemPtr makeHeader(SidebarSection section);
    // The system favourites in the favourites order, hidden ones and missing folders left out,
    // then the user favourites.
    QList<SidebarItemPtr> favoriteRows() const;
    QList<SidebarItemPtr> systemFavoriteRows() const;
    // The system locations in the locations order, hidden ones left out.
    QList<SidebarItemPtr> systemLocationRows() const;
    // The saved workspaces, then the sets with their workspaces.
    QList<SidebarItemPtr> workspaceRows() const;
    static SidebarItemPtr makeWorkspaceSetItem(const WorkspaceSetSnapshot &set);
    // The rows of the mounted volumes: internal, then external, then network.
    QList<SidebarItemPtr> mountedVolumeItems() const;
    static QList<SidebarItemPtr> volumeItems(const QList<VolumeInfo> &volumes);
    // The row of one system item, or none when it has no row now.
    static SidebarItemPtr systemItemRow(SystemSidebarItemID id);

private:
    bool isHidden(SystemSidebarItemID id) const;

    Settings &m_settings;
    WorkspaceLibrary &m_library;
    FavoritesManager &m_favorites;
    VolumeSource m_volumes;
};
