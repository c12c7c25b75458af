#include "tags/TagIcon.h"

#include "tags/TintedIconEngine.h"

QIcon iconTintedForTagColors(const QIcon &icon, const TagColorList &colors)
{
    if (colors.isEmpty() || colors.front() == TagColor::None)
        return icon;
    return iconTintedWithTagColor(icon, colors.front());
}

QIcon iconTintedWithTagColor(const QIcon &icon, TagColor color)
{
    if (color == TagColor::None)
        return icon;
    return QIcon(new TintedIconEngine(icon, TagColors::displayColor(color)));
}
