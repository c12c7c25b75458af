#include "tabs/WorkspaceTabGeometry.h"

#include "platform/L10n.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace WorkspaceTabGeometry {

double pillWidth(double scrollWidth, int itemCount, double spacing)
{
    if (itemCount <= 0)
        return minimumPillWidth;
    return std::max(minimumPillWidth, std::floor((scrollWidth - itemCount * spacing) / itemCount));
}

double stackWidth(int itemCount, double itemWidth, double spacing)
{
    return itemCount <= 0 ? 0 : itemCount * itemWidth + (itemCount - 1) * spacing;
}

double documentWidth(double scrollWidth, double stackFittingWidth)
{
    return std::max(scrollWidth, stackFittingWidth);
}

double barHeight(double stackFittingHeight)
{
    return std::max(stackFittingHeight, minimumPillRowHeight) + 2 * tabsInsetInTrack + 2 * trackVerticalInset;
}

QList<int> separatorPairs(const QList<StripItem> &items)
{
    QList<int> pairs;
    const auto plain = [](const StripItem &item) { return item.isPill && !item.isSelected && !item.isPointerInside; };
    for (int k = 0; k + 1 < items.size(); ++k) {
        if (plain(items[k]) && plain(items[k + 1]))
            pairs.append(k);
    }
    return pairs;
}

QRectF separatorFrame(const QRectF &left, const QRectF &right, double stripHeight)
{
    // Halves round away from zero, as the strip's own rounding does.
    const double x = std::round((left.right() + right.left()) / 2) + 4;
    const double h = std::max(stripHeight - 12, 0.0);
    const double y = std::floor((stripHeight - h) / 2);
    return {x, y, 1, h};
}

Fades fadeVisibility(bool barShown, int tabCount, double visibleX, double visibleWidth, double documentWidth)
{
    if (!barShown || tabCount < 2)
        return {};
    if (visibleWidth > 1 && documentWidth > 1 && documentWidth > visibleWidth + 1)
        return {visibleX > 1, visibleX + visibleWidth < documentWidth - 1};
    return {};
}

double maximumScrollOffset(double visibleWidth, double documentWidth)
{
    return std::max(0.0, documentWidth - visibleWidth);
}

std::optional<double> scrollTarget(double visibleX, double visibleWidth, double documentWidth, double pillMinX,
                                   double pillMaxX)
{
    const double maximum = maximumScrollOffset(visibleWidth, documentWidth);
    if (maximum <= 1)
        return visibleX != 0 ? std::optional<double>(0) : std::nullopt;
    double target = 0;
    if (visibleX + scrollMargin > pillMinX)
        target = pillMinX - scrollMargin;
    else if (pillMaxX > visibleX + visibleWidth - scrollMargin)
        target = pillMaxX - visibleWidth + scrollMargin;
    else
        return std::nullopt;
    return std::clamp(target, 0.0, maximum);
}

int dropIndex(const QList<double> &midpoints, double x, const QList<int> &visibleTabIndices, int tabCount)
{
    for (int j = 0; j < midpoints.size(); ++j) {
        if (midpoints[j] > x)
            return j < visibleTabIndices.size() ? visibleTabIndices[j] : tabCount;
    }
    return tabCount;
}

std::optional<int> dropGapVisibleIndex(std::optional<int> dropTargetIndex, const QList<int> &visibleTabIndices,
                                       int visibleCount)
{
    if (!dropTargetIndex)
        return std::nullopt;
    const auto before = std::count_if(visibleTabIndices.cbegin(), visibleTabIndices.cend(),
                                      [&](int index) { return index < *dropTargetIndex; });
    return std::min(int(before), visibleCount);
}

std::optional<int> springLoadTabIndex(const QList<StripItem> &items, const QPointF &point)
{
    int pills = 0;
    for (const StripItem &item : items) {
        if (!item.isPill)
            continue;
        if (item.frame.contains(point))
            return pills;
        ++pills;
    }
    return std::nullopt;
}

int selectionAfterClose(int selectedIndex, int closedIndex, int newCount)
{
    if (selectedIndex >= newCount)
        return std::max(newCount - 1, 0);
    if (closedIndex < selectedIndex)
        return selectedIndex - 1;
    if (closedIndex == selectedIndex)
        return std::max(selectedIndex - 1, 0);
    return selectedIndex;
}

int selectionAfterDetach(int selectedIndex, int detachedIndex, int newCount)
{
    if (selectedIndex >= newCount)
        return std::max(newCount - 1, 0);
    if (detachedIndex < selectedIndex)
        return selectedIndex - 1;
    if (detachedIndex == selectedIndex)
        return std::max(detachedIndex - 1, 0);
    return selectedIndex;
}

int moveDestination(int from, int to, int count)
{
    const int destination = std::clamp(to, 0, count);
    return from < destination ? destination - 1 : destination;
}

int clampedInsertIndex(int index, int count)
{
    return std::clamp(index, 0, count);
}

int nextIndex(int selectedIndex, int count)
{
    return count <= 0 ? 0 : (selectedIndex + 1) % count;
}

int previousIndex(int selectedIndex, int count)
{
    return count <= 0 ? 0 : (selectedIndex - 1 + count) % count;
}

QString untitledWorkspaceName(int n)
{
    if (n == 1)
        return L10n::text(QStringLiteral("workspace.untitled"));
    return L10n::format(QStringLiteral("workspace.untitled.numbered"), {QLocale().toString(n)});
}

BarLayout barLayout(const QSizeF &viewSize, double topInset, double barHeight, double contentBottom)
{
    BarLayout layout;
    const double width = viewSize.width();
    layout.bar = QRectF(0, topInset, width, barHeight);
    layout.addButton = QRectF(width - addButtonTrailing - addButtonSide,
                              layout.bar.center().y() - addButtonSide / 2, addButtonSide, addButtonSide);
    const double trackLeft = trackLeadingInset;
    const double trackRight = layout.addButton.left() - trackTrailingInset;
    const double trackTop = layout.bar.top() + trackVerticalInset;
    const double trackHeight = std::max(0.0, barHeight - 2 * trackVerticalInset);
    layout.track = QRectF(trackLeft, trackTop, std::max(0.0, trackRight - trackLeft), trackHeight);
    layout.scroll = QRectF(layout.track.left(), layout.track.top() + tabsInsetInTrack, layout.track.width(),
                           std::max(0.0, trackHeight - 2 * tabsInsetInTrack));
    layout.leftFade = QRectF(layout.scroll.left(), layout.scroll.top(), fadeWidth, layout.scroll.height());
    layout.rightFade =
        QRectF(layout.scroll.right() - fadeWidth, layout.scroll.top(), fadeWidth, layout.scroll.height());
    const double contentTop = layout.bar.bottom();
    layout.content = QRectF(0, contentTop, width, std::max(0.0, viewSize.height() + contentBottom - contentTop));
    return layout;
}

} // namespace WorkspaceTabGeometry
