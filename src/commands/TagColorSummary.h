#pragma once

#include "commands/TagDotImage.h"
#include "tags/TagColor.h"

#include <QList>
#include <QSet>
#include <array>

size_t qHash(TagColor color, size_t seed = 0) noexcept;

// The colours of a group of items: those every item carries and those at least one carries
// (None never counts). Both tag rows of an item menu show the same summary, read once.
struct TagColorSummary
{
    QSet<TagColor> common;
    QSet<TagColor> any;

    // One list of colours per item.
    static TagColorSummary of(const QList<TagColorList> &colorsPerItem);
    TagDotImage::State state(TagColor color) const;

    // The order of the quick-picker dots and of the Tag submenu's colours.
    static const std::array<TagColor, 7> &dotRowOrder();
    static const std::array<TagColor, 7> &submenuOrder();
};
