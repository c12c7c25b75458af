#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the pills of a wrapping tag row go: one pill per label, in lines that wrap at the line
// width, each line left-aligned or centred. Coordinates grow downward from the top-left corner.
class TagPillLayout
{
public:
    enum class LineAlignment { leading, center };

    static constexpr qreal itemSpacing = 6;
    static constexpr qreal lineSpacing = 4;
    // A pill is its label plus 8 points either side and 3 above and below, at least 18 high.
    static constexpr qreal horizontalPadding = 8;
    static constexpr qreal verticalPadding = 3;
    static constexpr qreal minimumPillHeight = 18;

    struct Result
    {
        QList<QRectF> frames; // one per label, in order
        qreal height = 0;     // 0 without pills
    };

    // labelSizes are the labels' natural sizes; availableWidth below 1 counts as 1.
    static Result layout(const QList<QSizeF> &labelSizes, qreal availableWidth, LineAlignment alignment);

    static qreal pillWidth(const QSizeF &labelSize) { return labelSize.width() + 2 * horizontalPadding; }
    static qreal pillHeight(const QSizeF &labelSize);
};
