#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

// The geometry of the icon grid: equal cells in as many columns as fit the width, filled left to
// right and top to bottom from the top-left margin, left-aligned, never wider than the view. All
// sections share one continuous grid (a section starts on a new row). y grows downwards.
//
// Frames are computed from the grid arithmetic, not stored per item: prepare() only records the
// column count and where each section starts, so a query costs the same for ten items as for a
// hundred thousand, and rectangle queries visit only the cells near the rectangle.
class FixedGridLayout
{
public:
    struct Index
    {
        int section = 0;
        int item = 0;
        bool operator==(const Index &) const = default;
    };

    QSizeF itemSize{90, 90};
    qreal interitemSpacing = 18;
    qreal lineSpacing = 24;
    QMarginsF sectionInset{16, 16, 16, 16};

    // Lays out sections with the given item counts in bounds of this size. Call again whenever
    // the width, a count or a geometry field changes; scrolling changes nothing here.
    void prepare(const QSizeF &bounds, const std::vector<int> &sectionCounts);
    // Convenience for one section.
    void prepare(const QSizeF &bounds, int count) { prepare(bounds, std::vector<int>{count}); }

    int columns() const { return m_columns; }
    int totalRows() const { return m_totalRows; }
    int sectionCount() const { return int(m_sections.size()); }
    int itemCount(int section) const;
    // The scrollable size: the view's width, and at least the view's height.
    QSizeF contentSize() const { return m_contentSize; }

    // The frame of an item; none for an index that was not laid out.
    std::optional<QRectF> frame(Index index) const;
    std::optional<QRectF> frame(int item) const { return frame(Index{0, item}); }

    // Every item whose frame overlaps the rectangle with a non-empty area (touching an edge is
    // not overlapping), in grid order.
    std::vector<Index> itemsIntersecting(const QRectF &rect) const;
    // The item whose frame contains the point (right and bottom edges excluded).
    std::optional<Index> itemAt(const QPointF &point) const;

    // The grid row and column of an item, and the item at a row and column (none for an empty
    // place); rows count across sections.
    std::optional<std::pair<int, int>> rowAndColumn(Index index) const;
    std::optional<Index> itemAtRowColumn(int row, int column) const;

private:
    struct Section
    {
        int count = 0;
        int firstRow = 0;
        int rows = 0;
    };

    qreal columnPitch() const { return itemSize.width() + interitemSpacing; }
    qreal rowPitch() const { return itemSize.height() + lineSpacing; }
    // The section that holds a grid row; none for a row past the end.
    std::optional<int> sectionOfRow(int row) const;

    int m_columns = 1;
    int m_totalRows = 0;
    QSizeF m_contentSize;
    std::vector<Section> m_sections;
};
