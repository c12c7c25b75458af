#pragma once

#include <QPointF>
#include <QSet>

class QKeyEvent;

// What the icon grid asks its controller at the points where the controller decides: keys,
// pinch, mouse-downs, the click on the one selected item, background clicks and the marquee.
// Points are in the grid's content coordinates; items are rows of the model.
class IconGridKeyDelegate
{
public:
    virtual ~IconGridKeyDelegate() = default;

    // True when the key was handled; otherwise the grid handles it (arrows move the selection).
    virtual bool gridKeyDown(QKeyEvent *event) = 0;
    // True when the pinch was handled.
    virtual bool gridMagnify(qreal magnification, const QPointF &point) = 0;
    virtual void gridMouseDown(const QPointF &point) = 0;
    virtual void gridClickOnSelectedItem() = 0;
    virtual void gridClickedEmptySpace() = 0;
    virtual void gridMarqueeSelectionChanged(const QSet<int> &rows) = 0;
    virtual void gridDoubleClicked(int row) = 0;
    // The pointer moved far enough with the button held after a press on an item.
    virtual void gridStartDrag() = 0;
};
