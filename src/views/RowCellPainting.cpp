#include "views/RowCellPainting.h"

#include <QImage>
#include <QPainter>
#include <QPalette>

void RowCellPainting::paintProgressRing(QPainter *painter, const QRectF &rect, double fraction, const QPalette &palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF ring = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    QColor track = palette.color(QPalette::Base);
    track.setAlphaF(0.85);
    painter->setPen(Qt::NoPen);
    painter->setBrush(track);
    painter->drawEllipse(rect);
    QPen pen(palette.color(QPalette::Mid), 2.0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    pen.setColor(palette.color(QPalette::Highlight));
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->drawArc(ring, 90 * 16, -qRound(qBound(0.0, fraction, 1.0) * 360 * 16));
    painter->restore();
}

void RowCellPainting::paintThumbnail(QPainter *painter, const QRectF &rect, const QImage &image, bool shadow)
{
    QSizeF size = image.deviceIndependentSize();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(rect.center());
    if (shadow) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 89));
        painter->drawRoundedRect(target.translated(0, 0.6).adjusted(-0.6, -0.6, 0.6, 0.6), 1.2, 1.2);
        painter->restore();
    }
    painter->drawImage(target, image);
}
