#pragma once

#include <QColor>
#include <QPalette>

// The colours of the workspace tab bar, resolved for a palette. The bar names the system colours
// it is drawn with; this table turns each into a colour of the palette in effect (the same table
// the pane chrome uses), so the light and the dark palette follow from the same rules. Widgets
// resolve again on every palette change.
namespace WorkspaceTabColors {

enum class SystemColor { controlBackground, separator, windowBackground, controlAccent, label, secondaryLabel, white };

// The colour for palette; alpha, when given, replaces the colour's own opacity.
QColor resolvedDeviceRGBColor(SystemColor color, const QPalette &palette, qreal alpha = -1);
// The base colour of the selected pill: the window background in both palettes.
QColor selectedTabBaseColor(const QPalette &palette);
// color mixed with black by fraction (0 keeps it, 1 is black); its opacity is kept.
QColor blendedTowardBlack(const QColor &color, qreal fraction);

} // namespace WorkspaceTabColors
