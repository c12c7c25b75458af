#include "app/Application.h"

#include <QEvent>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::isUserInputEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (!isUserInputEvent(event))
        return QApplication::notify(receiver, event);
    ++m_userInputDepth;
    if (m_observer)
        m_observer(true);
    const bool handled = QApplication::notify(receiver, event);
    if (m_observer)
        m_observer(false);
    --m_userInputDepth;
    return handled;
}
