#include "sidebar/SidebarSection.h"

#include "platform/L10n.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The English titles, whatever the run's language: a header built in an English run is still
// the header of its section in a Japanese one.
QString englishTitle(const QString &key)
{
    static const QJsonObject table = [] {
        L10n::text(QStringLiteral("sidebar.section.favorites")); // registers the string tables
        QFile file(QStringLiteral(":/strings/en.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }();
    return table.value(key).toString();
}

} // namespace

QList<SidebarSection> SidebarSections::all()
{
    return {SidebarSection::favorites, SidebarSection::workspaces, SidebarSection::locations, SidebarSection::network};
}

QString SidebarSections::rawValue(SidebarSection section)
{
    switch (section) {
    case SidebarSection::favorites: return QStringLiteral("favorites");
    case SidebarSection::workspaces: return QStringLiteral("workspaces");
    case SidebarSection::locations: return QStringLiteral("locations");
    case SidebarSection::network: return QStringLiteral("network");
    }
    return {};
}

std::optional<SidebarSection> SidebarSections::fromRawValue(const QString &text)
{
    for (SidebarSection section : all()) {
        if (rawValue(section) == text)
            return section;
    }
    return std::nullopt;
}

QString SidebarSections::titleKey(SidebarSection section)
{
    return QStringLiteral("sidebar.section.") + rawValue(section);
}

QString SidebarSections::literalTitle(SidebarSection section)
{
    switch (section) {
    case SidebarSection::favorites: return QStringLiteral("お気に入り");
    case SidebarSection::workspaces: return QStringLiteral("ワークスペース");
    case SidebarSection::locations: return QStringLiteral("場所");
    case SidebarSection::network: return QStringLiteral("ネットワーク");
    }
    return {};
}

QString SidebarSections::title(SidebarSection section)
{
    return L10n::text(titleKey(section));
}

bool SidebarSections::isTitle(SidebarSection section, const QString &text)
{
    return title(section) == text || literalTitle(section) == text
        || englishTitle(titleKey(section)) == text;
}

std::optional<SidebarSection> SidebarSections::sectionOfTitle(const QString &text)
{
    for (SidebarSection section : all()) {
        if (isTitle(section, text))
            return section;
    }
    return std::nullopt;
}

std::optional<QString> SidebarSections::sectionKey(const QString &text)
{
    const std::optional<SidebarSection> section = sectionOfTitle(text);
    return section ? std::optional<QString>(rawValue(*section)) : std::nullopt;
}

bool SidebarSections::isHeader(const SidebarItem *item, SidebarSection section)
{
    return item && item->type == SidebarItemType::header && isTitle(section, item->name);
}
