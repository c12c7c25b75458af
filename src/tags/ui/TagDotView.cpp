#include "tags/ui/TagDotView.h"

#include <QPainter>
#include <QPainterPath>

TagDotView::TagDotView(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TagDotView::paint(QPainter &painter, const QRectF &rect, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath oval;
    oval.addEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(oval, color);
    QColor rim(Qt::white);
    rim.setAlphaF(0.3f);
    painter.strokePath(oval, QPen(rim, 0.5));
    painter.restore();
}

void TagDotView::paintRow(QPainter &painter, const QPointF &origin, const QList<QColor> &colors,
                          RowGeometry geometry)
{
    // Right to left, so that each dot covers the one after it.
    for (qsizetype i = colors.size() - 1; i >= 0; --i) {
        const QRectF rect(origin.x() + qreal(i) * geometry.step, origin.y(), geometry.diameter, geometry.diameter);
        paint(painter, rect, colors[i]);
    }
}

qreal TagDotView::rowWidth(qsizetype count, RowGeometry geometry)
{
    return count > 0 ? qreal(count - 1) * geometry.step + geometry.diameter : 0;
}

void TagDotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_color);
}
