#include "browser/FixedGridLayout.h"

#include <algorithm>
#include <cmath>

void FixedGridLayout::prepare(const QSizeF &bounds, const std::vector<int> &sectionCounts)
{
    const qreal available = std::max<qreal>(0, bounds.width() - sectionInset.left() - sectionInset.right());
    m_columns = std::max(1, int(std::floor((available + interitemSpacing) / columnPitch())));

    m_sections.clear();
    m_sections.reserve(sectionCounts.size());
    int rowOffset = 0;
    for (const int count : sectionCounts) {
        const int n = std::max(0, count);
        const int rows = (n + m_columns - 1) / m_columns;
        m_sections.push_back(Section{n, rowOffset, rows});
        rowOffset += rows;
    }
    m_totalRows = rowOffset;

    qreal contentHeight = bounds.height();
    if (m_totalRows > 0) {
        contentHeight = sectionInset.top() + m_totalRows * itemSize.height() + (m_totalRows - 1) * lineSpacing
                        + sectionInset.bottom();
    }
    m_contentSize = QSizeF(bounds.width(), std::max(contentHeight, bounds.height()));
}

int FixedGridLayout::itemCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return m_sections[size_t(section)].count;
}

std::optional<std::pair<int, int>> FixedGridLayout::rowAndColumn(Index index) const
{
    if (index.item < 0 || index.item >= itemCount(index.section))
        return std::nullopt;
    const Section &section = m_sections[size_t(index.section)];
    return std::make_pair(section.firstRow + index.item / m_columns, index.item % m_columns);
}

std::optional<FixedGridLayout::Index> FixedGridLayout::itemAtRowColumn(int row, int column) const
{
    if (column < 0 || column >= m_columns)
        return std::nullopt;
    const std::optional<int> sectionNumber = sectionOfRow(row);
    if (!sectionNumber)
        return std::nullopt;
    const Section &section = m_sections[size_t(*sectionNumber)];
    const int item = (row - section.firstRow) * m_columns + column;
    if (item >= section.count)
        return std::nullopt;
    return Index{*sectionNumber, item};
}

std::optional<int> FixedGridLayout::sectionOfRow(int row) const
{
    if (row < 0 || row >= m_totalRows)
        return std::nullopt;
    // The last section that starts at or before the row and has rows of its own.
    const auto after = std::upper_bound(m_sections.begin(), m_sections.end(), row,
                                        [](int r, const Section &s) { return r < s.firstRow; });
    for (auto it = after; it != m_sections.begin();) {
        --it;
        if (it->rows > 0 && row < it->firstRow + it->rows)
            return int(it - m_sections.begin());
    }
    return std::nullopt;
}

std::optional<QRectF> FixedGridLayout::frame(Index index) const
{
    const auto place = rowAndColumn(index);
    if (!place)
        return std::nullopt;
    return QRectF(sectionInset.left() + place->second * columnPitch(), sectionInset.top() + place->first * rowPitch(),
                  itemSize.width(), itemSize.height());
}

std::vector<FixedGridLayout::Index> FixedGridLayout::itemsIntersecting(const QRectF &rect) const
{
    std::vector<Index> found;
    if (m_totalRows == 0 || rect.isEmpty())
        return found;
    const QRectF r = rect.normalized();
    // Candidate rows and columns from the arithmetic, one more on each side for rounding; the
    // exact test below decides.
    const int firstRow = std::max(0, int(std::floor((r.top() - sectionInset.top()) / rowPitch())) - 1);
    const int lastRow = std::min(m_totalRows - 1, int(std::floor((r.bottom() - sectionInset.top()) / rowPitch())) + 1);
    const int firstColumn = std::max(0, int(std::floor((r.left() - sectionInset.left()) / columnPitch())) - 1);
    const int lastColumn = std::min(m_columns - 1, int(std::floor((r.right() - sectionInset.left()) / columnPitch())) + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::optional<Index> index = itemAtRowColumn(row, column);
            if (!index)
                continue;
            if (frame(*index)->intersects(r))
                found.push_back(*index);
        }
    }
    return found;
}

std::optional<FixedGridLayout::Index> FixedGridLayout::itemAt(const QPointF &point) const
{
    if (m_totalRows == 0)
        return std::nullopt;
    const qreal x = point.x() - sectionInset.left();
    const qreal y = point.y() - sectionInset.top();
    if (x < 0 || y < 0)
        return std::nullopt;
    const int column = int(std::floor(x / columnPitch()));
    const int row = int(std::floor(y / rowPitch()));
    if (x - column * columnPitch() >= itemSize.width() || y - row * rowPitch() >= itemSize.height())
        return std::nullopt;
    return itemAtRowColumn(row, column);
}
