#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;

// Window shortcuts wait for the key presses that came before them. With the accessibility bridge
// on, Qt first hands every key press to the screen reader's registry and delivers it to its
// widget once the registry has answered, a round trip on the bus; a window shortcut is not held
// so and ran ahead of the arrow sent just before it, reading the selection the arrow was about to
// change (Copy copied the row the arrow left). A shortcut that comes while keys are in flight is
// kept and runs once they have been handled, in the order it came.
//
// The application reports each key press as it enters from the window system (arrived), as its
// window hands it to the focus widget (delivered), past the bridge, which holds it back at the
// window, and once it has been handled (handled). The bridge hands the presses on in the order
// they came, as new events: a press reaching a widget is the first in flight with its key. A key
// still in flight after kMaxInFlightMs counts as lost, so nothing waits for it. Main thread only.
class KeysInFlight : public QObject
{
public:
    static constexpr int kMaxInFlightMs = 500;

    explicit KeysInFlight(QObject *parent = nullptr);

    void arrived(const QKeyEvent &event);
    void delivered(const QKeyEvent &event);
    void handled();
    // A shortcut for receiver: true when it waits (the caller drops the event).
    bool holdsShortcut(QObject *receiver);
    bool isEmpty() const;

private:
    struct Key
    {
        int key = 0;
        QElapsedTimer age;
    };
    void forgetLostKeys();
    void runHeldShortcuts();

    QList<Key> m_keys;
    QList<QPointer<QAction>> m_shortcuts;
    bool m_runQueued = false;
};
