#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

class QAction;
class QEvent;
class QKeyEvent;
class QTimer;

// The person's inputs act in the order they were made, also when a key is in flight. With the
// accessibility bridge on, Qt first hands every key press to the screen reader's registry and
// delivers it to its widget once the registry has answered, a round trip on the bus. Window
// shortcuts and mouse buttons are not held so: a shortcut ran ahead of the arrow sent just before
// it, reading the selection the arrow was about to change (Copy copied the row the arrow left);
// on a busy machine a click overtook the keys typed before it, which then acted on what the click
// had chosen, and Alt+E opened the Edit menu before the menu bar had seen Alt pressed, which then
// closed it. A shortcut or a mouse button that comes while keys are in flight is kept, with
// the pointer's moves and wheel turns behind it, and all run once the keys have been handled, in
// the order they came; a key that reaches its widget while an input made before it is still held
// waits too, behind that input, so a shortcut held for the rows keys wait for still acts before
// the arrow typed after it.
//
// The application reports each key press as it enters from the window system (arrived), as its
// window hands it to the focus widget (delivered), past the bridge, which holds it back at the
// window, and once it has been handled (handled). The bridge hands the presses on in the order
// they came, as new events: a press reaching a widget is the first in flight with its key. A key
// not delivered after the program has been free to deliver it for kMaxInFlightMs counts as lost
// (a screen reader kept it, its window went), so nothing waits for it. Only that free time counts:
// while the program is busy (reading a big folder's rows) the bridge cannot hand a key on either,
// and a key counted lost then would let the inputs behind it overtake it after all. Main thread
// only.
class KeysInFlight : public QObject
{
public:
    static constexpr int kMaxInFlightMs = 500;

    explicit KeysInFlight(QObject *parent = nullptr);
    ~KeysInFlight() override;

    void arrived(const QKeyEvent &event);
    // The key as its window hands it to its focus widget: true when it waits behind an input made
    // before it, kept as a copy that is sent to window later (the caller drops the event).
    bool delivered(const QKeyEvent &event, QObject *window = nullptr);
    void handled();
    // A key release its window is about to hand on: true when the press of that key is held, and
    // the release is kept behind it, as a copy sent to window later (the caller drops the event).
    bool holdsRelease(const QKeyEvent &event, QObject *window);
    // A view's keys wait for the rows they act on (keysOwner tells each start and end of a
    // wait): shortcuts wait behind them too, and run once they have acted or been given up; a
    // button press gives them up.
    void keysWaitForRows(const QObject *keysOwner, bool waiting);
    // A shortcut event for receiver (an action, the menu bar's title, a button): true when it
    // waits, kept as a copy that is sent again later (the caller drops the event).
    bool holdsShortcut(QObject *receiver, const QEvent &event);
    // A pointer event from the window system for the window receiver: true when it waits, kept
    // as a copy that is sent to the window later (the caller drops the event).
    bool holdsPointerEvent(QObject *receiver, const QEvent &event);
    // True for a held input while it is sent again: it goes through the hold, once, in its place.
    bool isReplay(const QEvent &event) const { return &event == m_replaying; }
    bool isEmpty() const;

private:
    // A held shortcut, pointer event or key and where it goes.
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        // The keys that came before it, by their arrival number: it waits for those only.
        quint64 keysBefore = 0;
    };
    struct Key
    {
        int key = 0;
        quint64 arrival = 0;
        // How long the program has been free to deliver it.
        qint64 freeMs = 0;
    };
    static bool isButtonEvent(const QEvent &event);
    static bool isPointerEvent(const QEvent &event);
    static bool isHiddenWindow(const QObject *receiver);
    void hold(Held held);
    void tick();
    void runHeldInputsSoon();
    void runHeldInputs();

    bool waitsForNothing() const { return m_keys.isEmpty() && m_keysWaitingForRows.isEmpty() && m_held.empty(); }
    // The first held input may run: the keys before it have been handed on, and no keys wait for
    // rows. A held button press gives up keys that wait for rows once it runs, as one made after
    // them does: what is held waits for the keys in flight then, not for rows they came to wait for.
    bool mayRunHeldInputs() const;
    bool holdsButtonPress() const;

    QList<Key> m_keys;
    quint64 m_arrivals = 0;
    QSet<const QObject *> m_keysWaitingForRows;
    std::vector<Held> m_held;
    bool m_runQueued = false;
    // The held input being sent again; an input may run another's replay from a menu's own
    // event loop, which restores the outer one when it ends.
    const QEvent *m_replaying = nullptr;
    // Ticks while keys are in flight, adding the time since the last tick, up to a tick's worth
    // beyond its interval, to each key's free time: a tick that comes late came after the
    // program was busy.
    QTimer *m_tick = nullptr;
    QElapsedTimer m_sinceTick;
};
