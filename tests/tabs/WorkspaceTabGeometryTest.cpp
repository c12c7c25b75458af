#include "tabs/WorkspaceTabGeometry.h"

#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace Geometry = WorkspaceTabGeometry;

namespace {

TEST(WorkspaceTabGeometryTest, PillsShareTheStripButNeverGetNarrowerThan150)
{
    struct Case
    {
        double width;
        int count;
        double expected;
    };
    const Case cases[] = {
        {800, 3, 262},  // (800 - 12) / 3
        {500, 4, 150},  // (500 - 16) / 4 = 121, raised
        {800, 4, 196},  // drop gap among 3 pills counts as a fourth item
        {1000, 1, 996}, // one pill takes the strip
        {610, 4, 150},  // 148.5 rounds down before the minimum
        {0, 0, 150},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry::pillWidth(c.width, c.count), c.expected) << c.width << " " << c.count;
    // Too narrow: the document grows past the visible strip and scrolls.
    EXPECT_GT(Geometry::documentWidth(500, Geometry::stackWidth(4, 150)), 500);
    EXPECT_EQ(Geometry::documentWidth(800, Geometry::stackWidth(3, 262)), 800);
}

TEST(WorkspaceTabGeometryTest, BarHeightIsThePillRowPlusTwelve)
{
    EXPECT_EQ(Geometry::barHeight(24), 36);
    EXPECT_EQ(Geometry::barHeight(18), 34); // at least 22
    EXPECT_EQ(Geometry::barHeight(0), 34);
}

TEST(WorkspaceTabGeometryTest, SeparatorsStandOnlyBetweenPlainPills)
{
    const auto pill = [](bool selected, bool hovered) {
        Geometry::StripItem item;
        item.isPill = true;
        item.isSelected = selected;
        item.isPointerInside = hovered;
        return item;
    };
    Geometry::StripItem gap;
    // Four pills, the second selected: only between the third and the fourth.
    EXPECT_EQ(Geometry::separatorPairs({pill(false, false), pill(true, false), pill(false, false), pill(false, false)}),
              QList<int>{2});
    // Hovering the fourth removes that one too.
    EXPECT_TRUE(
        Geometry::separatorPairs({pill(false, false), pill(true, false), pill(false, false), pill(false, true)})
            .isEmpty());
    // The drop gap is no pill.
    EXPECT_TRUE(Geometry::separatorPairs({pill(false, false), gap, pill(false, false)}).isEmpty());
    EXPECT_EQ(Geometry::separatorPairs({pill(false, false), pill(false, false), pill(false, false)}),
              (QList<int>{0, 1}));

    const QRectF frame = Geometry::separatorFrame(QRectF(0, 0, 150, 24), QRectF(154, 0, 150, 24), 24);
    EXPECT_EQ(frame, QRectF(156, 6, 1, 12));
    EXPECT_EQ(Geometry::separatorFrame(QRectF(0, 0, 10, 8), QRectF(14, 0, 10, 8), 8).height(), 0);
}

TEST(WorkspaceTabGeometryTest, FadesShowOnTheSidesThatHaveMoreStrip)
{
    struct Case
    {
        bool shown;
        int tabs;
        double x;
        double visible;
        double document;
        Geometry::Fades expected;
    };
    const Case cases[] = {
        {true, 5, 0, 500, 800, {false, true}},    // at the start
        {true, 5, 1, 500, 800, {false, true}},    // within a point of it
        {true, 5, 150, 500, 800, {true, true}},   // in between
        {true, 5, 299, 500, 800, {true, false}},  // within a point of the end
        {true, 5, 300, 500, 800, {true, false}},  // at the end
        {true, 5, 0, 500, 501, {false, false}},   // no more than a point wider
        {true, 1, 150, 500, 800, {false, false}}, // fewer than two tabs
        {false, 5, 150, 500, 800, {false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry::fadeVisibility(c.shown, c.tabs, c.x, c.visible, c.document), c.expected) << c.x;
}

TEST(WorkspaceTabGeometryTest, ScrollingBringsTheSelectedPillInsideA16PointMargin)
{
    struct Case
    {
        double x;
        double pillMin;
        double pillMax;
        std::optional<double> expected;
    };
    // A strip of 500 over a document of 1200.
    const Case cases[] = {
        {0, 600, 750, 266},   // cut off at the right: ends 16 inside
        {400, 300, 450, 284}, // cut off at the left: starts 16 inside
        {0, 100, 250, {}},    // inside the margins: no scroll at all
        {600, 2, 152, 0},     // never below 0
        {0, 1050, 1200, 700}, // never past the end
        {0, 490, 640, 156},   // inside the view but within the margin
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry::scrollTarget(c.x, 500, 1200, c.pillMin, c.pillMax), c.expected) << c.pillMin;
    // Everything fits: back to 0, or nothing when already there.
    EXPECT_EQ(Geometry::scrollTarget(30, 500, 501, 0, 150), std::optional<double>(0));
    EXPECT_EQ(Geometry::scrollTarget(0, 500, 501, 0, 150), std::nullopt);
}

TEST(WorkspaceTabGeometryTest, DropIndexFollowsTheMidpointsOfPillsAndGap)
{
    // Tab 1 of three is dragged; the strip shows pill 0, the gap, pill 2 (150 wide, 4 apart).
    const QList<double> midpoints{75, 229, 383};
    const QList<int> visible{0, 2};
    struct Case
    {
        double x;
        int expected;
    };
    const Case cases[] = {
        {10, 0},  // left half of the first pill: first
        {100, 2}, // right half of the first pill, left half of the gap: stays where it was
        {240, 3}, // right half of the gap: behind the third pill, last
        {500, 3}, // beyond everything
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry::dropIndex(midpoints, c.x, visible, 3), c.expected) << c.x;

    // The gap before the first visible pill whose tab lies at or after the target.
    EXPECT_EQ(Geometry::dropGapVisibleIndex(std::nullopt, {0, 1, 3, 4}, 4), std::nullopt);
    EXPECT_EQ(Geometry::dropGapVisibleIndex(0, {0, 1, 3, 4}, 4), 0);
    EXPECT_EQ(Geometry::dropGapVisibleIndex(4, {0, 1, 3, 4}, 4), 3); // tab 2 of 5 dragged, target 4
    EXPECT_EQ(Geometry::dropGapVisibleIndex(99, {0, 1, 3, 4}, 4), 4);
}

TEST(WorkspaceTabGeometryTest, SpringLoadCountsPillsBeforeTheOneUnderThePointer)
{
    const auto pill = [](double x) {
        Geometry::StripItem item;
        item.isPill = true;
        item.frame = QRectF(x, 0, 150, 24);
        return item;
    };
    Geometry::StripItem gap;
    gap.frame = QRectF(154, 0, 150, 24);
    const QList<Geometry::StripItem> items{pill(0), gap, pill(308), pill(462)};
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {10, 10}), 0);
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {400, 10}), 1);
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {500, 10}), 2);
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {200, 10}), std::nullopt); // over the gap
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {306, 10}), std::nullopt); // between pills
    EXPECT_EQ(Geometry::springLoadTabIndex(items, {700, 10}), std::nullopt);
}

TEST(WorkspaceTabGeometryTest, SelectionAfterATabLeaves)
{
    struct Case
    {
        int selected;
        int removed;
        int newCount;
        int expected;
    };
    // Closing: the selected third of five selects the second; the selected first the new first;
    // left of the selection keeps the same tab; right of it changes nothing; the selected last
    // selects the new last.
    const Case closing[] = {{2, 2, 4, 1}, {0, 0, 4, 0}, {3, 1, 4, 2}, {1, 3, 4, 1}, {4, 4, 4, 3}};
    for (const Case &c : closing)
        EXPECT_EQ(Geometry::selectionAfterClose(c.selected, c.removed, c.newCount), c.expected) << c.selected;
    // Detaching: the selected first of three, the selected last, one after the selection.
    const Case detaching[] = {{0, 0, 2, 0}, {2, 2, 2, 1}, {0, 2, 2, 0}, {2, 0, 2, 1}};
    for (const Case &c : detaching)
        EXPECT_EQ(Geometry::selectionAfterDetach(c.selected, c.removed, c.newCount), c.expected) << c.selected;
}

TEST(WorkspaceTabGeometryTest, MovingInsertingAndCyclingIndices)
{
    EXPECT_EQ(Geometry::moveDestination(1, 0, 3), 0);
    EXPECT_EQ(Geometry::moveDestination(1, 2, 3), 1); // before itself: unchanged
    EXPECT_EQ(Geometry::moveDestination(1, 3, 3), 2);
    EXPECT_EQ(Geometry::moveDestination(0, 99, 3), 2);
    EXPECT_EQ(Geometry::clampedInsertIndex(-3, 2), 0);
    EXPECT_EQ(Geometry::clampedInsertIndex(99, 2), 2);
    EXPECT_EQ(Geometry::nextIndex(2, 3), 0);
    EXPECT_EQ(Geometry::previousIndex(0, 3), 2);
}

TEST(WorkspaceTabGeometryTest, UntitledNamesNumberFromTheSecond)
{
    EXPECT_EQ(Geometry::untitledWorkspaceName(1), L10n::text(QStringLiteral("workspace.untitled")));
    EXPECT_EQ(Geometry::untitledWorkspaceName(2), L10n::format(QStringLiteral("workspace.untitled.numbered"), {"2"}));
    EXPECT_NE(Geometry::untitledWorkspaceName(1), Geometry::untitledWorkspaceName(2));
}

TEST(WorkspaceTabGeometryTest, BarLayoutPlacesTrackButtonFadesAndContent)
{
    const Geometry::BarLayout shown = Geometry::barLayout(QSizeF(1000, 600), 10, 36, -24);
    EXPECT_EQ(shown.bar, QRectF(0, 10, 1000, 36));
    EXPECT_EQ(shown.addButton, QRectF(968, 16, 24, 24));
    EXPECT_EQ(shown.track, QRectF(4, 14, 960, 28));
    EXPECT_EQ(shown.scroll, QRectF(4, 16, 960, 24));
    EXPECT_EQ(shown.leftFade, QRectF(4, 16, 14, 24));
    EXPECT_EQ(shown.rightFade, QRectF(950, 16, 14, 24));
    EXPECT_EQ(shown.content, QRectF(0, 46, 1000, 530));
    // Hidden: the content starts at the top inset.
    EXPECT_EQ(Geometry::barLayout(QSizeF(1000, 600), 10, 0, 0).content, QRectF(0, 10, 1000, 590));
}

} // namespace
