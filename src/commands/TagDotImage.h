#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// The round colour dots of the tag menus. The quick-picker dots show how many of the items
// carry the colour: none (a half-transparent dot), some (a bar) or all (a check mark), with a
// ring in the accent colour while the pointer is over them. The drawing is laid out with y
// growing upwards, as the marks' coordinates are given, and flipped into the image.
class TagDotImage
{
public:
    enum class State { none = 0, some = 1, all = 2 };

    // A diameter x diameter image (in device-independent pixels at devicePixelRatio).
    static QImage makeTagDotImage(qreal diameter, const QColor &color, State state, bool hover,
                                  const QColor &accent, qreal devicePixelRatio = 1);
    // The plain dot of a Tag submenu item: the colour in rect inset by 1, with a faint white edge.
    static void drawTagDot(QPainter &painter, const QRectF &rect, const QColor &color);
    static QImage submenuDot(qreal side, const QColor &color, qreal devicePixelRatio = 1);
};
