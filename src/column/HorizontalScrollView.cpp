#include "column/HorizontalScrollView.h"

#include <QScrollBar>
#include <QWheelEvent>

HorizontalScrollView::HorizontalScrollView(QWidget *parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The strip draws no focus mark: a click on its free space or a column's edge leaves the keys
    // in a column.
    setFocusPolicy(Qt::NoFocus);
}

void HorizontalScrollView::wheelEvent(QWheelEvent *event)
{
    scrollWheel(event);
}

void HorizontalScrollView::scrollWheel(QWheelEvent *event)
{
    event->accept();
    const int dx = event->pixelDelta().isNull() ? event->angleDelta().x() : event->pixelDelta().x();
    if (dx == 0)
        return;
    QScrollBar *bar = horizontalScrollBar();
    // A wheel notch (120) moves as far as three lines; a trackpad moves by its pixels.
    const int step = event->pixelDelta().isNull() ? dx * bar->singleStep() * 3 / 120 : dx;
    bar->setValue(bar->value() - step);
}
