#include "tags/TagTokenLayout.h"

#include <gtest/gtest.h>

namespace {

// Labels 12 high give 18-point pills; a field 18 high gives 20-point lines.
QList<QSizeF> labels(const QList<qreal> &pillWidths)
{
    QList<QSizeF> sizes;
    for (const qreal w : pillWidths)
        sizes.append(QSizeF(w - 16, 12));
    return sizes;
}

} // namespace

TEST(TagTokenLayoutTest, FieldStandsAmongThePills)
{
    struct Case
    {
        const char *what;
        qreal boundsWidth;
        QList<qreal> pillWidths;
        qsizetype slot;
        qreal fieldWidth;
        QList<QRectF> pills;
        QRectF field;
        qreal height;
    };
    const std::vector<Case> cases = {
        {"empty editor", 216, {}, 0, 140, {}, {8, 8, 140, 18}, 34},
        {"field after the pills", 216, {50, 40}, 2, 10, {{8, 8, 50, 18}, {64, 8, 40, 18}}, {110, 8, 10, 18}, 34},
        {"field before the first pill", 216, {50}, 0, 10, {{24, 8, 50, 18}}, {8, 8, 10, 18}, 34},
        {"pill wraps after the field", 116, {50, 40}, 1, 36,
         {{8, 8, 50, 18}, {8, 32, 40, 18}}, {64, 8, 36, 18}, 58},
        {"field wraps to its own line", 116, {90}, 1, 36, {{8, 8, 90, 18}}, {8, 32, 36, 18}, 58},
        {"a wide pill is narrowed to the content width", 116, {150}, 1, 10,
         {{8, 8, 100, 18}}, {8, 32, 10, 18}, 58},
        {"a field wider than the content is cut", 116, {}, 0, 140, {}, {8, 8, 100, 18}, 34},
        {"slot beyond the pills is clamped", 216, {50}, 9, 10, {{8, 8, 50, 18}}, {64, 8, 10, 18}, 34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = TagTokenLayout::layout({c.boundsWidth, 18, labels(c.pillWidths), c.slot, c.fieldWidth});
        EXPECT_EQ(result.pillFrames, c.pills);
        EXPECT_EQ(result.fieldFrame, c.field);
        EXPECT_EQ(result.height, c.height);
    }
}

TEST(TagTokenLayoutTest, ShortFieldGivesTwentyPointLinesWithPillsCentred)
{
    const auto result = TagTokenLayout::layout({216, 14, labels({50}), 1, 10});
    EXPECT_EQ(result.pillFrames.first(), QRectF(8, 8, 50, 18));
    EXPECT_EQ(result.fieldFrame, QRectF(64, 8, 10, 18));
    EXPECT_EQ(result.height, 34); // 7 + 20 + 7, shown at least 40 high
}

TEST(TagTokenLayoutTest, FieldWidth)
{
    struct Case
    {
        const char *what;
        qreal available;
        std::optional<qreal> typed;
        qreal placeholder;
        bool hasPills;
        qreal expected;
    };
    const std::vector<Case> cases = {
        {"typed text plus inset, rounded up", 300, 50.2, 140, true, 59},
        {"short typed text takes the typing minimum", 300, 5, 140, false, 36},
        {"typed text never wider than available", 40, 100, 140, true, 40},
        {"empty without pills: the placeholder", 300, std::nullopt, 170, false, 170},
        {"empty without pills: at least 140", 300, std::nullopt, 60, false, 140},
        {"empty without pills: at most available", 100, std::nullopt, 170, false, 100},
        {"empty among pills: the caret slot", 300, std::nullopt, 170, true, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TagTokenLayout::inputFieldWidth(c.available, c.typed, c.placeholder, c.hasPills), c.expected)
            << c.what;
    EXPECT_EQ(TagTokenLayout::placeholderWidth(std::nullopt), 140);
    EXPECT_EQ(TagTokenLayout::placeholderWidth(161.3), 170);
}

TEST(TagTokenLayoutTest, InsertionIndexAtPoint)
{
    // Two pills on the first line, one on the second.
    const QList<QRectF> frames = {{8, 8, 50, 18}, {64, 8, 40, 18}, {8, 32, 60, 18}};
    struct Case
    {
        const char *what;
        QPointF point;
        qsizetype expected;
    };
    const std::vector<Case> cases = {
        {"left of everything", {0, 17}, 0},
        {"in the gap of one line", {61, 17}, 1},
        {"far right of the first line is nearest the end of the second", {200, 17}, 3},
        {"start of the second line", {10, 41}, 2},
        {"after the last pill", {90, 41}, 3},
        {"equal distance picks the lower slot", {34.5, 17}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TagTokenLayout::insertionIndexAt(c.point, frames), c.expected) << c.what;
    EXPECT_EQ(TagTokenLayout::insertionIndexAt({50, 50}, {}), 0);
}
