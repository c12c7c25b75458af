#include "tags/TagChipColors.h"
#include "tags/ui/TagDotView.h"
#include "tags/ui/TagPillChipView.h"
#include "tags/ui/TagPillWrapView.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(TagPillChipViewTest, PressGoesToMouseDownElseClickElseParent)
{
    struct Parent : QWidget
    {
        int presses = 0;
        void mousePressEvent(QMouseEvent *) override { ++presses; }
    } parent;
    auto *pill = new TagPillChipView("Work", Qt::gray, Qt::white, TagPillWrapView::chipFont(), &parent);
    int downs = 0;
    int clicks = 0;
    // Each press ends with its release, as a person's does: QTest would otherwise keep the button
    // held for every later mouse event of the process.

    QTest::mousePress(pill, Qt::LeftButton);
    QTest::mouseRelease(pill, Qt::LeftButton);
    EXPECT_EQ(parent.presses, 1) << "without callbacks the press travels up";
    pill->onClick = [&] { ++clicks; };
    QTest::mousePress(pill, Qt::LeftButton);
    QTest::mouseRelease(pill, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    pill->onMouseDown = [&](QMouseEvent *) { ++downs; };
    QTest::mousePress(pill, Qt::LeftButton);
    QTest::mouseRelease(pill, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1) << "onMouseDown alone runs when both are set";
    EXPECT_EQ(parent.presses, 1);
    EXPECT_EQ(pill->focusPolicy(), Qt::NoFocus);
}

TEST(TagPillChipViewTest, SizeFollowsTheLabelAndTextStaysText)
{
    TagPillChipView pill("<b>x</b> & y", Qt::gray, Qt::white, TagPillWrapView::chipFont());
    EXPECT_EQ(pill.label()->textFormat(), Qt::PlainText);
    const QSizeF label = pill.labelSize();
    EXPECT_EQ(pill.sizeHint().width(), int(std::ceil(label.width() + 16)));
    EXPECT_EQ(pill.sizeHint().height(), int(std::ceil(std::max(label.height() + 6, 18.0))));
    pill.show();
    pill.resize(200, 18);
    EXPECT_EQ(pill.label()->geometry(), QRect(8, 3, 184, 12));
    pill.resize(10, 4);
    EXPECT_EQ(pill.label()->geometry(), QRect(8, 3, 0, 0)) << "never negative";
}

TEST(TagPillWrapViewTest, PillsPerNameWithTheirColours)
{
    TagPillWrapView view;
    EXPECT_TRUE(view.children().isEmpty());
    EXPECT_EQ(view.sizeHint().height(), 0);
    view.setTagNames({"Red", "Work"});
    ASSERT_EQ(view.chipViews().size(), 2);
    EXPECT_EQ(view.chipViews()[0]->backgroundColor(), TagChipColors::forName("Red").background);
    EXPECT_EQ(view.chipViews()[1]->textColor(), QColor(Qt::white));
    EXPECT_EQ(view.cachedIntrinsicHeight(), 18);

    view.setTagNames({});
    EXPECT_TRUE(view.chipViews().isEmpty());
    EXPECT_EQ(view.cachedIntrinsicHeight(), 0);
    EXPECT_EQ(view.sizeHint().height(), 0);
}

TEST(TagPillWrapViewTest, LinesBreakAtTheWidthOrThePreferredWidth)
{
    TagPillWrapView view;
    view.setPreferredMaxLayoutWidth(60);
    view.setTagNames({"Alpha", "Beta", "Gamma"});
    // No width of its own yet: 60 points hold one pill per line.
    EXPECT_EQ(view.cachedIntrinsicHeight(), 18 * 3 + 4 * 2);
    EXPECT_EQ(view.heightForWidth(0), 62);
    EXPECT_EQ(view.heightForWidth(1000), 18);
    view.resize(1000, 18);
    view.show();
    EXPECT_EQ(view.cachedIntrinsicHeight(), 18);
    EXPECT_EQ(view.chipViews()[1]->geometry().top(), 0);
}

TEST(TagPillWrapViewTest, ClicksReportNamesOnlyForPillsBuiltWithAHandler)
{
    TagPillWrapView view;
    view.resize(300, 40);
    view.setTagNames({"Work"});
    QStringList clicked;
    view.onTagClicked = [&](const QString &name) { clicked << name; };
    // Each press ends with its release, as a person's does: QTest would otherwise keep the button
    // held for every later mouse event of the process.
    QTest::mousePress(view.chipViews().first(), Qt::LeftButton);
    QTest::mouseRelease(view.chipViews().first(), Qt::LeftButton);
    EXPECT_TRUE(clicked.isEmpty()) << "built before the handler was set";
    view.setTagNames({"Work", "Home"});
    QTest::mousePress(view.chipViews().last(), Qt::LeftButton);
    QTest::mouseRelease(view.chipViews().last(), Qt::LeftButton);
    EXPECT_EQ(clicked, QStringList{"Home"});
}

TEST(TagPillWrapViewTest, CentredLine)
{
    TagPillWrapView view;
    view.setLineAlignment(TagPillWrapView::LineAlignment::center);
    view.resize(300, 40);
    view.show();
    view.setTagNames({"Work"});
    const QRect frame = view.chipViews().first()->geometry();
    EXPECT_NEAR(frame.left(), (300 - frame.width()) / 2.0, 1);
}

TEST(TagDotViewTest, PaintsAFilledCircleWithAFaintRim)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        TagDotView::paint(painter, QRectF(0, 0, 10, 10), Qt::red);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corners stay clear";
}

TEST(TagDotViewTest, RowOverlapsWithTheFirstDotOnTop)
{
    EXPECT_EQ(TagDotView::rowWidth(0, TagDotView::rowCellGeometry), 0);
    EXPECT_EQ(TagDotView::rowWidth(3, TagDotView::rowCellGeometry), 22);
    EXPECT_EQ(TagDotView::rowWidth(3, TagDotView::gridItemGeometry), 18);

    QImage image(30, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        TagDotView::paintRow(painter, QPointF(0, 0), {Qt::red, Qt::blue}, TagDotView::rowCellGeometry);
    }
    EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::red)) << "the overlap shows the first dot";
    EXPECT_EQ(image.pixelColor(13, 5), QColor(Qt::blue));
}

TEST(TagDotViewTest, SettingTheColourWaitsForTheOwnersRepaint)
{
    TagDotView dot(Qt::red);
    dot.resize(10, 10);
    dot.setColor(Qt::green);
    EXPECT_EQ(dot.color(), QColor(Qt::green));
    const QImage image = dot.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
}

} // namespace
