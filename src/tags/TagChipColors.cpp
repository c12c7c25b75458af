#include "tags/TagChipColors.h"

#include "tags/TagColor.h"

TagChipColors TagChipColors::forName(const QString &name)
{
    const std::optional<TagColor> color = TagColors::fromTagName(name);
    if (!color || *color == TagColor::None) {
        // The system's gray.
        QColor gray(142, 142, 147);
        gray.setAlphaF(0.65f);
        return {gray, QColor(Qt::white)};
    }
    QColor background = TagColors::displayColor(*color);
    background.setAlphaF(0.95f);
    if (*color == TagColor::Yellow) {
        QColor dark(Qt::black);
        dark.setAlphaF(0.85f);
        return {background, dark};
    }
    return {background, QColor(Qt::white)};
}
