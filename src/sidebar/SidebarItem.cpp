#include "sidebar/SidebarItem.h"

SidebarItem::SidebarItem(QString name, QUrl url, SidebarItemType type, QIcon icon, QList<SidebarItemPtr> children,
                         std::optional<SystemSidebarItemID> systemItemID, std::optional<QString> workspaceID,
                         std::optional<QString> workspaceSetID, std::optional<QString> workspaceParentSetID,
                         std::optional<WorkspaceSnapshot> workspaceSnapshot,
                         std::optional<WorkspaceSetSnapshot> workspaceSetSnapshot, std::optional<QString> trailingDetail)
    : name(std::move(name))
    , url(std::move(url))
    , type(type)
    , icon(std::move(icon))
    , children(std::move(children))
    , systemItemID(systemItemID)
    , workspaceID(std::move(workspaceID))
    , workspaceSetID(std::move(workspaceSetID))
    , workspaceParentSetID(std::move(workspaceParentSetID))
    , workspaceSnapshot(std::move(workspaceSnapshot))
    , workspaceSetSnapshot(std::move(workspaceSetSnapshot))
    , trailingDetail(std::move(trailingDetail))
{
}
