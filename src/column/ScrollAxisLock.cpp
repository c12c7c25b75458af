#include "column/ScrollAxisLock.h"

#include <cmath>

ScrollAxisLock::Axis ScrollAxisLock::axisOf(const QPointF &delta)
{
    return std::abs(delta.x()) > 1.3 * std::abs(delta.y()) ? Axis::horizontal : Axis::vertical;
}

ScrollAxisLock::Axis ScrollAxisLock::route(const QPointF &delta, Qt::ScrollPhase phase)
{
    if (phase == Qt::NoScrollPhase)
        return axisOf(delta);
    if (phase == Qt::ScrollBegin || m_locked == Axis::undecided)
        m_locked = axisOf(delta);
    const Axis axis = m_locked;
    // The end of a gesture (or of its momentum) frees the axis for what follows.
    if (phase == Qt::ScrollEnd)
        m_locked = Axis::undecided;
    return axis;
}
