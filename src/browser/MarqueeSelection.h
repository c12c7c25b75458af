#pragma once

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <optional>

// The rubber-band selection of the icon grid as plain state, apart from any widget: a background
// press arms it with the modifiers held, a drag of 3 points turns it active, and every further
// position gives the rectangle, whose touched items combine with the selection at arming. Items
// are grid positions; the view keeps the selection at arming on its items, since rows may come
// and go during the drag.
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

    void arm(const QPointF &start, Mode mode);
    bool isArmed() const { return m_start.has_value(); }
    bool isActive() const { return m_active; }
    Mode mode() const { return m_mode; }

    // A new pointer position: none while armed and closer than 3 points to the start; else the
    // marquee rectangle (the marquee is active from then on).
    std::optional<QRectF> moveTo(const QPointF &point);

    // Back to idle; answers whether the marquee had been active.
    bool finish();

private:
    std::optional<QPointF> m_start;
    Mode m_mode = Mode::replace;
    bool m_active = false;
};
