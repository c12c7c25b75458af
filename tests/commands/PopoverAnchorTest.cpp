#include "commands/PopoverAnchor.h"
#include "commands/TagDotImage.h"

#include <gtest/gtest.h>

namespace {

const QRectF bounds(0, 0, 400, 600); // y upwards

TEST(PopoverAnchorTest, ClampedAnchors)
{
    struct Case { QRectF rect; QRectF anchor; };
    const Case cases[] = {
        {{100, 200, 0, 0}, {100.5, 200, 1, 1}},      // a click point: 1 x 1
        {{100, 200, 50, 20}, {125, 200, 1, 20}},     // the middle, full height
        {{-60, 200, 20, 20}, {8, 200, 1, 20}},       // left of the view
        {{450, 200, 20, 20}, {392, 200, 1, 20}},     // beyond the right edge
        {{100, -30, 20, 10}, {110, 1, 1, 1}},        // below the view
        {{100, 590, 20, 40}, {110, 590, 1, 9}},      // over the top
        {{120, 220, -20, -20}, {110, 200, 1, 20}},   // not standardised
    };
    for (const Case &c : cases)
        EXPECT_EQ(PopoverAnchor::clampedPopoverAnchorRect(c.rect, bounds), c.anchor)
            << c.rect.x() << "," << c.rect.y();
    // A view narrower than 16 points: the lower limit wins.
    EXPECT_EQ(PopoverAnchor::clampedPopoverAnchorRect({5, 5, 2, 2}, {0, 0, 10, 10}).x(), 8);
}

TEST(PopoverAnchorTest, PreferredEdges)
{
    using Edge = PopoverAnchor::Edge;
    struct Case { qreal below; qreal above; Edge edge; };
    const Case cases[] = {
        {300, 280, Edge::maxY}, // room on both sides, more below
        {280, 300, Edge::minY}, // more above
        {290, 290, Edge::maxY}, // equal
        {150, 250, Edge::minY}, // only above has enough
        {250, 150, Edge::maxY}, // only below has enough
        {100, 80, Edge::maxY},  // neither: the larger
    };
    for (const Case &c : cases) {
        const QRectF view(0, 0, 400, c.below + c.above + 20);
        EXPECT_EQ(PopoverAnchor::preferredPopoverEdge(QRectF(100, c.below, 20, 20), view), c.edge) << c.below;
    }
    EXPECT_EQ(PopoverAnchor::popoverSide(Edge::maxY), Qt::BottomEdge);
    EXPECT_EQ(PopoverAnchor::popoverSide(Edge::minY), Qt::TopEdge);
}

TEST(PopoverAnchorTest, MovedAnchorsStayInTheView)
{
    using Edge = PopoverAnchor::Edge;
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({100, 300, 1, 20}, bounds, Edge::maxY), QRectF(100, 292, 1, 20));
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({100, 300, 1, 20}, bounds, Edge::minY), QRectF(100, 308, 1, 20));
    // Never below bounds minimum + 1, never above by more than its height.
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({100, 3, 1, 20}, bounds, Edge::maxY).y(), 1);
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({100, 590, 1, 20}, bounds, Edge::minY).y(), 579);
    // Taller than the view: the upper limit is never below the lower one.
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({100, 0, 1, 700}, bounds, Edge::minY).y(), 1);
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({500, 300, 1, 20}, bounds, Edge::minY).x(), 392);
    EXPECT_EQ(PopoverAnchor::offsetPopoverAnchorRect({2, 300, 1, 20}, bounds, Edge::minY).x(), 8);
    // The boundary conversion is its own inverse.
    const QRectF widgetRect(10, 20, 30, 40);
    EXPECT_EQ(PopoverAnchor::toYUp(widgetRect, 600), QRectF(10, 540, 30, 40));
    EXPECT_EQ(PopoverAnchor::fromYUp(PopoverAnchor::toYUp(widgetRect, 600), 600), widgetRect);
}

// Pixels of a 13-point dot drawn at 4x, read at positions given in points from the top left.
class Dot
{
public:
    Dot(TagDotImage::State state, bool hover)
        : m_image(TagDotImage::makeTagDotImage(13, QColor::fromRgbF(1, 0.35, 0.35), state, hover, Qt::blue, 4))
    {
    }
    QColor at(qreal x, qreal y) const { return m_image.pixelColor(int(x * 4), int(y * 4)); }
    bool isWhite(qreal x, qreal y) const { return at(x, y).green() > 200 && at(x, y).alpha() > 200; }

private:
    QImage m_image;
};

TEST(PopoverAnchorTest, DotImagesShowTheirStateUprightAndTheHoverRing)
{
    constexpr qreal d = 13;
    const Dot all(TagDotImage::State::all, false);
    // The check mark's low point lies below the middle of the dot on screen.
    EXPECT_TRUE(all.isWhite(0.43 * d, 0.64 * d));
    EXPECT_FALSE(all.isWhite(0.43 * d, 0.36 * d)) << "the check mark is upside down";
    EXPECT_FALSE(all.isWhite(0.5 * d, 0.5 * d + 2.5));

    const Dot some(TagDotImage::State::some, false);
    EXPECT_TRUE(some.isWhite(0.5 * d, 0.5 * d));
    EXPECT_FALSE(some.isWhite(0.43 * d, 0.64 * d));

    const Dot none(TagDotImage::State::none, false);
    EXPECT_FALSE(none.isWhite(0.5 * d, 0.5 * d));
    EXPECT_NEAR(none.at(0.5 * d, 0.5 * d).alpha(), 128, 3);
    EXPECT_EQ(none.at(0.5 * d, 0.05).alpha(), 0);

    for (TagDotImage::State state : {TagDotImage::State::none, TagDotImage::State::some, TagDotImage::State::all}) {
        const Dot hovered(state, true);
        EXPECT_GT(hovered.at(0.5 * d, 0.2).alpha(), 60);
        EXPECT_GT(hovered.at(0.5 * d, 0.2).blue(), hovered.at(0.5 * d, 0.2).red());
    }
}

} // namespace
