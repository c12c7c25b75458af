#include "pane/PaneChromeColors.h"

#include "model/DynamicColor.h"

QColor PaneChromeColors::separator(const QPalette &palette, qreal alpha)
{
    QColor ink = DynamicColor::isDark(palette) ? QColor(Qt::white) : QColor(Qt::black);
    ink.setAlphaF(float(alpha));
    return ink;
}

QColor PaneChromeColors::accent(const QPalette &palette, qreal alpha)
{
    QColor color = palette.color(QPalette::Highlight);
    color.setAlphaF(float(alpha));
    return color;
}
