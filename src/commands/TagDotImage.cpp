#include "commands/TagDotImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QImage blankImage(qreal side, qreal devicePixelRatio)
{
    const int pixels = qRound(side * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

void strokeEllipse(QPainter &painter, const QRectF &oval, const QColor &color, qreal width)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawEllipse(oval);
}

} // namespace

QImage TagDotImage::makeTagDotImage(qreal d, const QColor &color, State state, bool hover, const QColor &accent,
                                    qreal devicePixelRatio)
{
    QImage image = blankImage(d, devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // y upwards from here on: the marks below are placed as they are designed.
    painter.translate(0, d);
    painter.scale(1, -1);

    const QRectF oval = QRectF(0, 0, d, d).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(state == State::none ? withAlpha(color, 0.5) : color);
    painter.drawEllipse(oval);
    const QColor white = Qt::white;
    switch (state) {
    case State::none:
        strokeEllipse(painter, oval, withAlpha(Qt::black, 0.24), 1);
        break;
    case State::all: {
        strokeEllipse(painter, oval, withAlpha(Qt::black, 0.35), 1.6);
        strokeEllipse(painter, oval, withAlpha(white, 0.98), 1.1);
        QPainterPath check(QPointF(0.28 * d, 0.5 * d));
        check.lineTo(0.43 * d, 0.36 * d);
        check.lineTo(0.7 * d, 0.62 * d);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
        break;
    }
    case State::some:
        strokeEllipse(painter, oval, withAlpha(white, 0.95), 1.8);
        painter.setPen(QPen(withAlpha(white, 0.95), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0.28 * d, 0.5 * d), QPointF(0.72 * d, 0.5 * d));
        break;
    }
    if (hover)
        strokeEllipse(painter, QRectF(0, 0, d, d).adjusted(0.3, 0.3, -0.3, -0.3), withAlpha(accent, 0.55), 1.15);
    return image;
}

void TagDotImage::drawTagDot(QPainter &painter, const QRectF &rect, const QColor &color)
{
    const QRectF oval = rect.adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(oval);
    strokeEllipse(painter, oval, withAlpha(Qt::white, 0.3), 0.5);
    painter.restore();
}

QImage TagDotImage::submenuDot(qreal side, const QColor &color, qreal devicePixelRatio)
{
    QImage image = blankImage(side, devicePixelRatio);
    QPainter painter(&image);
    drawTagDot(painter, QRectF(0, 0, side, side), color);
    return image;
}
