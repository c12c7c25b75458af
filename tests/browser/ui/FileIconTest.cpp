#include "browser/AliasBadge.h"
#include "browser/AliasIconEngine.h"
#include "platform/SymbolIcon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(AliasBadgeTest, GeometryOfTheSmallAndTheLargeIcon)
{
    const AliasBadge::Geometry small = AliasBadge::geometry(16);
    EXPECT_EQ(small.side, 8);
    EXPECT_EQ(small.badge, QRectF(0, 16 - 1 - 8, 8, 8)); // one point above the bottom edge
    EXPECT_EQ(small.disc, QRectF(1, 1, 6, 6));
    EXPECT_EQ(small.arrow, QRectF(2, 2, 4, 4));

    const AliasBadge::Geometry large = AliasBadge::geometry(64);
    EXPECT_EQ(large.side, 17);
    EXPECT_EQ(large.badge, QRectF(0, 64 - 2 - 17, 17, 17));
    EXPECT_EQ(large.disc, QRectF(1, 1, 15, 15));
    // x 3, y 3 measured from the badge's bottom edge is y 4 from its top.
    EXPECT_EQ(large.arrow, QRectF(3, 17 - 3 - 10, 10, 10));
}

TEST(AliasBadgeTest, TheBadgeDrawsTheDiscAndTheArrow)
{
    ASSERT_FALSE(AliasBadge::arrowAsset().isNull());
    const auto badge = AliasBadge::make(AliasBadge::geometry(64), 2.0);
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(badge->size(), QSize(34, 34));
    // The disc's rim is light grey; the arrow near its centre is dark.
    const QColor rim = badge->pixelColor(17, 4);
    EXPECT_GT(rim.alpha(), 200);
    EXPECT_GT(rim.red(), 150);
    int dark = 0;
    for (int y = 6; y < 26; ++y)
        for (int x = 6; x < 26; ++x)
            dark += badge->pixelColor(x, y).lightness() < 60;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(badge->pixelColor(0, 0).alpha(), 0);
}

TEST(AliasBadgeTest, AliasIconsCarryTheBadgeInTheirBottomLeftCorner)
{
    QPixmap white(64, 64);
    white.fill(Qt::white);
    const QIcon icon = AliasIconEngine::compose(QIcon(white), 64);
    const QImage image = icon.pixmap(QSize(64, 64), 1.0).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.pixelColor(60, 4), QColor(Qt::white)) << "far from the badge";
    int changed = 0;
    for (int y = 45; y < 62; ++y)
        for (int x = 0; x < 17; ++x)
            changed += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(changed, 20);
}

} // namespace
