#include "app/KeysInFlight.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kTickMs = 50;

} // namespace

KeysInFlight::KeysInFlight(QObject *parent)
    : QObject(parent)
    , m_tick(new QTimer(this))
{
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &KeysInFlight::tick);
}

KeysInFlight::~KeysInFlight() = default;

void KeysInFlight::arrived(const QKeyEvent &event)
{
    m_keys.append({event.key(), 0});
    if (!m_tick->isActive()) {
        m_sinceTick.start();
        m_tick->start();
    }
}

void KeysInFlight::delivered(const QKeyEvent &event)
{
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].key == event.key()) {
            m_keys.removeAt(i);
            break;
        }
    }
    if (m_keys.isEmpty())
        m_tick->stop();
}

void KeysInFlight::handled()
{
    if (mayRunHeldInputs())
        runHeldInputsSoon();
}

void KeysInFlight::keysWaitForRows(const QObject *keysOwner, bool waiting)
{
    if (waiting) {
        m_keysWaitingForRows.insert(keysOwner);
        return;
    }
    if (m_keysWaitingForRows.remove(keysOwner) && mayRunHeldInputs())
        runHeldInputsSoon();
}

bool KeysInFlight::holdsShortcut(QObject *receiver, const QEvent &event)
{
    if (mayRunHeldInputs() && m_held.empty())
        return false;
    hold({receiver, std::unique_ptr<QEvent>(event.clone())});
    return true;
}

bool KeysInFlight::holdsPointerEvent(QObject *receiver, const QEvent &event)
{
    if (!isPointerEvent(event))
        return false;
    // A button waits for the keys before it; moves and wheel turns wait only behind a held input,
    // so a drag or a scroll never runs ahead of the press that began it.
    if (m_held.empty() && (m_keys.isEmpty() || !isButtonEvent(event)))
        return false;
    hold({receiver, std::unique_ptr<QEvent>(event.clone())});
    return true;
}

bool KeysInFlight::isEmpty() const
{
    return mayRunHeldInputs() && m_held.empty();
}

bool KeysInFlight::holdsButtonPress() const
{
    return std::ranges::any_of(m_held, [](const Held &held) {
        const QEvent::Type type = held.event->type();
        return held.receiver && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick);
    });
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
    // Inputs held behind keys already lost run at the next turn.
    if (mayRunHeldInputs())
        runHeldInputsSoon();
}

void KeysInFlight::tick()
{
    const qint64 free = std::min<qint64>(m_sinceTick.restart(), 2 * kTickMs);
    for (Key &key : m_keys)
        key.freeMs += free;
    m_keys.removeIf([](const Key &key) { return key.freeMs >= kMaxInFlightMs; });
    if (!m_keys.isEmpty())
        return;
    m_tick->stop();
    runHeldInputsSoon();
}

void KeysInFlight::runHeldInputsSoon()
{
    if (!m_held.empty() && !std::exchange(m_runQueued, true))
        // After what the key queued (a view's coalesced report of its selection), as a turn of
        // the queue would have run it before the input that came next.
        MainQueue::async(this, [this] { runHeldInputs(); });
}

void KeysInFlight::runHeldInputs()
{
    m_runQueued = false;
    QPointer<KeysInFlight> self(this);
    while (self && !m_held.empty() && mayRunHeldInputs()) {
        Held held = std::move(m_held.front());
        m_held.erase(m_held.begin());
        if (!held.receiver)
            continue;
        // An input may open a menu that runs its own event loop until it closes (a secondary
        // click): the inputs after it are handed on from there, or the menu would never get them.
        runHeldInputsSoon();
        // Sent as it came, so the application treats it as it treats any input of its kind: a
        // shortcut's menu item is checked once more and does not act when it no longer may.
        const QEvent *outer = std::exchange(m_replaying, held.event.get());
        QCoreApplication::sendEvent(held.receiver, held.event.get());
        if (self)
            m_replaying = outer;
    }
}
