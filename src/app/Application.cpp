#include "app/Application.h"

#include "app/KeysInFlight.h"
#include "platform/UserInputMonitor.h"

#include <QEvent>
#include <QKeyEvent>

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

bool Application::notify(QObject *receiver, QEvent *event)
{
    const bool shortcut = event->type() == QEvent::Shortcut;
    // The pointer as the window system reports it, before its window hands it on.
    const bool pointer = event->spontaneous() && receiver->isWindowType() && m_userInputDepth == 0;
    // A held input sent again goes through: it runs once, in the place it was held for.
    if ((shortcut || pointer) && !m_keysInFlight->isReplay(*event)) {
        if (shortcut ? m_keysInFlight->holdsShortcut(receiver, *event) : m_keysInFlight->holdsPointerEvent(receiver, *event))
            return true;
    }
    if (!isUserInputEvent(event))
        return QApplication::notify(receiver, event);
    const bool keyPress = event->type() == QEvent::KeyPress;
    if (keyPress) {
        // A press from the window system goes to its window, which hands it to the focus widget
        // unless a filter (the accessibility bridge) holds it back to hand it on later.
        const auto &key = *static_cast<QKeyEvent *>(event);
        const bool fromWindowSystem = event->spontaneous() && m_userInputDepth == 0;
        if (fromWindowSystem && !receiver->isWidgetType())
            m_keysInFlight->arrived(key);
        else if (!fromWindowSystem && receiver->isWidgetType())
            m_keysInFlight->delivered(key);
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
    if (keyPress && m_userInputDepth == 0)
        m_keysInFlight->handled();
    return handled;
}
