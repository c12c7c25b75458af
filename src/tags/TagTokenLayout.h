#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The arithmetic of the tag token input: pills that wrap over lines with the one text field
// standing among them at the insertion point. Coordinates grow downward from the top-left
// corner; every length is in points.
class TagTokenLayout
{
public:
    static constexpr qreal horizontalInset = 8;
    static constexpr qreal verticalInset = 7;
    static constexpr qreal itemSpacing = 6;
    static constexpr qreal lineSpacing = 4;
    static constexpr qreal caretInputWidth = 10;
    static constexpr qreal minimumTypingInputWidth = 36;
    static constexpr qreal emptyPlaceholderMinWidth = 140;
    static constexpr qreal inputHorizontalTextInset = 8;
    static constexpr qreal minimumHeight = 40;
    static constexpr qreal minimumLineHeight = 20;

    struct Input
    {
        qreal boundsWidth = 0;
        qreal fieldHeight = 0;   // the field's natural height
        QList<QSizeF> labelSizes; // the pills' labels
        qsizetype fieldSlot = 0;  // clamped to 0...number of pills
        // The field's wanted width for the content width (inputFieldWidth).
        qreal fieldWantedWidth = 0;
    };

    struct Result
    {
        QList<QRectF> pillFrames;
        QRectF fieldFrame;
        qreal height = 0; // content height; the view is at least minimumHeight high
    };

    static Result layout(const Input &input);

    static qreal contentWidth(qreal boundsWidth);

    // The field's wanted width: with text, the text's width plus the inset (at least the typing
    // minimum); empty without pills, the placeholder's width (at least 140); empty among pills,
    // a thin caret slot. Never more than available.
    static qreal inputFieldWidth(qreal available, std::optional<qreal> typedTextWidth, qreal placeholderWidth,
                                 bool hasPills);
    // 140 without a placeholder, else its width plus the inset, rounded up.
    static qreal placeholderWidth(std::optional<qreal> placeholderTextWidth);

    // The slot (0...number of pills) nearest to point: slot 0 at the first pill's left edge, the
    // last slot 3 points right of the last pill, slots between two pills of one line midway
    // between them, and at the later pill's left edge when the two lie on different lines. On
    // equal distance the lower slot wins.
    static qsizetype insertionIndexAt(const QPointF &point, const QList<QRectF> &pillFrames);
};
