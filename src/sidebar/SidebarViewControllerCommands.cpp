#include "sidebar/SidebarViewController.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarServices.h"

#include <QMenu>
#include <QPointer>
#include <dirent.h>

namespace {

// The entries of a folder, hidden ones included; none when it cannot be listed.
std::optional<QList<QByteArray>> listFolder(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

bool hasVisibleEntry(const QList<QByteArray> &names)
{
    return std::any_of(names.begin(), names.end(), [](const QByteArray &name) { return !name.startsWith('.'); });
}

} // namespace

// The context menu.

std::unique_ptr<QMenu> SidebarViewController::makeContextMenu(const SidebarItemPtr &item)
{
    if (!item)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    QPointer<SidebarViewController> self(this);
    const auto add = [&](const QString &title, std::function<void(SidebarViewController &)> command, bool enabled = true) {
        QAction *action = menu->addAction(title);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, menu.get(), [self, command] {
            if (self)
                command(*self);
        });
    };
    const auto workspaceAction = [item](SidebarWorkspaceAction action) {
        return [item, action](SidebarViewController &sidebar) { sidebar.performWorkspaceItemAction(*item, action); };
    };

    if (item->type == SidebarItemType::workspaceSet) {
        const bool hasTabs = workspaceSetHasTabs(*item);
        add(L10n::text(QStringLiteral("sidebar.menu.expandSet")), workspaceAction(SidebarWorkspaceAction::expandSet), hasTabs);
        add(L10n::text(QStringLiteral("sidebar.menu.mergeIntoCurrentTabs")), workspaceAction(SidebarWorkspaceAction::mergeSet),
            hasTabs);
        add(L10n::text(QStringLiteral("sidebar.menu.openInNewWindow")),
            workspaceAction(SidebarWorkspaceAction::openInNewWindow), hasTabs);
        menu->addSeparator();
        add(L10n::text(QStringLiteral("common.editEllipsis")), workspaceAction(SidebarWorkspaceAction::edit));
        add(L10n::text(QStringLiteral("sidebar.menu.renameSet")), workspaceAction(SidebarWorkspaceAction::rename));
        add(L10n::text(QStringLiteral("sidebar.menu.deleteSet")), workspaceAction(SidebarWorkspaceAction::remove));
        return menu;
    }
    if (item->type == SidebarItemType::workspace) {
        add(L10n::text(QStringLiteral("common.open")), workspaceAction(SidebarWorkspaceAction::open));
        add(L10n::text(QStringLiteral("sidebar.menu.openInNewTab")), workspaceAction(SidebarWorkspaceAction::openInNewTab));
        add(L10n::text(QStringLiteral("sidebar.menu.openInNewWindow")),
            workspaceAction(SidebarWorkspaceAction::openInNewWindow));
        menu->addSeparator();
        add(L10n::text(QStringLiteral("common.editEllipsis")), workspaceAction(SidebarWorkspaceAction::edit));
        add(L10n::text(QStringLiteral("menu.rename")), workspaceAction(SidebarWorkspaceAction::rename));
        add(L10n::text(item->workspaceParentSetID ? QStringLiteral("sidebar.menu.removeFromSet") : QStringLiteral("common.delete")),
            workspaceAction(SidebarWorkspaceAction::remove));
        return menu;
    }

    bool first = true;
    const auto group = [&] {
        if (!first)
            menu->addSeparator();
        first = false;
    };
    if (item->hasURL()) {
        group();
        add(L10n::text(QStringLiteral("sidebar.menu.showEnclosingFolder")),
            [item](SidebarViewController &sidebar) { sidebar.showEnclosingFolder(*item); });
    }
    if (item->systemItemID == SystemSidebarItemID::trash && item->hasURL()) {
        group();
        const std::optional<QList<QByteArray>> entries = listFolder(FilePath::fromUrl(item->url));
        const QUrl trash = item->url;
        add(L10n::text(QStringLiteral("menu.emptyTrashEllipsis")),
            [trash](SidebarViewController &sidebar) { sidebar.emptyTrash(trash); }, entries && hasVisibleEntry(*entries));
    }
    const bool inFavorites = isItemInSection(item.get(), SidebarSection::favorites);
    if (!item->systemItemID && inFavorites) {
        group();
        add(L10n::text(QStringLiteral("sidebar.menu.removeFromSidebarFavorites")),
            [item](SidebarViewController &sidebar) { sidebar.removeFavorite(*item); });
    } else if (item->systemItemID && (inFavorites || isItemInSection(item.get(), SidebarSection::locations))) {
        group();
        add(L10n::text(QStringLiteral("sidebar.menu.removeFromSidebar")),
            [item](SidebarViewController &sidebar) { sidebar.hideSystemItem(*item); });
    }
    if (item->isVolume()) {
        group();
        const QUrl url = item->url;
        add(ejectMenuTitle(*item), [url](SidebarViewController &sidebar) {
            if (url.isValid())
                sidebar.ejectVolume(url);
        });
    }
    if (item->type == SidebarItemType::networkServer) {
        group();
        add(L10n::format(QStringLiteral("sidebar.menu.connectToServerFormat"), {item->name}),
            [item](SidebarViewController &sidebar) { sidebar.connectToServer(*item); });
    }
    if (first)
        return nullptr;
    return menu;
}

bool SidebarViewController::workspaceSetHasTabs(const SidebarItem &item) const
{
    std::optional<WorkspaceSetSnapshot> set;
    if (item.workspaceSetID)
        set = m_env.library->findWorkspaceSet(*item.workspaceSetID);
    if (!set)
        set = item.workspaceSetSnapshot;
    return set && !set->tabs.isEmpty();
}

QString SidebarViewController::ejectMenuTitle(const SidebarItem &item) const
{
    if (!item.hasURL())
        return L10n::text(QStringLiteral("sidebar.menu.disconnectOnly"));
    if (m_env.services->isEjectable(item.url).value_or(false))
        return L10n::format(QStringLiteral("sidebar.menu.ejectFormat"), {item.name});
    return L10n::format(QStringLiteral("sidebar.menu.disconnectFormat"), {item.name});
}

// Commands.

void SidebarViewController::showEnclosingFolder(const SidebarItem &item)
{
    if (!item.hasURL())
        return;
    if (SidebarViewControllerDelegate *owner = delegate())
        owner->showEnclosingFolder(item.url);
}

void SidebarViewController::hideSystemItem(const SidebarItem &item)
{
    if (!item.systemItemID)
        return;
    m_env.settings->setSidebarItemHidden(*item.systemItemID, true);
    NotificationCenter::shared().post(AppNotification::sidebarVisibilityChanged);
}

void SidebarViewController::removeFavorite(const SidebarItem &item)
{
    if (item.hasURL())
        m_env.favorites->removeFavorite(item.url);
}

void SidebarViewController::ejectVolume(const QUrl &url)
{
    const QString name = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(url)));
    QPointer<SidebarViewController> self(this);
    m_env.services->ejectOrUnmount(url, this, [self, name](bool succeeded) {
        if (!succeeded && self)
            self->m_env.services->showDisconnectFailed(self->window(), name);
    });
}

void SidebarViewController::connectToServer(const SidebarItem &item)
{
    if (!item.hasURL())
        return;
    QPointer<SidebarViewController> self(this);
    m_env.services->connectToServer(item.url, window(), [self](const QUrl &mounted) {
        SidebarViewControllerDelegate *owner = self ? self->delegate() : nullptr;
        if (owner)
            owner->openSidebarItem(SidebarItem(QString(), mounted, SidebarItemType::networkVolume, QIcon()));
    });
}

void SidebarViewController::emptyTrash(const QUrl &trashFolder)
{
    // One listing, hidden entries included: exactly what the question was about is deleted,
    // nothing that arrived while it was open.
    const QByteArray folder = FilePath::fromUrl(trashFolder);
    const std::optional<QList<QByteArray>> entries = listFolder(folder);
    if (!entries || !hasVisibleEntry(*entries))
        return;
    if (!m_env.services->confirmEmptyTrash(window()))
        return;
    QList<QUrl> urls;
    for (const QByteArray &name : *entries)
        urls.append(FilePath::toUrl(FilePath::join(folder, name)));
    QPointer<SidebarViewController> self(this);
    SidebarServices *services = m_env.services;
    services->deleteItemsPermanently(urls, [services](bool succeeded) {
        if (succeeded)
            NotificationCenter::shared().post(AppNotification::directoryChanged);
        else
            services->beep();
    });
}

void SidebarViewController::performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action)
{
    if (SidebarViewControllerDelegate *owner = delegate())
        owner->performWorkspaceItemAction(item, action);
}
