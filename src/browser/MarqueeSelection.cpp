#include "browser/MarqueeSelection.h"

#include <QLineF>
#include <cmath>

MarqueeSelection::Mode MarqueeSelection::modeFor(bool shift, bool ctrl)
{
    if (ctrl)
        return Mode::toggle;
    if (shift)
        return Mode::unite;
    return Mode::replace;
}

QSet<int> MarqueeSelection::combine(const QSet<int> &initial, const QSet<int> &hits, Mode mode)
{
    switch (mode) {
    case Mode::replace:
        return hits;
    case Mode::unite:
        return initial + hits;
    case Mode::toggle: {
        QSet<int> result = initial - hits;
        for (const int hit : hits) {
            if (!initial.contains(hit))
                result.insert(hit);
        }
        return result;
    }
    }
    return hits;
}

QRectF MarqueeSelection::rectBetween(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void MarqueeSelection::arm(const QPointF &start, Mode mode)
{
    m_start = start;
    m_mode = mode;
    m_active = false;
}

std::optional<QRectF> MarqueeSelection::moveTo(const QPointF &point)
{
    if (!m_start)
        return std::nullopt;
    if (!m_active) {
        if (QLineF(*m_start, point).length() < kActivationDistance)
            return std::nullopt;
        m_active = true;
    }
    return rectBetween(*m_start, point);
}

bool MarqueeSelection::finish()
{
    const bool wasActive = m_active;
    m_start.reset();
    m_mode = Mode::replace;
    m_active = false;
    return wasActive;
}
