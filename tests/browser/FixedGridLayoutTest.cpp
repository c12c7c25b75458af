#include "browser/FixedGridLayout.h"

#include <gtest/gtest.h>

namespace {

using Index = FixedGridLayout::Index;

FixedGridLayout gridWithCell(qreal side)
{
    FixedGridLayout layout;
    layout.itemSize = QSizeF(side, side);
    return layout;
}

TEST(FixedGridLayoutTest, ColumnsAndContentSizeFollowTheBounds)
{
    struct Case
    {
        const char *name;
        qreal cell;
        QSizeF bounds;
        int count;
        int columns;
        int rows;
        QSizeF content;
    };
    const Case cases[] = {
        {"600 x 500, 11 items: the bounds height wins", 90, {600, 500}, 11, 5, 3, {600, 500}},
        {"600 x 300, 11 items: the content height wins", 90, {600, 300}, 11, 5, 3, {600, 350}},
        {"553 wide: four columns", 90, {553, 400}, 11, 4, 3, {553, 400}},
        {"554 wide: five columns", 90, {554, 400}, 11, 5, 3, {554, 400}},
        {"narrower than one cell: one column, never wider", 90, {100, 300}, 4, 1, 4, {100, 16 + 4 * 90 + 3 * 24 + 16}},
        {"icon size 128, 20 items", 170, {800, 600}, 20, 4, 5, {800, 978}},
        {"no items: the bounds", 90, {600, 500}, 0, 5, 0, {600, 500}},
        {"width 0: one column", 90, {0, 200}, 3, 1, 3, {0, 16 + 3 * 90 + 2 * 24 + 16}},
    };
    for (const Case &c : cases) {
        FixedGridLayout layout = gridWithCell(c.cell);
        layout.prepare(c.bounds, c.count);
        EXPECT_EQ(layout.columns(), c.columns) << c.name;
        EXPECT_EQ(layout.totalRows(), c.rows) << c.name;
        EXPECT_EQ(layout.contentSize(), c.content) << c.name;
    }
}

TEST(FixedGridLayoutTest, FramesFillRowsFromTheTopLeftMargin)
{
    FixedGridLayout layout = gridWithCell(90);
    layout.prepare(QSizeF(600, 500), 11);
    const qreal firstRowX[] = {16, 124, 232, 340, 448};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout.frame(i), QRectF(firstRowX[i], 16, 90, 90)) << i;
    EXPECT_EQ(layout.frame(5), QRectF(16, 130, 90, 90));
    EXPECT_EQ(layout.frame(10), QRectF(16, 244, 90, 90));

    // Narrower than a cell: every item at x 16, one per row; the cell is clipped, not scrolled to.
    layout.prepare(QSizeF(100, 300), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout.frame(i), QRectF(16, 16 + i * 114, 90, 90)) << i;
}

TEST(FixedGridLayoutTest, SectionsContinueOnTheNextRow)
{
    FixedGridLayout layout = gridWithCell(90);
    layout.prepare(QSizeF(600, 500), std::vector<int>{7, 0, 3});
    EXPECT_EQ(layout.totalRows(), 3);
    EXPECT_EQ(layout.frame(Index{0, 6}), QRectF(124, 130, 90, 90));
    EXPECT_EQ(layout.frame(Index{2, 0}), QRectF(16, 244, 90, 90));
    EXPECT_EQ(layout.itemAtRowColumn(2, 2), (Index{2, 2}));
    EXPECT_EQ(layout.itemAtRowColumn(1, 2), std::nullopt); // after section 0's last item
}

TEST(FixedGridLayoutTest, IndexesThatWereNotLaidOutHaveNoFrame)
{
    FixedGridLayout layout = gridWithCell(90);
    layout.prepare(QSizeF(600, 500), 11);
    EXPECT_EQ(layout.frame(11), std::nullopt);
    EXPECT_EQ(layout.frame(-1), std::nullopt);
    EXPECT_EQ(layout.frame(Index{1, 0}), std::nullopt);
    layout.prepare(QSizeF(600, 500), 0);
    EXPECT_EQ(layout.frame(0), std::nullopt);
    EXPECT_TRUE(layout.itemsIntersecting(QRectF(0, 0, 600, 500)).empty());
}

TEST(FixedGridLayoutTest, RectangleQueriesCountOnlyRealOverlap)
{
    FixedGridLayout layout = gridWithCell(90);
    layout.prepare(QSizeF(600, 500), 11);
    struct Case
    {
        const char *name;
        QRectF rect;
        std::vector<int> items;
    };
    const Case cases[] = {
        {"the gap between two rows", QRectF(0, 106, 600, 24), {}},
        {"the gap between two columns", QRectF(106, 0, 18, 500), {}},
        {"touching a cell's right edge", QRectF(106, 20, 10, 10), {}},
        {"touching a cell's top-left corner", QRectF(0, 0, 16, 16), {}},
        {"a corner of one cell", QRectF(100, 100, 10, 10), {0}},
        {"across two rows and columns", QRectF(100, 100, 30, 40), {0, 1, 5, 6}},
        {"everything, the empty places of the last row included", QRectF(0, 0, 600, 500),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"only empty places of the last row", QRectF(300, 250, 200, 50), {}},
        {"a line without area", QRectF(50, 0, 0, 500), {}},
    };
    for (const Case &c : cases) {
        std::vector<int> items;
        for (const Index &index : layout.itemsIntersecting(c.rect))
            items.push_back(index.item);
        EXPECT_EQ(items, c.items) << c.name;
    }
}

TEST(FixedGridLayoutTest, PointsHitTheCellThatContainsThem)
{
    FixedGridLayout layout = gridWithCell(90);
    layout.prepare(QSizeF(600, 500), 11);
    struct Case
    {
        QPointF point;
        std::optional<int> item;
    };
    const Case cases[] = {
        {{16, 16}, 0}, {{105.9, 105.9}, 0}, {{106, 50}, std::nullopt}, {{124, 130}, 6},
        {{10, 50}, std::nullopt}, {{20, 110}, std::nullopt}, {{450, 250}, std::nullopt}, {{20, 250}, 10},
    };
    for (const Case &c : cases) {
        const auto hit = layout.itemAt(c.point);
        EXPECT_EQ(hit ? std::optional<int>(hit->item) : std::nullopt, c.item) << c.point.x() << "," << c.point.y();
    }
}

} // namespace
