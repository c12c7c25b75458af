#include "progress/ui/ProgressToolbarItemView.h"
#include "support/EventLoop.h"
#include "../TrackerFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QToolButton>

namespace {

class ProgressToolbarItemTest : public TrackerFixture
{
protected:
    ProgressToolbarItemTest()
    {
        item.onClicked = [this](QWidget *clicked) { clicks.append(clicked); };
        item.show();
    }

    ProgressToolbarItemView item{*tracker};
    QList<QWidget *> clicks;
};

TEST_F(ProgressToolbarItemTest, ShowsCheckmarkWarningOrRing)
{
    EXPECT_EQ(item.sizeHint(), QSize(36, 24));
    EXPECT_EQ(item.idleSymbol(), "checkmark");
    EXPECT_TRUE(item.idleButton()->isVisible());
    EXPECT_FALSE(item.progressRing()->isVisible());

    const FileOperationInfoPtr running = start(1, 100);
    EXPECT_FALSE(item.idleButton()->isVisible());
    EXPECT_TRUE(item.progressRing()->isVisible());
    running->progress->setCompletedUnitCount(40);
    ASSERT_TRUE(waitUntil([&] { return item.ringFraction() == 0.4; }));

    // A failure while running leaves the ring; the end shows the warning at once.
    tracker->appendFailure(failure(running->id));
    EXPECT_TRUE(item.progressRing()->isVisible());
    complete(running->id, 0);
    EXPECT_TRUE(item.idleButton()->isVisible());
    EXPECT_FALSE(item.progressRing()->isVisible());
    EXPECT_EQ(item.idleSymbol(), "exclamationmark.triangle.fill");

    tracker->clearErrors();
    EXPECT_EQ(item.idleSymbol(), "checkmark");
}

TEST_F(ProgressToolbarItemTest, ClicksReachTheHandlerInEitherState)
{
    QTest::mouseClick(item.idleButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, QList<QWidget *>{&item});

    // Each press ends with its release, as a person's does: QTest would otherwise keep the button
    // held for every later mouse event of the process.
    start();
    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(2, 2)); // anywhere, not only on the ring
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks.last(), &item);

    item.onClicked = nullptr;
    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(18, 12));
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(18, 12));
    EXPECT_EQ(clicks.size(), 2) << "without a handler nothing happens";
}

// While a job runs the ring stands in for the button for the keys as well: it takes the focus
// the button had, Space and Return open the popover, and the focus goes back to the button when
// the job ends.
TEST_F(ProgressToolbarItemTest, TheKeysReachTheRingWhileAJobRunsAndTheButtonAfter)
{
    item.activateWindow();
    EXPECT_EQ(item.keyboardControl(), item.idleButton());
    item.keyboardControl()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return item.idleButton()->hasFocus(); }));

    const FileOperationInfoPtr running = start(1, 100);
    EXPECT_EQ(item.keyboardControl(), item.progressRing());
    EXPECT_TRUE(item.progressRing()->hasFocus()) << "the focus follows from the button to the ring";
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const qsizetype before = clicks.size();
        QTest::keyClick(item.progressRing(), key);
        EXPECT_EQ(clicks.size(), before + 1) << "key " << key;
    }
    QTest::keyClick(item.progressRing(), Qt::Key_A);
    EXPECT_EQ(clicks.size(), 3) << "other keys do nothing";

    complete(running->id, 1);
    EXPECT_EQ(item.keyboardControl(), item.idleButton());
    EXPECT_TRUE(item.idleButton()->hasFocus()) << "the focus goes back to the button";
}

// The ring the keys are on draws its focus mark also while its job tells no fraction (a compress
// or an extract shows none for its whole run).
TEST_F(ProgressToolbarItemTest, TheRingWithTheKeysDrawsItsMarkAtAnyFraction)
{
    item.activateWindow();
    const FileOperationInfoPtr running = start(1, 100);
    ASSERT_EQ(item.ringFraction(), 0.0);
    QWidget *ring = item.progressRing();
    item.window()->setAttribute(Qt::WA_KeyboardFocusChange); // as a Tab press does
    ring->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return ring->hasFocus(); }));
    const QImage withKeys = ring->grab().toImage();
    ring->clearFocus();
    EXPECT_NE(ring->grab().toImage(), withKeys);
}

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A job of 20,000 items reports each one: the ring is drawn again only when the arc visibly
// grows, not for every item, or the window spends its time drawing it. Its first and last
// steps still show.
TEST_F(ProgressToolbarItemTest, TheRingIsDrawnAgainOnlyWhenItsArcVisiblyGrows)
{
    constexpr int kItems = 20000;
    const FileOperationInfoPtr running = start(1, kItems);
    drainEvents();
    PaintCounter counter(item.progressRing());
    running->progress->setCompletedUnitCount(1);
    ASSERT_TRUE(waitUntil([&] { return counter.paints == 1; })) << "the first item shows";
    for (int done = 2; done <= kItems; ++done) {
        running->progress->setCompletedUnitCount(done);
        if (done % 10 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return item.ringFraction() == 1.0; }));
    drainEvents();
    EXPECT_GE(counter.paints, 100);
    EXPECT_LE(counter.paints, 200);
}

TEST_F(ProgressToolbarItemTest, RingDrawsTrackAndProgressClockwiseFromTheTop)
{
    const FileOperationInfoPtr running = start(1, 100);
    running->progress->setCompletedUnitCount(25);
    ASSERT_TRUE(waitUntil([&] { return item.ringFraction() == 0.25; }));
    const QImage ring = item.progressRing()->grab().toImage();
    const QColor accent = item.palette().color(QPalette::Highlight);
    // Right of the centre, a quarter round from the top: the stronger progress colour.
    const QColor filled = ring.pixelColor(ring.width() - 4, ring.height() / 2 - 3);
    // Left side: only the faint track.
    const QColor track = ring.pixelColor(3, ring.height() / 2);
    EXPECT_GT(qAbs(filled.red() - track.red()) + qAbs(filled.blue() - track.blue()), 30)
        << "filled and unfilled parts differ";
    EXPECT_LT(qAbs(filled.blue() - accent.blue()), qAbs(track.blue() - accent.blue()) + 1);
}

} // namespace

namespace {

// A screen reader meets the running ring as the button it stands in for, and pressing it opens
// the popover as a click does.
TEST_F(ProgressToolbarItemTest, TheRingIsAButtonToAScreenReader)
{
    start();
    ASSERT_TRUE(item.progressRing()->isVisible());
    QAccessibleInterface *ring = QAccessible::queryAccessibleInterface(item.progressRing());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->role(), QAccessible::Button);
    EXPECT_FALSE(ring->text(QAccessible::Name).isEmpty());
    QAccessibleActionInterface *actions = ring->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, QList<QWidget *>{&item});
}

} // namespace
