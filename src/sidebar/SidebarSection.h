#pragma once

#include "sidebar/SidebarItem.h"

#include <QList>
#include <QString>
#include <optional>

// The four sections of the sidebar, in their built-in order. A header row is recognised only by
// its name: the section's localised title, its Japanese title or its English title, so headers
// named in another run's language are still recognised.
enum class SidebarSection { favorites, workspaces, locations, network };

class SidebarSections
{
public:
    static QList<SidebarSection> all();
    static QString rawValue(SidebarSection section);
    static std::optional<SidebarSection> fromRawValue(const QString &text);
    static QString titleKey(SidebarSection section);
    static QString literalTitle(SidebarSection section);
    static QString title(SidebarSection section); // localised
    // Whether text names the section: its localised, Japanese or English title.
    static bool isTitle(SidebarSection section, const QString &text);
    // The first section, in built-in order, whose localised title or else literal title is title.
    static std::optional<SidebarSection> sectionOfTitle(const QString &title);
    // sectionOfTitle as its raw value ("favorites", ...).
    static std::optional<QString> sectionKey(const QString &title);
    // A header row of the section.
    static bool isHeader(const SidebarItem *item, SidebarSection section);
};
