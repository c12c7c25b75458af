#pragma once

#include <QColor>
#include <QPalette>

// The colours of a pane's chrome (header, pills, path bar), resolved for a palette, so light and
// dark palettes both come out right. Widgets resolve them again on every palette change.
class PaneChromeColors
{
public:
    static QColor controlBackground(const QPalette &palette) { return palette.color(QPalette::Base); }
    // The separator's ink: black on light palettes, white on dark ones, at the given opacity.
    static QColor separator(const QPalette &palette, qreal alpha);
    // The one-pixel separator lines.
    static QColor separatorLine(const QPalette &palette) { return separator(palette, 0.12); }
    static QColor label(const QPalette &palette) { return palette.color(QPalette::Text); }
    static QColor secondaryLabel(const QPalette &palette) { return palette.color(QPalette::PlaceholderText); }
    static QColor link(const QPalette &palette) { return palette.color(QPalette::Link); }
    static QColor accent(const QPalette &palette, qreal alpha = 1.0);
};
