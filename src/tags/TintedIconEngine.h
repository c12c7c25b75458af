#pragma once

#include <QColor>
#include <QIcon>
#include <QIconEngine>

// Draws an icon washed with a colour over its painted pixels (source-atop), at whatever size and
// scale it is asked for. Keeps a copy of the icon it tints.
class TintedIconEngine final : public QIconEngine
{
public:
    TintedIconEngine(const QIcon &icon, const QColor &tint);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override;

    // The tint applied to an image in place.
    static void tint(QImage &image, const QColor &tint);

private:
    QIcon m_icon;
    QColor m_tint;
};
