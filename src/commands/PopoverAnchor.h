#pragma once

#include <QRectF>
#include <Qt>

// Where a popover opened from a context menu (the tag editor) stands: a thin anchor clamped into
// the pane's window, the side with room, and the anchor moved 8 points off the clicked items.
// The rules are worked out with y growing upwards (minimum y at the bottom); widgets convert
// their rectangles with toYUp/fromYUp at the boundary. bounds is the view's rectangle in the
// same coordinates. Pure functions.
class PopoverAnchor
{
public:
    // Which room was chosen: maxY (3) for the room below the anchor (towards minimum y), minY (1)
    // for the room above it; the popover opens in the chosen room (popoverSide).
    enum class Edge { minY = 1, maxY = 3 };

    static constexpr qreal roomNeeded = 196;
    static constexpr qreal offset = 8;

    static QRectF clampedPopoverAnchorRect(const QRectF &rect, const QRectF &bounds);
    static Edge preferredPopoverEdge(const QRectF &rect, const QRectF &bounds);
    static QRectF offsetPopoverAnchorRect(const QRectF &rect, const QRectF &bounds, Edge edge);

    // A widget's rectangle (y downwards) in a view of the given height, as y-up, and back.
    static QRectF toYUp(const QRectF &rect, qreal viewHeight);
    static QRectF fromYUp(const QRectF &rect, qreal viewHeight) { return toYUp(rect, viewHeight); }
    // The side of the anchor, on screen, where the popover opens for an edge: the room the edge
    // chose lies there, and the 8-point move of the anchor leaves a gap towards the items.
    static Qt::Edge popoverSide(Edge edge);
};
