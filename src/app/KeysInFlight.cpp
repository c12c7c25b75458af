#include "app/KeysInFlight.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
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
    m_keys.append({event.key(), ++m_arrivals, 0});
    if (!m_tick->isActive()) {
        m_sinceTick.start();
        m_tick->start();
    }
}

bool KeysInFlight::delivered(const QKeyEvent &event, QObject *window)
{
    // A key already counted lost comes after every input held meanwhile.
    quint64 arrival = m_arrivals + 1;
    const auto key = std::ranges::find(m_keys, event.key(), &Key::key);
    if (key != m_keys.end()) {
        arrival = key->arrival;
        m_keys.erase(key);
    }
    if (m_keys.isEmpty())
        m_tick->stop();
    const auto madeAfter = std::ranges::find_if(m_held, [arrival](const Held &held) { return held.keysBefore >= arrival; });
    if (!window || madeAfter == m_held.begin())
        return false;
    m_held.insert(madeAfter, Held{window, std::unique_ptr<QEvent>(event.clone()), arrival - 1});
    return true;
}

bool KeysInFlight::holdsRelease(const QKeyEvent &event, QObject *window)
{
    // The last held press of the key is the one this release ends.
    const auto press = std::ranges::find_if(m_held.rbegin(), m_held.rend(), [&event](const Held &held) {
        return held.event->type() == QEvent::KeyPress && static_cast<const QKeyEvent &>(*held.event).key() == event.key();
    });
    if (press == m_held.rend())
        return false;
    m_held.insert(press.base(), Held{window, std::unique_ptr<QEvent>(event.clone()), press->keysBefore});
    return true;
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
    if (waitsForNothing())
        return false;
    hold({receiver, std::unique_ptr<QEvent>(event.clone()), m_arrivals});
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
    hold({receiver, std::unique_ptr<QEvent>(event.clone()), m_arrivals});
    return true;
}

bool KeysInFlight::isEmpty() const
{
    return waitsForNothing();
}

bool KeysInFlight::mayRunHeldInputs() const
{
    if (m_held.empty())
        return false;
    const quint64 keysBefore = m_held.front().keysBefore;
    const bool keysBeforeHandedOn = std::ranges::none_of(m_keys, [keysBefore](const Key &key) { return key.arrival <= keysBefore; });
    return keysBeforeHandedOn && (m_keysWaitingForRows.isEmpty() || holdsButtonPress());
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

bool KeysInFlight::isHiddenWindow(const QObject *receiver)
{
    const auto *window = qobject_cast<const QWindow *>(receiver);
    return window && !window->isVisible();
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
    if (m_keys.isEmpty())
        m_tick->stop();
    if (mayRunHeldInputs())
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
    while (self && mayRunHeldInputs()) {
        Held held = std::move(m_held.front());
        m_held.erase(m_held.begin());
        // A click for a window hidden meanwhile is dropped: nothing there is what was clicked.
        // (The application sends a key for it on to the window that has the keys now, or drops it.)
        if (!held.receiver || (isPointerEvent(*held.event) && isHiddenWindow(held.receiver)))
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
