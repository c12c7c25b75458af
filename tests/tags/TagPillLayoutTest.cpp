#include "platform/UserDefaults.h"
#include "tags/TagChipColors.h"
#include "tags/TagColor.h"
#include "tags/TagPillLayout.h"

#include <gtest/gtest.h>

namespace {

using Align = TagPillLayout::LineAlignment;

// A label that makes a pill of the given width, 12 points high (so the pill is 18 high).
QSizeF labelFor(qreal pillWidth)
{
    return QSizeF(pillWidth - 16, 12);
}

} // namespace

TEST(TagPillLayoutTest, LinesWrapAtTheLineWidth)
{
    struct Case
    {
        const char *what;
        QList<qreal> pillWidths;
        qreal width;
        Align alignment;
        QList<QRectF> frames;
        qreal height;
    };
    const std::vector<Case> cases = {
        {"no pills", {}, 100, Align::leading, {}, 0},
        {"one line", {40, 30}, 100, Align::leading, {{0, 0, 40, 18}, {46, 0, 30, 18}}, 18},
        {"exact fit stays on the line", {47, 47}, 100, Align::leading, {{0, 0, 47, 18}, {53, 0, 47, 18}}, 18},
        {"one point more wraps", {47, 48}, 100, Align::leading, {{0, 0, 47, 18}, {0, 22, 48, 18}}, 40},
        {"a pill wider than the line is narrowed", {150}, 100, Align::leading, {{0, 0, 100, 18}}, 18},
        {"width 0 gives one 1-point pill per line", {30, 30}, 0, Align::leading,
         {{0, 0, 1, 18}, {0, 22, 1, 18}}, 40},
        {"centred line of one pill", {40}, 100, Align::center, {{30, 0, 40, 18}}, 18},
        {"centred full line starts at 0", {47, 47}, 100, Align::center, {{0, 0, 47, 18}, {53, 0, 47, 18}}, 18},
        {"each centred line on its own", {60, 30}, 80, Align::center, {{10, 0, 60, 18}, {25, 22, 30, 18}}, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QSizeF> labels;
        for (const qreal w : c.pillWidths)
            labels.append(labelFor(w));
        const auto result = TagPillLayout::layout(labels, c.width, c.alignment);
        EXPECT_EQ(result.frames, c.frames);
        EXPECT_EQ(result.height, c.height);
    }
}

TEST(TagPillLayoutTest, TallLabelRaisesItsWholeLine)
{
    const auto result = TagPillLayout::layout({QSizeF(20, 12), QSizeF(20, 16)}, 200, Align::leading);
    EXPECT_EQ(result.frames, (QList<QRectF>{{0, 0, 36, 22}, {42, 0, 36, 22}}));
    EXPECT_EQ(result.height, 22);
}

TEST(TagChipColorsTest, ColourNamesShowInTheirColour)
{
    UserDefaults::shared().setVolatileValue(QStringLiteral("AppleLanguages"), QStringList{"en"});
    const QColor white(Qt::white);
    QColor darkText(Qt::black);
    darkText.setAlphaF(0.85f);
    auto background = [](TagColor color) {
        QColor c = TagColors::displayColor(color);
        c.setAlphaF(0.95f);
        return c;
    };
    QColor gray(142, 142, 147);
    gray.setAlphaF(0.65f);
    struct Case
    {
        QString name;
        TagChipColors expected;
    };
    const std::vector<Case> cases = {
        {"red", {background(TagColor::Red), white}},
        {"RED", {background(TagColor::Red), white}},
        {"yellow", {background(TagColor::Yellow), darkText}},
        {"イエロー", {background(TagColor::Yellow), darkText}},
        {"Gray", {background(TagColor::Gray), white}},
        {" red", {gray, white}},
        {"Work", {gray, white}},
        {"", {gray, white}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TagChipColors::forName(c.name), c.expected) << qPrintable(c.name);
}
