#include "model/DynamicColor.h"

DynamicColor::DynamicColor(QPalette::ColorRole role, QPalette::ColorGroup group)
    : m_usesRole(true), m_role(role), m_group(group)
{
}

DynamicColor::DynamicColor(const QColor &light, const QColor &dark)
    : m_usesRole(false), m_light(light), m_dark(dark)
{
}

QColor DynamicColor::resolved(const QPalette &palette) const
{
    if (m_usesRole)
        return palette.color(m_group, m_role);
    return isDark(palette) ? m_dark : m_light;
}

bool DynamicColor::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}
