#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;
class QStyleOptionViewItem;

// The focus mark of the rows and painted controls the program draws itself. The style's mark is
// a darker shade of the highlight, which vanishes on a selected row in the dark appearance: this
// one takes the colour that stands out from what lies behind it in either appearance.
class FocusMark
{
public:
    // The contrast ratio of two colours by their relative luminance (1 to 21).
    static double contrast(const QColor &a, const QColor &b);
    // The mark's colour over a row: the highlight on a plain row, the selected text colour on a
    // selected one; the text colour where that would stand out less than 3:1.
    static QColor colour(const QPalette &palette, QPalette::ColorGroup group, bool selected);
    // The mark of a row the keys act on (once the keys moved them), painted in the row's colour
    // group: a two-pixel rounded frame just inside the row. Nothing on other rows.
    static void paintOnRow(QPainter *painter, const QStyleOptionViewItem &option, QPalette::ColorGroup group);
    // A two-pixel rounded frame of colour just inside rect.
    static void paintFrame(QPainter *painter, const QRectF &rect, const QColor &colour);
    // A two-pixel ring of colour just inside rect.
    static void paintRing(QPainter *painter, const QRectF &rect, const QColor &colour);
};
