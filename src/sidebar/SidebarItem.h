#pragma once

#include "model/SystemSidebarItemID.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "sidebar/SidebarItemType.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class SidebarItem;
using SidebarItemPtr = std::shared_ptr<SidebarItem>;

// One row of the sidebar outline: a section header with its rows below it, a location, a
// server, a saved workspace or a workspace set with its workspaces below it. Rows are compared
// by identity: two rows with the same fields are two different rows. They are shared, so an
// open context menu keeps the row it was built for alive after the sidebar rebuilt its tree.
// Main thread only.
class SidebarItem
{
public:
    SidebarItem(QString name, QUrl url, SidebarItemType type, QIcon icon, QList<SidebarItemPtr> children = {},
                std::optional<SystemSidebarItemID> systemItemID = {}, std::optional<QString> workspaceID = {},
                std::optional<QString> workspaceSetID = {}, std::optional<QString> workspaceParentSetID = {},
                std::optional<WorkspaceSnapshot> workspaceSnapshot = {},
                std::optional<WorkspaceSetSnapshot> workspaceSetSnapshot = {},
                std::optional<QString> trailingDetail = {});

    static SidebarItemPtr make(QString name, QUrl url, SidebarItemType type, QIcon icon = {})
    {
        return std::make_shared<SidebarItem>(std::move(name), std::move(url), type, std::move(icon));
    }

    // Fixed for the row's life. An invalid url means the row opens no location.
    const QString name;
    const QUrl url;
    const SidebarItemType type;
    const QIcon icon;

    QList<SidebarItemPtr> children;
    bool isExpanded = true;
    std::optional<SystemSidebarItemID> systemItemID;
    std::optional<QString> workspaceID;
    std::optional<QString> workspaceSetID;
    std::optional<QString> workspaceParentSetID;
    std::optional<WorkspaceSnapshot> workspaceSnapshot;
    std::optional<WorkspaceSetSnapshot> workspaceSetSnapshot;
    std::optional<QString> trailingDetail;

    bool hasURL() const { return url.isValid(); }
    bool isVolume() const
    {
        return type == SidebarItemType::internalVolume || type == SidebarItemType::externalVolume
            || type == SidebarItemType::networkVolume;
    }
};
