#include "app/KeysInFlight.h"

#include "platform/MainQueue.h"

#include <QAction>
#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

KeysInFlight::KeysInFlight(QObject *parent)
    : QObject(parent)
    , m_lostKeyTimer(new QTimer(this))
{
    m_lostKeyTimer->setSingleShot(true);
    connect(m_lostKeyTimer, &QTimer::timeout, this, &KeysInFlight::handled);
}

KeysInFlight::~KeysInFlight() = default;

void KeysInFlight::arrived(const QKeyEvent &event)
{
    forgetLostKeys();
    Key key{event.key(), {}};
    key.age.start();
    m_keys.append(key);
}

void KeysInFlight::delivered(const QKeyEvent &event)
{
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].key == event.key()) {
            m_keys.removeAt(i);
            return;
        }
    }
}

void KeysInFlight::handled()
{
    forgetLostKeys();
    watchForLostKeys();
    if (m_keys.isEmpty() && !m_held.empty() && !std::exchange(m_runQueued, true))
        // After what the key queued (a view's coalesced report of its selection), as a turn of
        // the queue would have run it before the input that came next.
        MainQueue::async(this, [this] { runHeldInputs(); });
}

bool KeysInFlight::holdsShortcut(QObject *receiver, const QEvent &event)
{
    forgetLostKeys();
    if (m_keys.isEmpty() && m_held.empty())
        return false;
    hold({receiver, std::unique_ptr<QEvent>(event.clone())});
    return true;
}

bool KeysInFlight::holdsPointerEvent(QObject *receiver, const QEvent &event)
{
    if (!isPointerEvent(event))
        return false;
    forgetLostKeys();
    // A button waits for the keys before it; moves and wheel turns wait only behind a held input,
    // so a drag or a scroll never runs ahead of the press that began it.
    if (m_held.empty() && (m_keys.isEmpty() || !isButtonEvent(event)))
        return false;
    hold({receiver, std::unique_ptr<QEvent>(event.clone())});
    return true;
}

bool KeysInFlight::isEmpty() const
{
    return m_keys.isEmpty() && m_held.empty();
}

bool KeysInFlight::isButtonEvent(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool KeysInFlight::isPointerEvent(const QEvent &event)
{
    return isButtonEvent(event) || event.type() == QEvent::MouseMove || event.type() == QEvent::Wheel;
}

void KeysInFlight::hold(Held held)
{
    m_held.push_back(std::move(held));
    watchForLostKeys();
}

void KeysInFlight::watchForLostKeys()
{
    // Keys that never reach a widget (their window went) free the held inputs too.
    if (m_held.empty() || m_keys.isEmpty()) {
        m_lostKeyTimer->stop();
        return;
    }
    const qint64 left = kMaxInFlightMs - m_keys.first().age.elapsed();
    m_lostKeyTimer->start(int(std::clamp<qint64>(left + 1, 1, kMaxInFlightMs + 1)));
}

void KeysInFlight::forgetLostKeys()
{
    m_keys.removeIf([](const Key &key) { return key.age.hasExpired(kMaxInFlightMs); });
}

void KeysInFlight::runHeldInputs()
{
    m_runQueued = false;
    QPointer<KeysInFlight> self(this);
    while (self && !m_held.empty() && m_keys.isEmpty()) {
        Held held = std::move(m_held.front());
        m_held.erase(m_held.begin());
        if (!held.receiver)
            continue;
        // An action runs as its shortcut would have run it then, if it still may.
        if (auto *action = qobject_cast<QAction *>(held.receiver.data())) {
            if (action->isEnabled())
                action->activate(QAction::Trigger);
        } else {
            QCoreApplication::sendEvent(held.receiver, held.event.get());
        }
    }
}
