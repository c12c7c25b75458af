#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

// The badge drawn on the icon of an alias (symbolic link) to a folder: a light disc with the
// alias arrow. Geometry is in points with the origin at the top left of the icon.
class AliasBadge
{
public:
    struct Geometry
    {
        int side = 0;          // d: the badge's side
        QRectF badge;          // where the badge sits in the icon
        QRectF disc;           // the disc, in badge coordinates
        QRectF highlight;      // the highlight oval, in badge coordinates
        QRectF arrow;          // the arrow square, in badge coordinates
        qreal margin = 0;      // m: also the shadow's blur radius
        qreal strokeWidth = 0; // the disc outline's width
    };

    // The geometry for a square icon of iconSide points.
    static Geometry geometry(qreal iconSide);

    // The badge image at scale pixels per point, transparent around the disc; nothing when the
    // arrow asset is missing.
    static std::optional<QImage> make(const Geometry &geometry, qreal scale);

    // The arrow asset from the application's resources; null when it is missing.
    static QImage arrowAsset();
};
