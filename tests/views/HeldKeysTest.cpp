#include "views/HeldKeys.h"

#include "support/EventLoop.h"
#include "support/FakeTime.h"
#include "support/ui/KeyBridgeStandIn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Takes the keys and records the presses of keys but modifiers and of the mouse that reach it, in
// order.
class PressRecord : public QWidget
{
public:
    QStringList presses;

    PressRecord() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Control)
            presses << QKeySequence(event->key()).toString();
    }
    void mousePressEvent(QMouseEvent *) override { presses << QStringLiteral("click"); }
};

// The record shown, active and holding the keys; the person's input goes to its window.
class HeldKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(200, 100);
        view.show();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &view; }));
        window = view.windowHandle();
    }

    PressRecord view;
    QWindow *window = nullptr;
};

} // namespace

// A key the program hands on itself, one that waited for rows, is not the person's key that the
// accessibility bridge still holds, though both are Down: the click made after the person's Down
// still waits for that Down.
TEST_F(HeldKeysTest, AKeyHandedOnByTheProgramLeavesTheClickBehindThePersonsKeyWaiting)
{
    {
        KeyBridgeStandIn bridge;
        QTest::keyClick(window, Qt::Key_Down);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        HeldKeys::deliver({Qt::Key_Down, Qt::NoModifier, QString(), false, true, 0}, &view);
        drainEvents();
        EXPECT_EQ(view.presses, QStringList{QStringLiteral("Down")}) << "the click ran before the person's Down";
        ASSERT_TRUE(bridge.handOn());
    }
    EXPECT_TRUE(waitUntil([&] { return view.presses.size() == 3; }));
    EXPECT_EQ(view.presses, (QStringList{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("click")}));
}

// A key typed after an input that waits acts after it, through the application as the person's
// keys come: after a shortcut held behind the person's Down still with the bridge, and after a
// shortcut held while a view's keys wait for rows. It acted before the shortcut in both.
TEST_F(HeldKeysTest, AKeyTypedAfterAWaitingShortcutActsAfterIt)
{
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+K")), &view);
    QObject::connect(&shortcut, &QShortcut::activated, &view, [this] { view.presses << QStringLiteral("shortcut"); });
    {
        SCOPED_TRACE("behind a key with the bridge");
        {
            KeyBridgeStandIn bridge;
            QTest::keyClick(window, Qt::Key_Down);
            QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
            QTest::keyClick(window, Qt::Key_Up);
            drainEvents();
            EXPECT_TRUE(view.presses.isEmpty()) << view.presses.join(u' ').toStdString();
            ASSERT_TRUE(bridge.handOn());
        }
        EXPECT_TRUE(waitUntil([&] { return view.presses.size() == 3; }));
        EXPECT_EQ(view.presses, (QStringList{QStringLiteral("Down"), QStringLiteral("shortcut"), QStringLiteral("Up")}));
    }
    {
        SCOPED_TRACE("while a view's keys wait for rows");
        view.presses.clear();
        FakeTime time;
        HeldKeys waiting(time, {});
        waiting.hold(QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Up);
        drainEvents();
        EXPECT_TRUE(view.presses.isEmpty()) << view.presses.join(u' ').toStdString();
        waiting.clear(); // the rows show
        EXPECT_TRUE(waitUntil([&] { return view.presses.size() == 2; }));
        EXPECT_EQ(view.presses, (QStringList{QStringLiteral("shortcut"), QStringLiteral("Up")}));
    }
}
