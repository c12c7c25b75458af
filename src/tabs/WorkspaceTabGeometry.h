#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// The arithmetic of a window's workspace tab bar and tab list, free of widgets: pill widths,
// document width, separators, edge fades, the scroll target, drop and spring-load indices, the
// bar height, the selection after a tab leaves, and untitled names. Lengths are pixels.
namespace WorkspaceTabGeometry {

inline constexpr double stackSpacing = 4;
inline constexpr double minimumPillWidth = 150;
inline constexpr double minimumDropGapWidth = 120;
inline constexpr double scrollMargin = 16;
inline constexpr double minimumPillRowHeight = 22;
inline constexpr double trackVerticalInset = 4;
inline constexpr double tabsInsetInTrack = 2;
inline constexpr double trackLeadingInset = 4;
inline constexpr double trackTrailingInset = 4;
inline constexpr double shownBarHeight = 36;
inline constexpr double addButtonSide = 24;
inline constexpr double addButtonTrailing = 8;
inline constexpr double fadeWidth = 14;

// Width of every pill (and of the drop gap) when itemCount items share scrollWidth: never below
// 150, rounded down before the minimum applies.
double pillWidth(double scrollWidth, int itemCount, double spacing = stackSpacing);
// Width of the items laid side by side.
double stackWidth(int itemCount, double itemWidth, double spacing = stackSpacing);
// The scrollable document: at least as wide as the visible strip.
double documentWidth(double scrollWidth, double stackFittingWidth);

// Height of a shown bar for a pill row of the given fitting height.
double barHeight(double stackFittingHeight);

// One arranged item of the strip, as the separators and the spring-load see it.
struct StripItem
{
    bool isPill = false;
    bool isSelected = false;
    bool isPointerInside = false;
    QRectF frame; // in the strip's own coordinates
};

// Indices k for which a separator stands between items k and k + 1: both are pills, and neither
// is selected nor under the pointer.
QList<int> separatorPairs(const QList<StripItem> &items);
// The frame of the separator between two neighbouring items (x in the document's coordinates,
// y within a strip of the given height).
QRectF separatorFrame(const QRectF &left, const QRectF &right, double stripHeight);

struct Fades
{
    bool left = false;
    bool right = false;
    bool operator==(const Fades &) const = default;
};
// Which edge fades show for a strip scrolled to visibleX of a document documentWidth wide.
Fades fadeVisibility(bool barShown, int tabCount, double visibleX, double visibleWidth, double documentWidth);

// The scroll offset that brings the selected pill (spanning pillMinX...pillMaxX in the document)
// into view with a 16-pixel margin; none when the offset stays as it is.
std::optional<double> scrollTarget(double visibleX, double visibleWidth, double documentWidth, double pillMinX,
                                   double pillMaxX);
// The largest scroll offset.
double maximumScrollOffset(double visibleWidth, double documentWidth);

// Where a dragged tab would land. midpoints: the horizontal midpoints of the strip's arranged
// items (pills and the gap) in order; visibleTabIndices: the index in the tab list of each
// visible pill in order; tabCount: the length of the tab list.
int dropIndex(const QList<double> &midpoints, double x, const QList<int> &visibleTabIndices, int tabCount);
// The position of the drop gap among visibleCount pills, or none without a drop target.
std::optional<int> dropGapVisibleIndex(std::optional<int> dropTargetIndex, const QList<int> &visibleTabIndices,
                                       int visibleCount);
// The number of pills before the first pill whose frame contains point; none between pills.
std::optional<int> springLoadTabIndex(const QList<StripItem> &items, const QPointF &point);

// Selection after the tab at closedIndex left a list that now holds newCount tabs.
int selectionAfterClose(int selectedIndex, int closedIndex, int newCount);
// Selection after the tab at detachedIndex left a list that now holds newCount (> 0) tabs.
int selectionAfterDetach(int selectedIndex, int detachedIndex, int newCount);
// Index at which a tab moved from 'from' to before 'to' ends up in a list of count tabs.
int moveDestination(int from, int to, int count);
int clampedInsertIndex(int index, int count);
int nextIndex(int selectedIndex, int count);
int previousIndex(int selectedIndex, int count);

// Name of the n-th untitled tab of a window: "workspace.untitled" for the first, else the
// numbered form.
QString untitledWorkspaceName(int n);

// The frames of the bar's parts inside the controller's view.
struct BarLayout
{
    QRectF bar;
    QRectF track;
    QRectF scroll;
    QRectF addButton;
    QRectF leftFade;
    QRectF rightFade;
    QRectF content;
};
// barHeight 0 collapses the bar; contentBottom is the (non-positive) offset of the content's
// bottom edge from the view's bottom edge.
BarLayout barLayout(const QSizeF &viewSize, double topInset, double barHeight, double contentBottom);

} // namespace WorkspaceTabGeometry
