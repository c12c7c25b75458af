#include "app/Application.h"

#include "app/KeysInFlight.h"
#include "platform/UserInputMonitor.h"
#include "platform/ui/PreviewPanel.h"
#include "platform/ui/ToolWindowShortcuts.h"
#include "platform/ui/WindowActivationPress.h"
#include "views/HeldKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    m_keysInFlight = new KeysInFlight(this);
}

Application::UserInputObserver Application::reportingTo(UserInputMonitor &monitor)
{
    return [&monitor](bool delivering) {
        if (delivering)
            monitor.deliveryStarted();
        else
            monitor.deliveryEnded();
    };
}

bool Application::isUserInputEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Qt runs a matched shortcut outside the delivery of the key press that matched it.
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool Application::event(QEvent *event)
{
    if (event->type() != HeldKeys::WaitEvent::eventType())
        return QApplication::event(event);
    const auto &wait = *static_cast<HeldKeys::WaitEvent *>(event);
    m_keysInFlight->keysWaitForRows(wait.keys(), wait.waiting());
    return true;
}

QWindow *Application::hiddenKeyWindow(QObject *receiver, const QEvent &event)
{
    auto *window = qobject_cast<QWindow *>(receiver);
    if (!window || window->isVisible() || (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease))
        return nullptr;
    return window;
}

bool Application::isPreviewPanelWindow(const QWindow *window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [window](const QWidget *widget) {
        return widget->windowHandle() == window && qobject_cast<const PreviewPanel *>(widget);
    });
}

QWindow *Application::windowInPlaceOf(QWindow *hidden)
{
    // The active window; none is while the window manager has not given the keys on yet, and
    // then the window the hidden one stood above, which it gives them to.
    for (QWindow *candidate : {QGuiApplication::focusWindow(), hidden->transientParent()}) {
        if (candidate && candidate != hidden && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

bool Application::runsWindowCommandInPlaceOf(QWindow *window, const QEvent &event)
{
    // Qt matches a key against the commands of its active window before it delivers it. With no
    // window active (the panel let go as it hid, the window manager has not named the next one)
    // that matched nothing: the key is a command of the window it goes to now, unless what has the
    // keys there takes it for itself (a field's Ctrl+C).
    if (event.type() != QEvent::KeyPress)
        return false;
    QWidget *widget = QWidget::find(window->winId());
    if (!widget || QApplication::activeWindow() == widget)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                       ushort(key.count()));
    override.ignore();
    if (QObject *focus = window->focusObject(); focus && QCoreApplication::sendEvent(focus, &override)
                                               && override.isAccepted())
        return false;
    return ToolWindowShortcuts::run(widget, key);
}

void Application::dropKey(const QEvent &event)
{
    // Gone with its window: the inputs held behind it go on now, not once it counts as lost.
    if (event.type() != QEvent::KeyPress || m_keysInFlight->isReplay(event))
        return;
    m_keysInFlight->delivered(static_cast<const QKeyEvent &>(event));
    if (m_userInputDepth == 0)
        m_keysInFlight->handled();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        && receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow())
        WindowActivationPress::windowActivationChanged(*static_cast<QWidget *>(receiver),
                                                       event->type() == QEvent::WindowActivate);
    const bool shortcut = event->type() == QEvent::Shortcut;
    // The pointer as the window system reports it, before its window hands it on.
    const bool pointer = event->spontaneous() && receiver->isWindowType() && m_userInputDepth == 0;
    // A held input sent again goes through: it runs once, in the place it was held for. So does a
    // shortcut run while a handed-on key press is delivered (Quick Look runs the window's command
    // of the key it was given; Qt matches a shortcut on a key press the program sends): it is that
    // key, in that key's place, and the keys typed after it are still in flight. Not one matched in
    // an event loop the key opened (a dialog's): that is the person's next input.
    const bool inPlaceOfKey = shortcut && m_handedOnKeyLoopLevel == QThread::currentThread()->loopLevel();
    if ((shortcut || pointer) && !inPlaceOfKey && !m_keysInFlight->isReplay(*event)) {
        if (shortcut ? m_keysInFlight->holdsShortcut(receiver, *event) : m_keysInFlight->holdsPointerEvent(receiver, *event))
            return true;
    }
    if (!isUserInputEvent(event))
        return QApplication::notify(receiver, event);
    // A key for a window that is hidden. Quick Look's keys are its main window's: they go to the
    // window the person types at now, as if typed there, whether the accessibility bridge hands
    // them on late (Escape closed the panel, the Down typed after it comes to the panel) or the
    // window system sends them. That one sends each key to the window that last took its focus, and
    // a focus event for the panel that came after it hid leaves the hidden panel that window, with
    // no other to follow while the main window stays focused for the window manager. A dialog's or
    // an alert's handed on late are dropped: a second Return or a Delete typed in a confirmation is
    // no command for the window under it.
    if (QWindow *hidden = hiddenKeyWindow(receiver, *event)) {
        if (isPreviewPanelWindow(hidden)) {
            if (QWindow *instead = windowInPlaceOf(hidden))
                return runsWindowCommandInPlaceOf(instead, *event) || notify(instead, event);
        } else if (!event->spontaneous()) {
            dropKey(*event);
            return true;
        }
    }
    // A release goes on after its press: one whose press waits behind an earlier input waits too
    // (a button that acts on release was left drawn down and not clicked).
    if (event->type() == QEvent::KeyRelease && receiver->isWindowType() && !m_keysInFlight->isReplay(*event)
        && m_keysInFlight->holdsRelease(*static_cast<QKeyEvent *>(event), receiver))
        return true;
    const bool keyPress = event->type() == QEvent::KeyPress;
    // A press from the window system goes to its window, which hands that same event to the focus
    // widget unless a filter (the accessibility bridge) holds it back and later gives the window
    // a copy to hand on. Only that press counts as handed on: a press the program sends itself (a
    // key that waited for rows, a key forwarded from Quick Look) is a new event, and counted, it
    // would take the person's still-held key of the same code off and let the inputs behind it go.
    const bool windowsKeyPress = keyPress && receiver->isWindowType();
    const QEvent *outerWindowsKey = m_keyWindowHandsOn;
    QObject *outerKeyWindow = m_keyWindow;
    const int outerHandedOnKeyLoopLevel = m_handedOnKeyLoopLevel;
    if (keyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (event->spontaneous() && m_userInputDepth == 0 && !receiver->isWidgetType())
            m_keysInFlight->arrived(key);
        if (windowsKeyPress) {
            m_keyWindowHandsOn = event;
            m_keyWindow = receiver;
        } else if (receiver->isWidgetType() && event == m_keyWindowHandsOn) {
            m_keyWindowHandsOn = nullptr; // once, however often a widget sends it on
            // A held key sent again was handed on when it was held. One that comes while an input
            // made before it is still held waits behind that input, and goes through its window
            // again then, to what has the keys by that time (a menu the input opened).
            if (!m_keysInFlight->isReplay(*event) && m_keysInFlight->delivered(key, m_keyWindow))
                return true;
            m_handedOnKeyLoopLevel = QThread::currentThread()->loopLevel();
        }
    }
    // The depth tells a press from the window system from one a window hands on; a shortcut is
    // neither, and one that opens an alert with its own event loop leaves the presses there told
    // apart as they come.
    const int depthStep = event->type() == QEvent::Shortcut ? 0 : 1;
    m_userInputDepth += depthStep;
    if (m_observer)
        m_observer(true);
    const bool handled = QApplication::notify(receiver, event);
    if (m_observer)
        m_observer(false);
    m_userInputDepth -= depthStep;
    if (windowsKeyPress) {
        m_keyWindowHandsOn = outerWindowsKey;
        m_keyWindow = outerKeyWindow;
    }
    m_handedOnKeyLoopLevel = outerHandedOnKeyLoopLevel;
    if (keyPress && m_userInputDepth == 0)
        m_keysInFlight->handled();
    return handled;
}
