#pragma once

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <optional>

// The rubber-band selection of the icon grid as plain state, apart from any widget: a background
// press arms it with the selection of that moment and the modifiers held, a drag of 3 points
// turns it active, and every further position gives the selection that the rectangle makes.
// Items are grid positions.
class MarqueeSelection
{
public:
    static constexpr qreal kActivationDistance = 3;

    // How the touched items combine with the selection at arming. The platform's Command is
    // Ctrl here; Ctrl wins when Shift is held as well.
    enum class Mode { replace, unite, toggle };
    static Mode modeFor(bool shift, bool ctrl);

    static QSet<int> combine(const QSet<int> &initial, const QSet<int> &hits, Mode mode);
    // The rectangle spanned by two points, whichever way the drag went.
    static QRectF rectBetween(const QPointF &a, const QPointF &b);

    void arm(const QPointF &start, const QSet<int> &selection, Mode mode);
    bool isArmed() const { return m_start.has_value(); }
    bool isActive() const { return m_active; }
    const QSet<int> &initialSelection() const { return m_initial; }
    Mode mode() const { return m_mode; }

    // A new pointer position: none while armed and closer than 3 points to the start; else the
    // marquee rectangle (the marquee is active from then on).
    std::optional<QRectF> moveTo(const QPointF &point);
    // The selection for the items the current rectangle touches.
    QSet<int> selectionFor(const QSet<int> &hits) const { return combine(m_initial, hits, m_mode); }

    // Back to idle; answers whether the marquee had been active.
    bool finish();

private:
    std::optional<QPointF> m_start;
    QSet<int> m_initial;
    Mode m_mode = Mode::replace;
    bool m_active = false;
};
