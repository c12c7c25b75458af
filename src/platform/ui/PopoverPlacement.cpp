#include "platform/ui/PopoverPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The left edge that keeps [left, left + width) within [low, high], preferring left itself.
int clampedLeft(int left, int width, int low, int high)
{
    return std::clamp(left, low, std::max(low, high + 1 - width));
}

} // namespace

QRect PopoverPlacement::frame(const QWidget *anchor, const QSize &size, Side side, int gap)
{
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect windowRect = anchor->window()->frameGeometry();
    const QScreen *screen = anchor->screen();
    const QRect available = screen ? screen->availableGeometry() : windowRect.united(anchorRect);
    return frame(anchorRect, windowRect, available, size, side, gap);
}

QRect PopoverPlacement::frame(const QRect &anchorRect, const QRect &windowRect, const QRect &available,
                              const QSize &size, Side side, int gap)
{
    QRect placed(QPoint(0, 0), size);
    const int belowTop = anchorRect.bottom() + 1 + gap;
    const int aboveTop = anchorRect.top() - gap - size.height();
    const bool fitsBelow = belowTop + size.height() - 1 <= available.bottom();
    const bool fitsAbove = aboveTop >= available.top();
    const bool below = side == Side::below ? (fitsBelow || !fitsAbove) : (!fitsAbove && fitsBelow);
    placed.moveTop(below ? belowTop : std::max(available.top(), aboveTop));

    // Within the window when it is wide enough, and always within the screen.
    const QRect bounds = windowRect.width() >= size.width() ? windowRect.intersected(available) : available;
    const int centred = anchorRect.center().x() - size.width() / 2;
    placed.moveLeft(clampedLeft(clampedLeft(centred, size.width(), bounds.left(), bounds.right()), size.width(),
                                available.left(), available.right()));
    return placed;
}
