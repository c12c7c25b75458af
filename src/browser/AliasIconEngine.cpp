#include "browser/AliasIconEngine.h"

#include <QPainter>
#include <QPixmap>
#include <cmath>

QIcon AliasIconEngine::compose(const QIcon &icon, int side)
{
    if (AliasBadge::arrowAsset().isNull())
        return icon;
    return QIcon(new AliasIconEngine(icon, side));
}

AliasIconEngine::AliasIconEngine(const QIcon &icon, int side)
    : m_icon(icon)
    , m_side(side)
    , m_geometry(AliasBadge::geometry(side))
{
}

const QImage &AliasIconEngine::badgeFor(qreal pixelsPerPoint)
{
    const int key = int(std::lround(pixelsPerPoint * 100));
    auto it = m_badges.find(key);
    if (it == m_badges.end())
        it = m_badges.insert(key, AliasBadge::make(m_geometry, pixelsPerPoint).value_or(QImage()));
    return *it;
}

QImage AliasIconEngine::render(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const QSize pixels = size * scale;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap base = m_icon.pixmap(size, scale, mode, state);
    painter.drawPixmap(QRect(QPoint(0, 0), pixels), base);
    // Geometry in points of the nominal side, scaled to the pixels asked for.
    const qreal pixelsPerPoint = qreal(pixels.width()) / m_side;
    const QImage &badge = badgeFor(pixelsPerPoint);
    if (!badge.isNull()) {
        const QRectF &r = m_geometry.badge;
        painter.drawImage(QRectF(r.x() * pixelsPerPoint, r.y() * pixelsPerPoint,
                                 r.width() * pixelsPerPoint, r.height() * pixelsPerPoint),
                          badge, QRectF(QPointF(0, 0), QSizeF(badge.size())));
    }
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

void AliasIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawImage(rect, render(rect.size(), mode, state, scale));
}

QPixmap AliasIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap AliasIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return QPixmap::fromImage(render(size, mode, state, scale));
}

QSize AliasIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *AliasIconEngine::clone() const
{
    return new AliasIconEngine(m_icon, m_side);
}

QString AliasIconEngine::key() const
{
    return QStringLiteral("AliasIconEngine");
}

bool AliasIconEngine::isNull()
{
    return false;
}
