#include "sidebar/SidebarTreeBuilder.h"

#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/SymbolIcon.h"
#include "platform/VolumeMonitor.h"
#include "platform/Volumes.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SystemSidebarItems.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

QIcon workspaceIcon()
{
    return SymbolIcon::named(QStringLiteral("square.on.square"));
}

QString loginName()
{
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QDir::home().dirName() : name;
}

SidebarItemPtr workspaceRow(const WorkspaceSnapshot &workspace, const std::optional<QString> &parentSetID)
{
    auto row = SidebarItem::make(workspace.name, QUrl(), SidebarItemType::workspace, workspaceIcon());
    row->workspaceID = workspace.id;
    row->workspaceParentSetID = parentSetID;
    row->workspaceSnapshot = workspace;
    return row;
}

} // namespace

SidebarTreeBuilder::SidebarTreeBuilder()
    : SidebarTreeBuilder(Settings::shared(), WorkspaceLibrary::shared(), FavoritesManager::shared(),
                         [] { return VolumeMonitor::shared().mountedVolumes(); })
{
}

SidebarTreeBuilder::SidebarTreeBuilder(Settings &settings, WorkspaceLibrary &library, FavoritesManager &favorites,
                                       VolumeSource volumes)
    : m_settings(settings)
    , m_library(library)
    , m_favorites(favorites)
    , m_volumes(std::move(volumes))
{
}

SidebarItemPtr SidebarTreeBuilder::makeHeader(SidebarSection section)
{
    return SidebarItem::make(SidebarSections::title(section), QUrl(), SidebarItemType::header);
}

QList<SidebarItemPtr> SidebarTreeBuilder::buildSidebarItems() const
{
    QList<SidebarItemPtr> headers;
    SidebarItemPtr favorites = makeHeader(SidebarSection::favorites);
    favorites->children = favoriteRows();
    headers.append(favorites);
    if (m_settings.showWorkspaceSidebarSection()) {
        SidebarItemPtr workspaces = makeHeader(SidebarSection::workspaces);
        workspaces->children = workspaceRows();
        headers.append(workspaces);
    }
    SidebarItemPtr locations = makeHeader(SidebarSection::locations);
    locations->children = systemLocationRows() + mountedVolumeItems();
    headers.append(locations);
    headers.append(makeHeader(SidebarSection::network));
    return headers;
}

bool SidebarTreeBuilder::isHidden(SystemSidebarItemID id) const
{
    return m_settings.hiddenSidebarItems().contains(rawValue(id));
}

SidebarItemPtr SidebarTreeBuilder::systemItemRow(SystemSidebarItemID id)
{
    const std::optional<QByteArray> path = SystemSidebarItems::folderPath(id);
    if (!path)
        return nullptr;
    QString name = SystemSidebarItems::localizedTitle(id);
    SidebarItemType type = SidebarItemType::folder;
    if (id == SystemSidebarItemID::computer) {
        name = Volumes::computerName();
        if (name.isEmpty())
            name = QStringLiteral("Mac");
        type = SidebarItemType::device;
    } else if (id == SystemSidebarItemID::home) {
        name = loginName();
    }
    auto row = SidebarItem::make(name, FilePath::toUrl(*path), type,
                                 SymbolIcon::named(SystemSidebarItems::symbolName(id)));
    row->systemItemID = id;
    return row;
}

QList<SidebarItemPtr> SidebarTreeBuilder::systemFavoriteRows() const
{
    QList<SidebarItemPtr> rows;
    for (SystemSidebarItemID id : m_settings.sidebarFavoriteOrder()) {
        if (isHidden(id) || !SystemSidebarItems::isFavoriteItem(id))
            continue;
        const std::optional<QByteArray> path = SystemSidebarItems::folderPath(id);
        if (!path || !exists(*path))
            continue;
        if (SidebarItemPtr row = systemItemRow(id))
            rows.append(row);
    }
    return rows;
}

QList<SidebarItemPtr> SidebarTreeBuilder::favoriteRows() const
{
    return systemFavoriteRows() + m_favorites.loadFavorites();
}

QList<SidebarItemPtr> SidebarTreeBuilder::systemLocationRows() const
{
    QList<SidebarItemPtr> rows;
    for (SystemSidebarItemID id : m_settings.sidebarLocationOrder()) {
        if (isHidden(id) || SystemSidebarItems::isFavoriteItem(id))
            continue;
        if (SidebarItemPtr row = systemItemRow(id))
            rows.append(row);
    }
    return rows;
}

QList<SidebarItemPtr> SidebarTreeBuilder::workspaceRows() const
{
    QList<SidebarItemPtr> rows;
    for (const WorkspaceSnapshot &workspace : m_library.workspaces())
        rows.append(workspaceRow(workspace, std::nullopt));
    for (const WorkspaceSetSnapshot &set : m_library.workspaceSets())
        rows.append(makeWorkspaceSetItem(set));
    return rows;
}

SidebarItemPtr SidebarTreeBuilder::makeWorkspaceSetItem(const WorkspaceSetSnapshot &set)
{
    auto row = SidebarItem::make(set.name, QUrl(), SidebarItemType::workspaceSet,
                                 SymbolIcon::named(QStringLiteral("square.stack.3d.up")));
    for (const WorkspaceSnapshot &workspace : set.tabs)
        row->children.append(workspaceRow(workspace, set.id));
    row->workspaceSetID = set.id;
    row->workspaceSetSnapshot = set;
    row->trailingDetail = L10n::format(L10n::countKey(QStringLiteral("sidebar.detail.tabsFormat"), set.tabs.size()),
                                       {QString::number(set.tabs.size())});
    return row;
}

QList<SidebarItemPtr> SidebarTreeBuilder::mountedVolumeItems() const
{
    return volumeItems(m_volumes ? m_volumes() : QList<VolumeInfo>());
}

QList<SidebarItemPtr> SidebarTreeBuilder::volumeItems(const QList<VolumeInfo> &volumes)
{
    QList<SidebarItemPtr> internal;
    QList<SidebarItemPtr> external;
    QList<SidebarItemPtr> network;
    for (const VolumeInfo &volume : volumes) {
        if (volume.isNetwork) {
            network.append(SidebarItem::make(volume.name, volume.url, SidebarItemType::networkVolume,
                                             SymbolIcon::named(QStringLiteral("server.rack"))));
        } else if (volume.isRemovable || volume.isEjectable) {
            external.append(SidebarItem::make(volume.name, volume.url, SidebarItemType::externalVolume,
                                              SymbolIcon::named(QStringLiteral("externaldrive"))));
        } else {
            internal.append(SidebarItem::make(volume.name, volume.url, SidebarItemType::internalVolume,
                                              SymbolIcon::named(QStringLiteral("internaldrive"))));
        }
    }
    return internal + external + network;
}
