#pragma once

#include "model/WindowSize.h"
#include "model/WindowState.h"

#include <QRect>
#include <optional>

// The arithmetic of window frames and split dividers, apart from any widget so it can be
// checked with plain numbers.
namespace WindowGeometry {

inline constexpr double minimumWindowWidth = 800;
inline constexpr double minimumWindowHeight = 600;

// The rectangle (client area, screen coordinates) of a new window: the size given, else the
// last resized size, else the stored frame's size (each missing key 1200 x 700); the origin is
// always the stored frame's (each missing key 100).
QRect initialWindowRect(const WindowState &state, const std::optional<WindowSize> &lastResized,
                        const std::optional<WindowSize> &windowSize);

// Where the divider between the top panes and the bottom pane goes in a column of the given
// height with a divider of the given thickness. The top row never falls below 200 and leaves the
// bottom row at least 150 where the height allows both.
double resolvedTopPanesHeight(double height, double dividerThickness, std::optional<double> preferredTop,
                              std::optional<double> preferredBottom);

// Where the divider between the left and right pane goes when widths left and right were stored
// and `available` points are there now: the stored proportion (of at least 500) of the available
// width, each pane keeping 250 where the width allows; the left pane keeps its 250 otherwise.
double paneDividerPosition(double left, double right, double available);

// Both widths when the two top panes share `available` points equally: at least 250.
double equalPaneWidth(double available);

} // namespace WindowGeometry
