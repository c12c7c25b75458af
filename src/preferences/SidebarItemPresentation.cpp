#include "preferences/SidebarItemPresentation.h"

#include "platform/L10n.h"
#include "platform/SymbolIcon.h"

namespace SidebarItemPresentation {

QString symbolName(SystemSidebarItemID id)
{
    using enum SystemSidebarItemID;
    switch (id) {
    case desktop:
    case computer:
        return QStringLiteral("desktopcomputer");
    case documents:
        return QStringLiteral("doc.text");
    case downloads:
        return QStringLiteral("arrow.down.circle");
    case pictures:
        return QStringLiteral("photo");
    case music:
        return QStringLiteral("music.note");
    case movies:
        return QStringLiteral("film");
    case home:
        return QStringLiteral("house");
    case applications:
        return QStringLiteral("app.badge");
    case iCloudDrive:
        return QStringLiteral("icloud");
    case trash:
        return QStringLiteral("trash");
    }
    return {};
}

QIcon icon(SystemSidebarItemID id)
{
    return SymbolIcon::named(symbolName(id));
}

QString title(SystemSidebarItemID id)
{
    using enum SystemSidebarItemID;
    switch (id) {
    case desktop:
        return L10n::text(QStringLiteral("menu.go.desktop"));
    case documents:
        return L10n::text(QStringLiteral("menu.go.documents"));
    case downloads:
        return L10n::text(QStringLiteral("menu.go.downloads"));
    case pictures:
        return L10n::text(QStringLiteral("sidebar.system.pictures"));
    case music:
        return L10n::text(QStringLiteral("sidebar.system.music"));
    case movies:
        return L10n::text(QStringLiteral("sidebar.system.movies"));
    case computer:
        return L10n::text(QStringLiteral("menu.go.computer"));
    case home:
        return L10n::text(QStringLiteral("menu.go.home"));
    case applications:
        return L10n::text(QStringLiteral("menu.go.applications"));
    case iCloudDrive:
        return QStringLiteral("iCloud Drive");
    case trash:
        return L10n::text(QStringLiteral("sidebar.system.trash"));
    }
    return {};
}

} // namespace SidebarItemPresentation
