#include "app/KeysInFlight.h"

#include "platform/MainQueue.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>

KeysInFlight::KeysInFlight(QObject *parent)
    : QObject(parent)
{}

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
    if (m_keys.isEmpty() && !m_shortcuts.isEmpty() && !std::exchange(m_runQueued, true))
        // After what the key queued (a view's coalesced report of its selection), as a turn of
        // the queue would have run it before the shortcut.
        MainQueue::async(this, [this] { runHeldShortcuts(); });
}

bool KeysInFlight::holdsShortcut(QObject *receiver)
{
    forgetLostKeys();
    auto *action = qobject_cast<QAction *>(receiver);
    if (!action || (m_keys.isEmpty() && m_shortcuts.isEmpty()))
        return false;
    m_shortcuts.append(action);
    // Keys that never reach a widget (their window went) free the shortcuts too.
    QTimer::singleShot(kMaxInFlightMs, this, [this] { handled(); });
    return true;
}

bool KeysInFlight::isEmpty() const
{
    return m_keys.isEmpty() && m_shortcuts.isEmpty();
}

void KeysInFlight::forgetLostKeys()
{
    m_keys.removeIf([](const Key &key) { return key.age.hasExpired(kMaxInFlightMs); });
}

void KeysInFlight::runHeldShortcuts()
{
    m_runQueued = false;
    while (!m_shortcuts.isEmpty() && m_keys.isEmpty()) {
        const QPointer<QAction> action = m_shortcuts.takeFirst();
        if (action && action->isEnabled())
            action->activate(QAction::Trigger);
    }
}
