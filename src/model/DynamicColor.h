#pragma once

#include <QColor>
#include <QPalette>

// A colour that depends on the appearance: either a role of the palette in effect, or a pair
// of colours for light and dark palettes.
class DynamicColor
{
public:
    explicit DynamicColor(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active);
    DynamicColor(const QColor &light, const QColor &dark);

    // The colour for palette.
    QColor resolved(const QPalette &palette) const;

    // True when palette is a dark one (its window colour is dark).
    static bool isDark(const QPalette &palette);

private:
    bool m_usesRole;
    QPalette::ColorRole m_role = QPalette::Window;
    QPalette::ColorGroup m_group = QPalette::Active;
    QColor m_light;
    QColor m_dark;
};
