#include "browser/AliasBadge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

static void registerBadgeResources()
{
    Q_INIT_RESOURCE(badges);
}

namespace {

// Icons up to this width are the small (list) icons.
constexpr qreal kSmallIconLimit = 20;

int roundHalfAway(qreal value)
{
    return int(std::round(value)); // std::round rounds halves away from zero
}

QColor white(qreal level, qreal alpha = 1.0)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

// A box blur of the alpha and colour channels, three passes, approximating a Gaussian.
void blur(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (const bool horizontal : {true, false}) {
            const QImage source = image.copy();
            const int length = horizontal ? w : h;
            const int lines = horizontal ? h : w;
            for (int line = 0; line < lines; ++line) {
                for (int i = 0; i < length; ++i) {
                    int sum[4] = {0, 0, 0, 0};
                    int count = 0;
                    for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k) {
                        const QRgb p = horizontal ? source.pixel(k, line) : source.pixel(line, k);
                        sum[0] += qAlpha(p);
                        sum[1] += qRed(p);
                        sum[2] += qGreen(p);
                        sum[3] += qBlue(p);
                        ++count;
                    }
                    const QRgb value = qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
                    if (horizontal)
                        image.setPixel(i, line, value);
                    else
                        image.setPixel(line, i, value);
                }
            }
        }
    }
}

void drawShadow(QPainter &painter, const AliasBadge::Geometry &g, qreal scale, const QSize &pixels)
{
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.scale(scale, scale);
        shadowPainter.setPen(Qt::NoPen);
        shadowPainter.setBrush(QColor::fromRgbF(0, 0, 0, 0.2f));
        // Cast downwards.
        shadowPainter.drawEllipse(g.disc.translated(0, 0.35));
    }
    blur(shadow, roundHalfAway(g.margin * scale / 2));
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, shadow);
    painter.restore();
}

} // namespace

AliasBadge::Geometry AliasBadge::geometry(qreal iconSide)
{
    const bool small = iconSide <= kSmallIconLimit;
    Geometry g;
    const int d = std::max(8, roundHalfAway(iconSide * (small ? 0.52 : 0.26)));
    g.side = d;
    // Bottom left of the icon, lifted by one point (two on large icons).
    const qreal lift = small ? 1 : 2;
    g.badge = QRectF(0, iconSide - lift - d, d, d);

    const qreal m = std::max(0.06 * d, 0.7);
    const qreal p = std::max(std::ceil(m * 0.45), 1.0);
    const qreal q = std::max(std::ceil(m * 0.55 + 0.1925), 1.0);
    const qreal discWidth = std::max(d - 2 * p, 1.0);
    const qreal discHeight = std::max(d - q - p, 1.0);
    // q is the margin below the disc (the shadow's side), p the margin on the other sides.
    g.disc = QRectF(p, d - q - discHeight, discWidth, discHeight);
    g.margin = m;
    g.strokeWidth = std::max(0.04 * d, 0.7);
    g.highlight = QRectF(0.18 * d, d - 0.52 * d - 0.32 * d, 0.64 * d, 0.32 * d);

    const qreal s = std::min(discWidth, discHeight);
    const int a = std::max(small ? 4 : 10, roundHalfAway(0.58 * s));
    const int x = roundHalfAway(g.disc.center().x() - a / 2.0 - 0.01 * s);
    // The asset's origin is its bottom left; measured from the top, its top edge lies a above it.
    const qreal centreFromBottom = d - g.disc.center().y();
    const int yFromBottom = roundHalfAway(centreFromBottom - a / 2.0 - 0.01 * s);
    g.arrow = QRectF(x, d - yFromBottom - a, a, a);
    return g;
}

QImage AliasBadge::arrowAsset()
{
    registerBadgeResources();
    return QImage(QStringLiteral(":/badges/AliasBadgeIcon.png"));
}

std::optional<QImage> AliasBadge::make(const Geometry &g, qreal scale)
{
    const QImage arrow = arrowAsset();
    if (arrow.isNull())
        return std::nullopt;
    const int pixels = std::max(1, int(std::ceil(g.side * scale)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);

    drawShadow(painter, g, scale, image.size());
    painter.setPen(Qt::NoPen);
    painter.setBrush(white(0.82));
    painter.drawEllipse(g.disc);

    QLinearGradient gradient(g.disc.topLeft(), g.disc.bottomLeft());
    gradient.setColorAt(0, white(0.95));
    gradient.setColorAt(1, white(0.80));
    painter.setBrush(gradient);
    painter.drawEllipse(g.disc);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(white(0.74), g.strokeWidth));
    painter.drawEllipse(g.disc);

    painter.setPen(Qt::NoPen);
    painter.setBrush(white(1.0, 0.35));
    painter.drawEllipse(g.highlight);

    painter.drawImage(g.arrow, arrow);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}
