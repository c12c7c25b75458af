#include "browser/MarqueeSelection.h"

#include <gtest/gtest.h>

namespace {

using Mode = MarqueeSelection::Mode;

TEST(MarqueeSelectionTest, ModifiersChooseHowTouchedItemsCombine)
{
    struct Case
    {
        const char *name;
        bool shift;
        bool ctrl;
        QSet<int> initial;
        QSet<int> hits;
        QSet<int> expected;
    };
    const Case cases[] = {
        {"plain: the touched items alone", false, false, {1, 2}, {2, 3}, {2, 3}},
        {"plain, nothing touched: empty", false, false, {1, 2}, {}, {}},
        {"Shift: everything selected before stays", true, false, {1, 2}, {2, 3}, {1, 2, 3}},
        {"Ctrl: every touched item flips", false, true, {1, 2}, {2, 3}, {1, 3}},
        {"Ctrl wins over Shift", true, true, {1, 2}, {2, 3}, {1, 3}},
        {"Ctrl, nothing touched: the selection at arming", false, true, {1, 2}, {}, {1, 2}},
    };
    for (const Case &c : cases) {
        const Mode mode = MarqueeSelection::modeFor(c.shift, c.ctrl);
        EXPECT_EQ(MarqueeSelection::combine(c.initial, c.hits, mode), c.expected) << c.name;
    }
}

TEST(MarqueeSelectionTest, DraggingBackRestoresTheStateAtArming)
{
    for (const bool shift : {false, true}) {
        for (const bool ctrl : {false, true}) {
            const QSet<int> initial{4, 7};
            const Mode mode = MarqueeSelection::modeFor(shift, ctrl);
            const QSet<int> wide = MarqueeSelection::combine(initial, {4, 5, 6}, mode);
            EXPECT_NE(wide, initial);
            // The rectangle shrinks again so that 5 and 6 leave it: both return to their state at
            // arming, whatever the marquee did to them on the way.
            const QSet<int> back = MarqueeSelection::combine(initial, {4}, mode);
            EXPECT_EQ(back.contains(5), false) << shift << ctrl;
            EXPECT_EQ(back.contains(6), false) << shift << ctrl;
            EXPECT_EQ(back.contains(7), shift || ctrl) << shift << ctrl;
            EXPECT_EQ(MarqueeSelection::combine(initial, {}, mode), ctrl || shift ? initial : QSet<int>()) << shift << ctrl;
        }
    }
}

TEST(MarqueeSelectionTest, BecomesActiveAfterThreePoints)
{
    MarqueeSelection marquee;
    EXPECT_EQ(marquee.moveTo(QPointF(50, 50)), std::nullopt); // idle: not armed
    marquee.arm(QPointF(100, 100), Mode::replace);
    EXPECT_TRUE(marquee.isArmed());
    EXPECT_EQ(marquee.moveTo(QPointF(102, 102)), std::nullopt); // 2.83 points
    EXPECT_FALSE(marquee.isActive());
    EXPECT_EQ(marquee.moveTo(QPointF(103, 100)), QRectF(100, 100, 3, 0));
    EXPECT_TRUE(marquee.isActive());
    // Once active it stays active, also back near the start.
    EXPECT_EQ(marquee.moveTo(QPointF(101, 101)), QRectF(100, 100, 1, 1));
    EXPECT_TRUE(marquee.finish());
    EXPECT_FALSE(marquee.isArmed());
    EXPECT_FALSE(marquee.finish()); // a second finish: nothing was active

    marquee.arm(QPointF(0, 0), Mode::unite);
    marquee.moveTo(QPointF(1, 1));
    EXPECT_FALSE(marquee.finish()); // a click without a drag
    EXPECT_EQ(marquee.mode(), Mode::replace);
}

TEST(MarqueeSelectionTest, TheRectangleIsTheSameWhicheverWayTheDragGoes)
{
    const QRectF expected(10, 20, 90, 60);
    EXPECT_EQ(MarqueeSelection::rectBetween(QPointF(10, 20), QPointF(100, 80)), expected);
    EXPECT_EQ(MarqueeSelection::rectBetween(QPointF(100, 80), QPointF(10, 20)), expected);
    EXPECT_EQ(MarqueeSelection::rectBetween(QPointF(100, 20), QPointF(10, 80)), expected);
}

} // namespace
