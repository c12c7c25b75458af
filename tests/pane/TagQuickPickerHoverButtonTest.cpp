#include "pane/TagQuickPickerHoverButton.h"

#include "support/EventLoop.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(TagQuickPickerHoverButtonTest, CrossingARowReportsEachDotEnteredThenLeftOncePerCrossing)
{
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    QStringList reports;
    QList<TagQuickPickerHoverButton *> dots;
    for (int i = 0; i < 3; ++i) {
        auto *dot = new TagQuickPickerHoverButton(&row);
        dot->setFixedSize(13, 13);
        dot->hoverChanged = [&reports, i](bool inside) {
            reports << QStringLiteral("%1 %2").arg(i).arg(inside ? QStringLiteral("in") : QStringLiteral("out"));
        };
        layout->addWidget(dot);
        dots << dot;
    }
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // Left to right in small steps, then out of the row, twice.
    for (int pass = 0; pass < 2; ++pass) {
        QTest::mouseMove(&row, QPoint(2, 26));
        for (int x = 2; x < row.width() - 2; x += 3)
            QTest::mouseMove(&row, QPoint(x, 26));
        QTest::mouseMove(&row, QPoint(row.width() - 2, 2));
    }
    drainEvents();
    const QStringList once{"0 in", "0 out", "1 in", "1 out", "2 in", "2 out"};
    EXPECT_EQ(reports, once + once);
}

TEST(TagQuickPickerHoverButtonTest, WithoutACallbackItIsAPlainButton)
{
    QWidget row;
    auto *dot = new TagQuickPickerHoverButton(&row);
    dot->setGeometry(10, 10, 13, 13);
    row.resize(40, 40);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QSignalSpy clicked(dot, &QToolButton::clicked);
    QTest::mouseMove(&row, QPoint(15, 15));
    QTest::mouseClick(dot, Qt::LeftButton);
    QTest::mouseMove(&row, QPoint(35, 35));
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
