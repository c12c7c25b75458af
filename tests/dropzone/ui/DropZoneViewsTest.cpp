#include "dropzone/ui/DropZoneEmptyStateView.h"
#include "dropzone/ui/DropZoneStatusBarDelegate.h"
#include "dropzone/ui/DropZoneStatusBarView.h"
#include "model/ui/ApplicationAppearance.h"
#include "support/ui/Snapshot.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct RecordingStatusBarDelegate final : QObject, DropZoneStatusBarDelegate
{
    QStringList calls;
    void switchDropZoneViewMode(int mode) override { calls << QStringLiteral("mode %1").arg(mode); }
    void showDropZoneCleanupPopover(QWidget *anchor) override { calls << QStringLiteral("cleanup ") + anchor->toolTip(); }
    void showDropZoneWarningPopover(QWidget *anchor) override { calls << QStringLiteral("warning ") + anchor->toolTip(); }
};

TEST(DropZoneViewsTest, ANewBarShowsIconsChosenAndNoWarning)
{
    QWidget window;
    auto *bar = new DropZoneStatusBarView(&window);
    window.show();
    EXPECT_EQ(bar->currentViewMode(), DropZoneStatusBarView::iconMode);
    EXPECT_EQ(bar->tintOf(bar->iconButton()), bar->palette().color(QPalette::Highlight));
    EXPECT_EQ(bar->tintOf(bar->listButton()), bar->palette().color(QPalette::PlaceholderText));
    EXPECT_FALSE(bar->warningButton()->isVisible());
    EXPECT_EQ(bar->orphanCount(), 0);
    struct Case { int count; bool shown; };
    for (const Case &c : {Case{2, true}, Case{0, false}, Case{1, true}}) {
        bar->setOrphanCount(c.count);
        EXPECT_EQ(bar->warningButton()->isVisible(), c.shown) << c.count;
    }
}

TEST(DropZoneViewsTest, ButtonsReportToTheDelegateAndAPressOnTheBarRunsItsClick)
{
    QWidget window;
    auto *bar = new DropZoneStatusBarView(&window);
    bar->setGeometry(0, 0, 400, 24);
    RecordingStatusBarDelegate delegate;
    bar->setDelegate(&delegate, &delegate);
    int clicks = 0;
    bar->onClick = [&] { ++clicks; };
    bar->setOrphanCount(1);
    window.show();
    bar->listButton()->click();
    EXPECT_EQ(bar->tintOf(bar->listButton()), bar->palette().color(QPalette::Highlight));
    bar->listButton()->click(); // already shown: still reported
    bar->iconButton()->click();
    bar->cleanupButton()->click();
    bar->warningButton()->click();
    EXPECT_EQ(delegate.calls, (QStringList{"mode 0", "mode 0", "mode 1", "cleanup " + bar->cleanupButton()->toolTip(),
                                           "warning " + bar->warningButton()->toolTip()}));
    EXPECT_EQ(clicks, 0) << "the buttons keep their presses";
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(200, 12));
    EXPECT_EQ(clicks, 1);
}

TEST(DropZoneViewsTest, TheEmptyStateRunsItsClickOnAnyPress)
{
    DropZoneEmptyStateView view;
    view.resize(400, 300);
    int clicks = 0;
    view.onClick = [&] { ++clicks; };
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.titleLabel()->geometry().center());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(view.iconView()->pixmap().isNull());
    // The symbol sits above the centre, title and hint below it.
    EXPECT_EQ(view.iconView()->geometry().left(), 200 - 32);
    EXPECT_LT(view.iconView()->geometry().bottom(), view.titleLabel()->geometry().top());
    EXPECT_LT(view.titleLabel()->geometry().bottom(), view.subtitleLabel()->geometry().top());
}

// Pictures for a person to look at, written when VELLUMARCH_SNAPSHOT_DIR is set.
TEST(DropZoneViewsTest, Snapshots)
{
    for (bool dark : {false, true}) {
        QWidget window;
        window.setPalette(dark ? ApplicationAppearance::darkPalette() : ApplicationAppearance::lightPalette());
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *empty = new DropZoneEmptyStateView(&window);
        empty->setFixedSize(480, 260);
        auto *bar = new DropZoneStatusBarView(&window);
        bar->setFixedSize(480, 24);
        bar->setOrphanCount(2);
        layout->addWidget(empty);
        layout->addWidget(bar);
        window.show();
        QApplication::processEvents();
        snapshotWidget(&window, dark ? QStringLiteral("drop-zone-views-dark") : QStringLiteral("drop-zone-views-light"));
    }
}

} // namespace
