#include "tabs/TabBarLayerView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

TabBarLayerView::TabBarLayerView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TabBarLayerView::setFillColor(const QColor &color)
{
    m_fill = color;
    m_gradientStart = m_gradientEnd = QColor();
    update();
}

void TabBarLayerView::setGradient(const QColor &start, const QColor &end, Qt::Orientation orientation)
{
    m_gradientStart = start;
    m_gradientEnd = end;
    m_orientation = orientation;
    update();
}

void TabBarLayerView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void TabBarLayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_gradientStart.isValid() && m_gradientEnd.isValid()) {
        const QPointF end = m_orientation == Qt::Vertical ? QPointF(0, height()) : QPointF(width(), 0);
        QLinearGradient gradient(QPointF(0, 0), end);
        gradient.setColorAt(0, m_gradientStart);
        gradient.setColorAt(1, m_gradientEnd);
        painter.fillPath(shape, gradient);
        return;
    }
    if (m_fill.alpha() > 0)
        painter.fillPath(shape, m_fill);
}
