#include "tags/TagPillLayout.h"

#include <algorithm>

qreal TagPillLayout::pillHeight(const QSizeF &labelSize)
{
    return std::max(labelSize.height() + 2 * verticalPadding, minimumPillHeight);
}

TagPillLayout::Result TagPillLayout::layout(const QList<QSizeF> &labelSizes, qreal availableWidth,
                                            LineAlignment alignment)
{
    Result result;
    if (labelSizes.isEmpty())
        return result;
    const qreal lineWidth = std::max(availableWidth, qreal(1));

    // Break into lines of pill indexes; a pill wider than a line is narrowed to it. An exact fit
    // stays on the line.
    QList<qreal> widths;
    QList<QList<qsizetype>> lines(1);
    qreal x = 0;
    for (qsizetype i = 0; i < labelSizes.size(); ++i) {
        const qreal width = std::min(lineWidth, pillWidth(labelSizes[i]));
        widths.append(width);
        if (!lines.last().isEmpty() && x + itemSpacing + width > lineWidth) {
            lines.append(QList<qsizetype>());
            x = 0;
        }
        x += (lines.last().isEmpty() ? 0 : itemSpacing) + width;
        lines.last().append(i);
    }

    result.frames.resize(labelSizes.size());
    qreal y = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QList<qsizetype> &line = lines[l];
        qreal lineHeight = 0;
        qreal used = itemSpacing * qreal(line.size() - 1);
        for (const qsizetype i : line) {
            lineHeight = std::max(lineHeight, pillHeight(labelSizes[i]));
            used += widths[i];
        }
        qreal lineX = alignment == LineAlignment::center ? std::max(qreal(0), (lineWidth - used) / 2) : 0;
        for (const qsizetype i : line) {
            result.frames[i] = QRectF(lineX, y, widths[i], lineHeight);
            lineX += widths[i] + itemSpacing;
        }
        result.height += lineHeight + (l + 1 < lines.size() ? lineSpacing : 0);
        y += lineHeight + lineSpacing;
    }
    return result;
}
