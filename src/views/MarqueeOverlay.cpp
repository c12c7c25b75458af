#include "views/MarqueeOverlay.h"

#include <QPainter>

MarqueeOverlay::MarqueeOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void MarqueeOverlay::setSelectionRect(const QRectF &rect)
{
    if (m_rect == rect)
        return;
    m_rect = rect;
    update();
}

void MarqueeOverlay::paintEvent(QPaintEvent *)
{
    if (m_rect.isEmpty())
        return;
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    QColor edge = fill;
    fill.setAlphaF(0.14f);
    edge.setAlphaF(0.85f);
    painter.fillRect(m_rect, fill);
    painter.setPen(QPen(edge, 1));
    painter.drawRect(m_rect.adjusted(0.5, 0.5, -0.5, -0.5));
}
