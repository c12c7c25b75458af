#include "window/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace WindowGeometry {

namespace {
double frameValue(const WindowState &state, const char *key, double fallback)
{
    const auto found = state.windowFrame.constFind(QString::fromLatin1(key));
    return found == state.windowFrame.constEnd() ? fallback : found.value();
}

constexpr double minimumTopHeight = 200;
constexpr double minimumBottomHeight = 150;
constexpr double defaultBottomHeight = 280;
constexpr double minimumPaneWidth = 250;
constexpr double minimumWidthTotal = 500;
} // namespace

QRect initialWindowRect(const WindowState &state, const std::optional<WindowSize> &lastResized,
                        const std::optional<WindowSize> &windowSize)
{
    double width = frameValue(state, "width", 1200);
    double height = frameValue(state, "height", 700);
    if (windowSize) {
        width = windowSize->width;
        height = windowSize->height;
    } else if (lastResized) {
        width = lastResized->width;
        height = lastResized->height;
    }
    const double x = frameValue(state, "x", 100);
    const double y = frameValue(state, "y", 100);
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(width)), int(std::lround(height)));
}

double resolvedTopPanesHeight(double height, double dividerThickness, std::optional<double> preferredTop,
                              std::optional<double> preferredBottom)
{
    const double top = preferredTop ? std::max(*preferredTop, minimumTopHeight)
                                    : std::max(height - defaultBottomHeight - dividerThickness, minimumTopHeight);
    if (height <= 0)
        return top;
    const double bottom = preferredBottom ? std::max(*preferredBottom, minimumBottomHeight) : defaultBottomHeight;
    const double candidate = std::min(height - dividerThickness - bottom, top);
    return std::min(std::max(candidate, minimumTopHeight),
                    std::max(height - dividerThickness - minimumBottomHeight, minimumTopHeight));
}

double paneDividerPosition(double left, double right, double available)
{
    const double total = std::max(left + right, minimumWidthTotal);
    const double position = left / total * available;
    return std::min(std::max(position, minimumPaneWidth), std::max(available - minimumPaneWidth, minimumPaneWidth));
}

double equalPaneWidth(double available)
{
    return std::max(std::floor(std::max(available, 0.0) * 0.5), minimumPaneWidth);
}

} // namespace WindowGeometry
