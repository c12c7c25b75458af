#include "tags/TagIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// A 16 by 16 icon (also at 32 by 32 pixels): a white opaque square in the middle of a
// transparent field.
QIcon squareIcon()
{
    QIcon icon;
    for (const int side : {16, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(QRect(side / 4, side / 4, side / 2, side / 2), Qt::white);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

TEST(TagIconTest, NothingToTintReturnsTheVeryIcon)
{
    const QIcon icon = squareIcon();
    EXPECT_EQ(iconTintedForTagColors(icon, {}).cacheKey(), icon.cacheKey());
    EXPECT_EQ(iconTintedForTagColors(icon, {TagColor::None, TagColor::Red}).cacheKey(), icon.cacheKey());
    EXPECT_EQ(iconTintedWithTagColor(icon, TagColor::None).cacheKey(), icon.cacheKey());
    EXPECT_NE(iconTintedForTagColors(icon, {TagColor::Orange}).cacheKey(), icon.cacheKey());
}

TEST(TagIconTest, OnlyPaintedPixelsTakeTheFirstColour)
{
    const QIcon tinted = iconTintedForTagColors(squareIcon(), {TagColor::Orange, TagColor::Red});
    for (const qreal scale : {1.0, 2.0}) {
        const QImage image = tinted.pixmap(QSize(16, 16), scale).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), int(16 * scale));
        const QColor outside = image.pixelColor(0, 0);
        EXPECT_EQ(outside.alpha(), 0) << "transparent parts stay clear";
        // White washed with orange (1.0, 0.6, 0.2) at 0.35: 0.65 + 0.35 * c per channel.
        const QColor inside = image.pixelColor(int(8 * scale), int(8 * scale));
        EXPECT_EQ(inside.alpha(), 255);
        EXPECT_NEAR(inside.redF(), 1.0, 0.01);
        EXPECT_NEAR(inside.greenF(), 0.65 + 0.35 * 0.6, 0.01);
        EXPECT_NEAR(inside.blueF(), 0.65 + 0.35 * 0.2, 0.01);
    }
}

TEST(TagIconTest, PaintingDrawsTheTintIntoTheRectangle)
{
    const QIcon tinted = iconTintedWithTagColor(squareIcon(), TagColor::Blue);
    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    tinted.paint(&painter, QRect(0, 0, 32, 32));
    painter.end();
    const QColor inside = canvas.pixelColor(16, 16);
    EXPECT_NEAR(inside.blueF(), 1.0, 0.01);
    EXPECT_NEAR(inside.redF(), 0.65 + 0.35 * 0.3, 0.02);
    EXPECT_EQ(canvas.pixelColor(1, 1).alpha(), 0);
}

} // namespace
