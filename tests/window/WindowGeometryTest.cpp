#include "window/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

WindowState stateWithFrame(QMap<QString, double> frame)
{
    WindowState state = WindowState::builtIn();
    state.windowFrame = std::move(frame);
    return state;
}

TEST(WindowGeometryTest, NewWindowRectangles)
{
    struct Case
    {
        const char *name;
        WindowState state;
        std::optional<WindowSize> lastResized;
        std::optional<WindowSize> given;
        QRect expected;
    };
    const QMap<QString, double> storedFrame = {{"x", 300}, {"y", 200}, {"width", 1000}, {"height", 640}};
    const Case cases[] = {
        {"nothing stored", WindowState::builtIn(), std::nullopt, std::nullopt, QRect(100, 100, 1200, 700)},
        {"last resized size, stored origin", stateWithFrame(storedFrame), WindowSize{900, 650}, std::nullopt,
         QRect(300, 200, 900, 650)},
        {"given size wins, origin stays", stateWithFrame(storedFrame), WindowSize{900, 650}, WindowSize{1024, 768},
         QRect(300, 200, 1024, 768)},
        {"stored frame size", stateWithFrame(storedFrame), std::nullopt, std::nullopt, QRect(300, 200, 1000, 640)},
        {"missing keys fall back one by one", stateWithFrame({{"x", 40}, {"height", 900}}), std::nullopt, std::nullopt,
         QRect(40, 100, 1200, 900)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowGeometry::initialWindowRect(c.state, c.lastResized, c.given), c.expected) << c.name;
}

TEST(WindowGeometryTest, DividerBetweenTopPanesAndBottomPane)
{
    struct Case
    {
        double height;
        std::optional<double> top;
        std::optional<double> bottom;
        double expected;
    };
    const Case cases[] = {
        {600, 500, 50, 449},               // the bottom row keeps 150
        {600, std::nullopt, std::nullopt, 319}, // default bottom 280
        {600, 100, std::nullopt, 200},     // the top row keeps 200
        {300, 500, 200, 200},              // too low for both: the top keeps its 200
        {0, 350, std::nullopt, 350},       // no height yet: the preferred top
        {0, std::nullopt, std::nullopt, 200},
        {900, 400, 300, 400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowGeometry::resolvedTopPanesHeight(c.height, 1, c.top, c.bottom), c.expected)
            << "height " << c.height;
}

TEST(WindowGeometryTest, DividerBetweenLeftAndRightPane)
{
    struct Case
    {
        double left;
        double right;
        double available;
        double expected;
    };
    const Case cases[] = {
        {300, 300, 1000, 500}, // the proportion, not the width
        {100, 100, 1000, 250}, // below a sum of 500 the proportion is taken of 500
        {900, 100, 800, 550},  // the right pane keeps 250
        {450, 450, 400, 250},  // too narrow: the left pane keeps 250
        {600, 200, 1200, 900},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowGeometry::paneDividerPosition(c.left, c.right, c.available), c.expected)
            << c.left << "/" << c.right << " in " << c.available;
}

TEST(WindowGeometryTest, EqualPaneWidths)
{
    EXPECT_EQ(WindowGeometry::equalPaneWidth(1000 - 1), 499);
    EXPECT_EQ(WindowGeometry::equalPaneWidth(480 - 1), 250);
    EXPECT_EQ(WindowGeometry::equalPaneWidth(-10), 250);
}

} // namespace
