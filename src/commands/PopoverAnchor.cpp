#include "commands/PopoverAnchor.h"

#include <algorithm>

namespace {
qreal maxY(const QRectF &rect) { return rect.y() + rect.height(); }
qreal maxX(const QRectF &rect) { return rect.x() + rect.width(); }
} // namespace

QRectF PopoverAnchor::clampedPopoverAnchorRect(const QRectF &given, const QRectF &bounds)
{
    QRectF rect = given.normalized();
    rect.setWidth(std::max<qreal>(rect.width(), 1));
    rect.setHeight(std::max<qreal>(rect.height(), 1));
    // The lower limits are applied last: they win in a view too small for both.
    const qreal x = std::max<qreal>(std::min(rect.center().x(), maxX(bounds) - offset), offset);
    const qreal y = std::max(std::min(rect.y(), maxY(bounds) - 2), bounds.y() + 1);
    const qreal top = std::max(std::min(maxY(rect), maxY(bounds) - 1), y + 1);
    return QRectF(x, y, 1, std::max<qreal>(top - y, 1));
}

PopoverAnchor::Edge PopoverAnchor::preferredPopoverEdge(const QRectF &rect, const QRectF &bounds)
{
    const qreal above = maxY(bounds) - maxY(rect);
    const qreal below = rect.y() - bounds.y();
    if (below >= roomNeeded && above < roomNeeded)
        return Edge::maxY;
    if (above >= roomNeeded && below < roomNeeded)
        return Edge::minY;
    return below >= above ? Edge::maxY : Edge::minY;
}

QRectF PopoverAnchor::offsetPopoverAnchorRect(const QRectF &rect, const QRectF &bounds, Edge edge)
{
    qreal y = rect.y() + (edge == Edge::maxY ? -offset : offset);
    y = std::max(y, bounds.y() + 1);
    y = std::min(y, std::max(maxY(bounds) - rect.height() - 1, bounds.y() + 1));
    const qreal x = std::max<qreal>(std::min(rect.x(), maxX(bounds) - offset), offset);
    return QRectF(x, y, 1, rect.height());
}

QRectF PopoverAnchor::toYUp(const QRectF &rect, qreal viewHeight)
{
    return QRectF(rect.x(), viewHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

Qt::Edge PopoverAnchor::popoverSide(Edge edge)
{
    return edge == Edge::maxY ? Qt::BottomEdge : Qt::TopEdge;
}
