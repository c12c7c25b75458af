#include "commands/TagColorSummary.h"

#include <QHash>

size_t qHash(TagColor color, size_t seed) noexcept
{
    return qHash(int(color), seed);
}

TagColorSummary TagColorSummary::of(const QList<TagColorList> &colorsPerItem)
{
    TagColorSummary summary;
    bool first = true;
    for (const TagColorList &colors : colorsPerItem) {
        QSet<TagColor> set(colors.cbegin(), colors.cend());
        set.remove(TagColor::None);
        summary.any.unite(set);
        if (first)
            summary.common = set;
        else
            summary.common.intersect(set);
        first = false;
    }
    return summary;
}

TagDotImage::State TagColorSummary::state(TagColor color) const
{
    if (common.contains(color))
        return TagDotImage::State::all;
    return any.contains(color) ? TagDotImage::State::some : TagDotImage::State::none;
}

const std::array<TagColor, 7> &TagColorSummary::dotRowOrder()
{
    static const std::array<TagColor, 7> order{TagColor::Red,  TagColor::Orange, TagColor::Yellow, TagColor::Green,
                                               TagColor::Blue, TagColor::Purple, TagColor::Gray};
    return order;
}

const std::array<TagColor, 7> &TagColorSummary::submenuOrder()
{
    static const std::array<TagColor, 7> order{TagColor::Gray,   TagColor::Green, TagColor::Purple, TagColor::Blue,
                                               TagColor::Yellow, TagColor::Red,   TagColor::Orange};
    return order;
}
