#pragma once

#include <QPointF>
#include <Qt>

// Which way a scroll over a column goes: mostly sideways scrolls the strip of columns, anything
// else scrolls the column itself. A classic wheel (no phase) is judged event by event; a
// trackpad gesture keeps the axis of its first event until it ends, and the momentum after it
// decides afresh from its own first event.
class ScrollAxisLock
{
public:
    enum class Axis { undecided, vertical, horizontal };

    // Horizontal when |dx| is more than 1.3 times |dy|.
    static Axis axisOf(const QPointF &delta);

    // The axis for one event, updating the lock.
    Axis route(const QPointF &delta, Qt::ScrollPhase phase);
    Axis lockedAxis() const { return m_locked; }

private:
    Axis m_locked = Axis::undecided;
};
