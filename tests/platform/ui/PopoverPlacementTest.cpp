#include "platform/ui/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

using Side = PopoverPlacement::Side;

TEST(PopoverPlacementTest, CentredOnItsAnchorWithinTheWindowAndTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect window(1000, 100, 800, 600); // right edge at x 1799
    const struct
    {
        const char *label;
        QRect anchor;
        QRect window;
        QSize size;
        Side side;
        QRect expected;
    } cases[] = {
        {"room on every side", {1300, 140, 30, 24}, window, {200, 100}, Side::below, {1214, 168, 200, 100}},
        {"a toolbar button at the window's right edge", {1760, 140, 30, 24}, window, {360, 100}, Side::below,
         {1440, 168, 360, 100}},
        {"a status bar button at the left edge", {1004, 670, 24, 24}, window, {300, 200}, Side::above,
         {1000, 466, 300, 200}},
        {"a window narrower than the popover keeps it on the screen", {1880, 140, 30, 24}, {1850, 100, 70, 600},
         {360, 100}, Side::below, {1560, 168, 360, 100}},
        {"no room below turns it above", {1300, 1040, 30, 24}, {1000, 500, 800, 580}, {200, 100}, Side::below,
         {1214, 936, 200, 100}},
        {"no room above turns it below", {1300, 20, 30, 24}, {1000, 0, 800, 600}, {200, 100}, Side::above,
         {1214, 48, 200, 100}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PopoverPlacement::frame(c.anchor, c.window, screen, c.size, c.side, 4), c.expected) << c.label;
    }
}

} // namespace
