#include "model/SystemSidebarItemID.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<SystemSidebarItemID, const char *>, 11> &table()
{
    static const std::array<std::pair<SystemSidebarItemID, const char *>, 11> entries{{
        {SystemSidebarItemID::desktop, "desktop"},
        {SystemSidebarItemID::documents, "documents"},
        {SystemSidebarItemID::downloads, "downloads"},
        {SystemSidebarItemID::pictures, "pictures"},
        {SystemSidebarItemID::music, "music"},
        {SystemSidebarItemID::movies, "movies"},
        {SystemSidebarItemID::computer, "computer"},
        {SystemSidebarItemID::home, "home"},
        {SystemSidebarItemID::applications, "applications"},
        {SystemSidebarItemID::iCloudDrive, "icloud_drive"},
        {SystemSidebarItemID::trash, "trash"},
    }};
    return entries;
}

} // namespace

QString rawValue(SystemSidebarItemID id)
{
    for (const auto &[item, text] : table()) {
        if (item == id)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<SystemSidebarItemID> systemSidebarItemIDFromRawValue(const QString &text)
{
    for (const auto &[item, raw] : table()) {
        if (text == QLatin1String(raw))
            return item;
    }
    return std::nullopt;
}

QList<SystemSidebarItemID> allSystemSidebarItemIDs()
{
    QList<SystemSidebarItemID> items;
    for (const auto &entry : table())
        items.append(entry.first);
    return items;
}
