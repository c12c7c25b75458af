#pragma once

#include "tags/TagColor.h"
#include "tags/ui/TagDotView.h"

#include <QList>
#include <QRectF>

// Where a row draws its tag dots and the mark for further tags, inside a container as wide as
// `width` and 10 points high. The colours are shown in reverse order of the item's tags (the
// last tag leftmost), 10-point dots 6 points apart, so neighbours overlap by 4 and the leftmost
// lies on top. Rectangles are in the container's coordinates with the origin at its lower
// left corner, y growing upwards, as the row cell's layout is written.
struct TagDotLayout
{
    struct Dot
    {
        TagColor color;
        QRectF frame;
        int zPosition = 0; // higher lies above
    };

    QList<Dot> dots;
    bool showsMark = false;
    QRectF markFrame;
    qreal width = 0;

    static constexpr qreal kDotSide = TagDotView::rowCellGeometry.diameter;
    static constexpr qreal kDotStep = TagDotView::rowCellGeometry.step;
    static constexpr qreal kMarkSide = 9;

    static TagDotLayout make(const TagColorList &colors, bool hasAdditionalTagNames);
};
