#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a popover of a given size goes beside its anchor: centred on the anchor on the side
// asked for, on the other side when the screen has no room there, and kept within the anchor's
// window where it fits (else within the screen), so it never runs past the window's edge.
class PopoverPlacement
{
public:
    enum class Side { below, above };

    // The popover's frame in global coordinates; gap is the space between anchor and popover.
    static QRect frame(const QWidget *anchor, const QSize &size, Side side, int gap);

    // The pure arithmetic, for tests: anchorRect, windowRect and available in global
    // coordinates (available is the screen's available area).
    static QRect frame(const QRect &anchorRect, const QRect &windowRect, const QRect &available, const QSize &size,
                       Side side, int gap);
};
