#include "tags/TagTokenLayout.h"

#include "tags/TagPillLayout.h"

#include <algorithm>
#include <cmath>

qreal TagTokenLayout::contentWidth(qreal boundsWidth)
{
    return std::max(boundsWidth - 2 * horizontalInset, qreal(1));
}

TagTokenLayout::Result TagTokenLayout::layout(const Input &input)
{
    Result result;
    const qreal content = contentWidth(input.boundsWidth);
    const qreal rightLimit = horizontalInset + content;
    const qreal lineHeight = std::max(input.fieldHeight + 2, minimumLineHeight);
    const qsizetype slot = std::clamp(input.fieldSlot, qsizetype(0), input.labelSizes.size());
    qreal x = horizontalInset;
    qreal y = verticalInset;
    bool fieldPlaced = false;

    auto newLineIfNeeded = [&](qreal width) {
        if (x > horizontalInset && x + width > rightLimit) {
            y += lineHeight + lineSpacing;
            x = horizontalInset;
        }
    };
    auto placeField = [&] {
        newLineIfNeeded(input.fieldWantedWidth);
        const qreal width = std::max(std::min(input.fieldWantedWidth, rightLimit - x), qreal(1));
        result.fieldFrame = QRectF(x, y + 1, width, lineHeight - 2);
        fieldPlaced = true;
    };

    for (qsizetype i = 0; i < input.labelSizes.size(); ++i) {
        if (i == slot && !fieldPlaced) {
            placeField();
            x += result.fieldFrame.width() + itemSpacing;
        }
        const QSizeF &label = input.labelSizes[i];
        const qreal width = std::min(TagPillLayout::pillWidth(label), content);
        const qreal height = TagPillLayout::pillHeight(label);
        newLineIfNeeded(width);
        result.pillFrames.append(QRectF(x, y + std::max(qreal(0), (lineHeight - height) / 2), width, height));
        x += width + itemSpacing;
    }
    if (!fieldPlaced)
        placeField();
    result.height = y + lineHeight + verticalInset;
    return result;
}

qreal TagTokenLayout::inputFieldWidth(qreal available, std::optional<qreal> typedTextWidth,
                                      qreal placeholderWidth, bool hasPills)
{
    if (typedTextWidth)
        return std::min(std::max(std::ceil(*typedTextWidth + inputHorizontalTextInset), minimumTypingInputWidth),
                        available);
    if (!hasPills)
        return std::min(std::max(placeholderWidth, emptyPlaceholderMinWidth), available);
    return std::min(caretInputWidth, available);
}

qreal TagTokenLayout::placeholderWidth(std::optional<qreal> placeholderTextWidth)
{
    if (!placeholderTextWidth)
        return emptyPlaceholderMinWidth;
    return std::ceil(*placeholderTextWidth + inputHorizontalTextInset);
}

qsizetype TagTokenLayout::insertionIndexAt(const QPointF &point, const QList<QRectF> &pillFrames)
{
    if (pillFrames.isEmpty())
        return 0;
    const qsizetype n = pillFrames.size();
    QList<QPointF> candidates;
    candidates.reserve(n + 1);
    candidates.append(QPointF(pillFrames.first().left(), pillFrames.first().center().y()));
    for (qsizetype i = 1; i < n; ++i) {
        const QRectF &previous = pillFrames[i - 1];
        const QRectF &next = pillFrames[i];
        if (std::abs(previous.center().y() - next.center().y()) >= 7)
            candidates.append(QPointF(next.left(), next.center().y()));
        else
            candidates.append(QPointF((previous.right() + next.left()) / 2,
                                      (previous.center().y() + next.center().y()) / 2));
    }
    candidates.append(QPointF(pillFrames.last().right() + 3, pillFrames.last().center().y()));

    qsizetype best = 0;
    qreal bestDistance = -1;
    for (qsizetype slot = 0; slot <= n; ++slot) {
        const QPointF d = candidates[slot] - point;
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (bestDistance < 0 || distance < bestDistance) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}
