#pragma once

#include "browser/AliasBadge.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>

// An icon with the alias badge in its bottom-left corner. The badge's geometry is worked out for
// the icon's nominal side in points and scaled with the rectangle the icon is drawn into; each
// badge image is drawn once per pixel size and kept.
class AliasIconEngine final : public QIconEngine
{
public:
    // The icon with the badge for a nominal side (16 or 64 points); the icon alone, unbadged,
    // when the badge asset is missing.
    static QIcon compose(const QIcon &icon, int side);

    AliasIconEngine(const QIcon &icon, int side);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QImage render(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale);
    const QImage &badgeFor(qreal pixelsPerPoint);

    QIcon m_icon;
    int m_side;
    AliasBadge::Geometry m_geometry;
    QHash<int, QImage> m_badges; // by pixels per point x 100
};
