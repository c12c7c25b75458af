#pragma once

#include <QWidget>

// The marquee rectangle over the icon view: a child widget that never takes a mouse event and
// paints the rectangle in the palette's Highlight colour (fill at 0.14, edge at 0.85).
class MarqueeOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit MarqueeOverlay(QWidget *parent = nullptr);

    // In the overlay's own coordinates; an empty rectangle paints nothing.
    void setSelectionRect(const QRectF &rect);
    const QRectF &selectionRect() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_rect;
};
