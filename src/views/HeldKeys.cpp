#include "views/HeldKeys.h"

#include "platform/UserInputMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

HeldKeys::WaitEvent::WaitEvent(const HeldKeys &keys, bool waiting)
    : QEvent(eventType())
    , m_keys(&keys)
    , m_waiting(waiting)
{}

QEvent::Type HeldKeys::WaitEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

HeldKeys::HeldKeys(Scheduler &scheduler, std::function<void()> gaveUp, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_gaveUp(std::move(gaveUp))
{}

HeldKeys::~HeldKeys()
{
    stopWatching();
}

void HeldKeys::hold(const QKeyEvent &event, bool needsRows)
{
    m_keys.append({event.key(), event.modifiers(), event.text(), event.isAutoRepeat(), needsRows,
                   UserInputMonitor::shared().currentInput()});
    if (m_keys.size() > 1)
        return;
    startLimit();
    // Every press and every popup of the application passes here while keys wait; only then.
    if (!std::exchange(m_watchingInput, true)) {
        QCoreApplication::instance()->installEventFilter(this);
        tellApplication(true);
    }
}

void HeldKeys::tellApplication(bool waiting)
{
    if (QCoreApplication *application = QCoreApplication::instance()) {
        WaitEvent event(*this, waiting);
        QCoreApplication::sendEvent(application, &event);
    }
}

HeldKeys::Key HeldKeys::takeFirst()
{
    Key key = m_keys.takeFirst();
    if (m_keys.isEmpty())
        stopWatching();
    else
        // The keys move on: the next one waits for the rows the key handed over now brings.
        startLimit();
    return key;
}

void HeldKeys::startLimit()
{
    if (m_limit)
        m_scheduler.cancel(*m_limit);
    m_limit = m_scheduler.after(kWaitLimitMs, this, [this] {
        m_limit.reset();
        giveUp();
    });
}

void HeldKeys::clear()
{
    m_keys.clear();
    stopWatching();
}

bool HeldKeys::deliver(const Key &key, QWidget *receiver)
{
    QPointer<QWidget> target(receiver);
    if (!target)
        return false;
    QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, key.text, key.autoRepeat);
    const UserInputMonitor::Resumption resumed(key.input);
    QCoreApplication::sendEvent(target, &event);
    return true;
}

bool HeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        giveUp();
        break;
    case QEvent::Show:
        if (const auto *widget = qobject_cast<QWidget *>(watched);
            widget && widget->windowType() == Qt::Popup)
            giveUp();
        break;
    default:
        break;
    }
    return false;
}

void HeldKeys::stopWatching()
{
    if (m_limit)
        m_scheduler.cancel(*std::exchange(m_limit, std::nullopt));
    if (std::exchange(m_watchingInput, false)) {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->removeEventFilter(this);
        tellApplication(false);
    }
}

void HeldKeys::giveUp()
{
    if (m_keys.isEmpty())
        return;
    clear();
    if (m_gaveUp)
        m_gaveUp();
}
