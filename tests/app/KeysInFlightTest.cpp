#include "app/KeysInFlight.h"

#include "support/EventLoop.h"
#include "support/ui/KeyBridgeStandIn.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The steps of the cases, by the event each one is.
const QHash<QEvent::Type, QString> &stepNames()
{
    static const QHash<QEvent::Type, QString> names{
        {QEvent::MouseButtonPress, QStringLiteral("press")},  {QEvent::MouseButtonRelease, QStringLiteral("release")},
        {QEvent::MouseButtonDblClick, QStringLiteral("double")}, {QEvent::MouseMove, QStringLiteral("move")},
        {QEvent::Wheel, QStringLiteral("wheel")},             {QEvent::Shortcut, QStringLiteral("title")},
    };
    return names;
}

// Stands in for a window: records the input that reaches it, in order, with the shortcuts run.
class InputRecord : public QObject
{
public:
    QStringList inputs;

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            inputs << QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString();
            return true;
        }
        const QString name = stepNames().value(event->type());
        if (name.isEmpty())
            return QObject::event(event);
        inputs << name;
        return true;
    }
};

QKeyEvent keyPress(int key)
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier);
}

QMouseEvent mouse(QEvent::Type type)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton;
    return QMouseEvent(type, QPointF(10, 10), QPointF(10, 10), button, held, Qt::NoModifier);
}

QWheelEvent wheel()
{
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

// Offers the input named step to keys: "press", "release", "double", "move", "wheel", "shortcut"
// (shortcut's, an action's) or "title" (a menu bar title's, which goes to window). True when held.
bool offerInput(KeysInFlight &keys, const QString &step, QAction &shortcut, QObject &window)
{
    if (step == QLatin1String("shortcut"))
        return keys.holdsShortcut(&shortcut, QShortcutEvent(QKeySequence(QStringLiteral("Ctrl+C")), 1));
    if (step == QLatin1String("title"))
        return keys.holdsShortcut(&window, QShortcutEvent(QKeySequence(QStringLiteral("Alt+E")), 2));
    if (step == QLatin1String("wheel"))
        return keys.holdsPointerEvent(&window, wheel());
    return keys.holdsPointerEvent(&window, mouse(stepNames().key(step)));
}

} // namespace

// A button the person pressed after a key that is still on its way to its widget (the
// accessibility bridge holds keys until the screen reader's registry answers) waits for the key,
// and so do what the pointer did after it and a shortcut, an action's or a menu title's; they run
// in the order they came, once the key has been handled. With no key in flight nothing waits.
TEST(KeysInFlightTest, InputsAfterAKeyInFlightWaitForItAndKeepTheirOrder)
{
    struct Case
    {
        const char *name;
        bool keyInFlight;
        // Each step: "press", "release", "double", "move", "wheel", "shortcut" (an action's) or
        // "title" (the shortcut of a menu bar's title, which opens its menu).
        QStringList steps;
        QStringList waiting;
    };
    const Case cases[] = {
        {"a click after a key", true, {"press", "release"}, {"press", "release"}},
        {"a drag after a key", true, {"move", "press", "move", "release"}, {"press", "move", "release"}},
        {"a double click after a key", true, {"press", "release", "press", "double", "release"},
         {"press", "release", "press", "double", "release"}},
        {"a shortcut between clicks", true, {"press", "shortcut", "release", "wheel"},
         {"press", "shortcut", "release", "wheel"}},
        {"a menu bar's title after a key", true, {"title", "move"}, {"title", "move"}},
        {"no key in flight", false, {"move", "press", "release", "wheel", "shortcut", "title"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeysInFlight keys;
        InputRecord window;
        QAction shortcut;
        QObject::connect(&shortcut, &QAction::triggered, &window, [&window] { window.inputs << QStringLiteral("shortcut"); });
        if (c.keyInFlight)
            keys.arrived(keyPress(Qt::Key_Down));
        QStringList passed;
        for (const QString &step : c.steps) {
            if (!offerInput(keys, step, shortcut, window))
                passed << step;
        }
        QStringList expectedPassed = c.steps;
        for (const QString &step : c.waiting)
            expectedPassed.removeOne(step);
        EXPECT_EQ(passed, expectedPassed);
        drainEvents();
        EXPECT_TRUE(window.inputs.isEmpty()) << "ran before the key: " << window.inputs.join(u' ').toStdString();
        if (c.keyInFlight) {
            keys.delivered(keyPress(Qt::Key_Down));
            window.inputs << QStringLiteral("key");
            keys.handled();
        }
        ASSERT_TRUE(waitUntil([&] { return keys.isEmpty(); }));
        drainEvents();
        const QStringList expected = c.keyInFlight ? QStringList{QStringLiteral("key")} + c.waiting : QStringList{};
        EXPECT_EQ(window.inputs, expected);
    }
}

// Every input acts in the order it was made, whatever the bridge hands on meanwhile: an input held
// behind a key waits for the keys made before it only, and a key handed on while an input made
// before it is still held waits behind that input, also behind a shortcut that waits for the rows
// a view's keys wait for. Steps: "arrive K" (the key reaches the program), "deliver K" (the bridge
// hands it to its widget, which acts on it unless it waits), "rows wait" and "rows shown" (a
// view's keys wait for rows), "drain" (the queue runs), and the inputs of the case above.
TEST(KeysInFlightTest, EveryInputActsInTheOrderItWasMade)
{
    struct Case
    {
        const char *name;
        QStringList steps;
        QStringList expected;
    };
    const Case cases[] = {
        {"a click between two keys",
         {"arrive Down", "press", "release", "arrive Up", "deliver Down", "drain", "deliver Up"},
         {"Down", "press", "release", "Up"}},
        {"a key handed on in the same turn as the one before a title",
         {"arrive Down", "title", "arrive Up", "deliver Down", "deliver Up"},
         {"Down", "title", "Up"}},
        {"a key after a shortcut that waits for rows",
         {"rows wait", "shortcut", "arrive Up", "deliver Up", "drain", "rows shown"},
         {"shortcut", "Up"}},
        {"keys made before a click pass it",
         {"arrive Down", "arrive Up", "press", "release", "deliver Down", "deliver Up"},
         {"Down", "Up", "press", "release"}},
    };
    const QObject rowsOwner;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KeysInFlight keys;
        InputRecord window;
        QAction shortcut;
        QObject::connect(&shortcut, &QAction::triggered, &window, [&window] { window.inputs << QStringLiteral("shortcut"); });
        for (const QString &step : c.steps) {
            const QString key = step.section(u' ', 1);
            const int code = key == QLatin1String("Down") ? Qt::Key_Down : Qt::Key_Up;
            if (step.startsWith(QLatin1String("arrive"))) {
                keys.arrived(keyPress(code));
            } else if (step.startsWith(QLatin1String("deliver"))) {
                if (!keys.delivered(keyPress(code), &window)) {
                    window.inputs << key;
                    keys.handled();
                }
            } else if (step == QLatin1String("rows wait") || step == QLatin1String("rows shown")) {
                keys.keysWaitForRows(&rowsOwner, step == QLatin1String("rows wait"));
            } else if (step == QLatin1String("drain")) {
                drainEvents();
            } else {
                ASSERT_TRUE(offerInput(keys, step, shortcut, window)) << step.toStdString();
            }
        }
        ASSERT_TRUE(waitUntil([&] { return keys.isEmpty(); }));
        drainEvents();
        EXPECT_EQ(window.inputs, c.expected);
    }
}

// A key that never reaches a widget (its window went) holds nothing for long: the click behind it
// runs once the key counts as lost.
TEST(KeysInFlightTest, AClickBehindALostKeyRunsOnceTheKeyCountsAsLost)
{
    KeysInFlight keys;
    InputRecord window;
    keys.arrived(keyPress(Qt::Key_Right));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonPress)));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonRelease)));
    EXPECT_TRUE(waitUntil([&] { return window.inputs.size() == 2; }));
    EXPECT_EQ(window.inputs, (QStringList{QStringLiteral("press"), QStringLiteral("release")}));
    EXPECT_TRUE(keys.isEmpty());
}

// While the program is busy (reading a big folder's rows on the main thread) the bridge cannot
// hand a key on, and the time it spends so does not make the key lost: the click behind it still
// waits, and runs after the key that the bridge hands on once the program is free again.
TEST(KeysInFlightTest, TimeTheProgramSpendsBusyDoesNotMakeAKeyLost)
{
    KeysInFlight keys;
    InputRecord window;
    keys.arrived(keyPress(Qt::Key_Right));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonPress)));
    QThread::msleep(2 * KeysInFlight::kMaxInFlightMs); // the program is busy
    // The bridge's answer comes a little after the busy spell.
    QTimer::singleShot(KeysInFlight::kMaxInFlightMs / 5, &window, [&] {
        keys.delivered(keyPress(Qt::Key_Right));
        window.inputs << QStringLiteral("key");
        keys.handled();
    });
    ASSERT_TRUE(waitUntil([&] { return keys.isEmpty(); }));
    drainEvents();
    EXPECT_EQ(window.inputs, (QStringList{QStringLiteral("key"), QStringLiteral("press")}));
}

// An input that opens a menu running its own event loop (a secondary click) hands the inputs held
// after it on from that loop: the menu gets the release, and the person's clicks in it.
TEST(KeysInFlightTest, InputsAfterOneThatOpensAMenuReachTheMenu)
{
    class MenuWindow : public QObject
    {
    public:
        QStringList inputs;
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress) {
                inputs << QStringLiteral("press");
                QEventLoop menu;
                m_menu = &menu;
                // Only a guard: without the release the menu would stay open for good.
                QTimer::singleShot(5000, &menu, &QEventLoop::quit);
                menu.exec();
                m_menu = nullptr;
                inputs << QStringLiteral("menu closed");
                return true;
            }
            if (event->type() == QEvent::MouseButtonRelease) {
                inputs << QStringLiteral("release");
                if (m_menu)
                    m_menu->quit();
                return true;
            }
            return QObject::event(event);
        }

    private:
        QEventLoop *m_menu = nullptr;
    };

    KeysInFlight keys;
    MenuWindow window;
    keys.arrived(keyPress(Qt::Key_Down));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonPress)));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonRelease)));
    keys.delivered(keyPress(Qt::Key_Down));
    keys.handled();
    ASSERT_TRUE(waitUntil([&] { return window.inputs.size() == 3; }));
    EXPECT_EQ(window.inputs, (QStringList{QStringLiteral("press"), QStringLiteral("release"), QStringLiteral("menu closed")}));
}

// A key's release goes on after its press. With the accessibility bridge handing keys on, a Space
// press that waits behind a click made before it gets its release behind it too, so the button it
// was typed at is clicked once, after the click (the release went first, and the button was left
// drawn down and not clicked).
TEST(KeysInFlightTest, AReleaseWaitsBehindItsHeldPress)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *typedAt = new QPushButton(QStringLiteral("typed at"));
    auto *clicked = new QPushButton(QStringLiteral("clicked"));
    clicked->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(typedAt);
    layout->addWidget(clicked);
    QStringList order;
    QObject::connect(typedAt, &QPushButton::clicked, &window, [&order] { order << QStringLiteral("typed at"); });
    QObject::connect(clicked, &QPushButton::clicked, &window, [&order] { order << QStringLiteral("clicked"); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    typedAt->setFocus();
    ASSERT_TRUE(waitUntil([&] { return typedAt->hasFocus(); }));
    QWindow *handle = window.windowHandle();
    {
        KeyBridgeStandIn bridge;
        QTest::keyClick(handle, Qt::Key_A); // in flight when the click comes
        QTest::mouseClick(handle, Qt::LeftButton, {}, clicked->mapTo(&window, clicked->rect().center()));
        QTest::keyPress(handle, Qt::Key_Space);
        QTest::keyRelease(handle, Qt::Key_Space);
        drainEvents();
        EXPECT_TRUE(order.isEmpty());
        ASSERT_TRUE(bridge.handOn());
    }
    EXPECT_TRUE(waitUntil([&] { return order.size() >= 2; }));
    drainEvents();
    EXPECT_EQ(order, (QStringList{QStringLiteral("clicked"), QStringLiteral("typed at")}));
    EXPECT_FALSE(typedAt->isDown());
}

// A click held behind a key is dropped when its window was hidden meanwhile: nothing there is what
// the person clicked.
TEST(KeysInFlightTest, AHeldClickForAWindowHiddenMeanwhileIsDropped)
{
    class RecordingWindow : public QWindow
    {
    public:
        QStringList inputs;
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
                inputs << stepNames().value(event->type());
            return QWindow::event(event);
        }
    };
    KeysInFlight keys;
    RecordingWindow window;
    window.show();
    keys.arrived(keyPress(Qt::Key_Escape));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonPress)));
    ASSERT_TRUE(keys.holdsPointerEvent(&window, mouse(QEvent::MouseButtonRelease)));
    window.hide(); // the Escape closed it
    keys.delivered(keyPress(Qt::Key_Escape));
    keys.handled();
    ASSERT_TRUE(waitUntil([&] { return keys.isEmpty(); }));
    drainEvents();
    EXPECT_TRUE(window.inputs.isEmpty()) << window.inputs.join(u' ').toStdString();
}
