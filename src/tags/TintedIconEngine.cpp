#include "tags/TintedIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

TintedIconEngine::TintedIconEngine(const QIcon &icon, const QColor &tint)
    : m_icon(icon)
    , m_tint(tint)
{
}

void TintedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
}

QPixmap TintedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TintedIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const QPixmap base = m_icon.pixmap(size, scale, mode, state);
    if (base.isNull())
        return base;
    QImage image = base.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tint(image, m_tint);
    return QPixmap::fromImage(std::move(image));
}

void TintedIconEngine::tint(QImage &image, const QColor &tint)
{
    QColor wash = tint;
    wash.setAlphaF(0.35f);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), wash);
}

QSize TintedIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return m_icon.actualSize(size, mode, state);
}

QList<QSize> TintedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return m_icon.availableSizes(mode, state);
}

QIconEngine *TintedIconEngine::clone() const
{
    return new TintedIconEngine(m_icon, m_tint);
}

QString TintedIconEngine::key() const
{
    return QStringLiteral("TintedIconEngine");
}

bool TintedIconEngine::isNull()
{
    return m_icon.isNull();
}
