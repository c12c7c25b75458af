#include "tabs/WorkspaceTabColors.h"

#include "pane/PaneChromeColors.h"

namespace WorkspaceTabColors {

QColor resolvedDeviceRGBColor(SystemColor color, const QPalette &palette, qreal alpha)
{
    QColor resolved;
    switch (color) {
    case SystemColor::controlBackground: resolved = PaneChromeColors::controlBackground(palette); break;
    case SystemColor::separator: resolved = PaneChromeColors::separator(palette, 0.1); break;
    case SystemColor::windowBackground: resolved = palette.color(QPalette::Window); break;
    case SystemColor::controlAccent: resolved = PaneChromeColors::accent(palette); break;
    case SystemColor::label: resolved = PaneChromeColors::label(palette); break;
    case SystemColor::secondaryLabel: resolved = PaneChromeColors::secondaryLabel(palette); break;
    case SystemColor::white: resolved = QColor(Qt::white); break;
    }
    resolved = resolved.toRgb();
    if (alpha >= 0)
        resolved.setAlphaF(float(alpha));
    return resolved;
}

QColor selectedTabBaseColor(const QPalette &palette)
{
    return resolvedDeviceRGBColor(SystemColor::windowBackground, palette);
}

QColor blendedTowardBlack(const QColor &color, qreal fraction)
{
    const QColor rgb = color.toRgb();
    const qreal keep = 1 - fraction;
    return QColor::fromRgbF(float(rgb.redF() * keep), float(rgb.greenF() * keep), float(rgb.blueF() * keep),
                            rgb.alphaF());
}

} // namespace WorkspaceTabColors
