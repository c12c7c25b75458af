#pragma once

#include "platform/Scheduler.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

// Keys that came while a file view waited for the rows they act on (a folder just entered, a
// column still reading its folder), kept in the order they came, to be handled once the rows
// show. A key held longer than a moment is no longer one the person expects to act: the keys are
// given up, never handled, once the first of them has waited about the key-repeat delay for the
// rows it needs, once the person presses a mouse button anywhere in the application, or once a
// popup opens. The owner hears of it and lets keys after that act when they come. Each key handed
// over starts the wait of the next anew, as that one now waits for the rows the key handed over
// brings: a burst through small folders reaches its end on a slow machine, and a folder that never
// lists still holds the keys for no longer than the limit. Main thread only.
class HeldKeys : public QObject
{
public:
    // Sent to the application as the first key starts to wait and once the last has been handed
    // over or the keys were given up, so that the application holds the person's shortcuts that
    // come meanwhile behind the keys, as they were made.
    class WaitEvent : public QEvent
    {
    public:
        WaitEvent(const HeldKeys &keys, bool waiting);
        static QEvent::Type eventType();
        const HeldKeys *keys() const { return m_keys; }
        bool waiting() const { return m_waiting; }

    private:
        const HeldKeys *m_keys;
        bool m_waiting;
    };

    // How long the first key may wait for its rows. Qt tells no key-repeat delay of the desktop; this is the X
    // server's default one (`xset q`: auto repeat delay 660), the longest of the desktops'
    // defaults (GNOME 500, Plasma 600), so that a burst through a few small folders on a loaded
    // machine still reaches its end.
    static constexpr int kWaitLimitMs = 660;

    struct Key
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat = false;
        bool needsRows = true; // a column view's Left waits only behind other keys
        quint64 input = 0;     // the person's input it was (UserInputMonitor)
    };

    // gaveUp runs once the keys were given up (not when the owner takes or clears them).
    HeldKeys(Scheduler &scheduler, std::function<void()> gaveUp, QObject *parent = nullptr);
    ~HeldKeys() override;

    void hold(const QKeyEvent &event, bool needsRows = true);
    bool isEmpty() const { return m_keys.isEmpty(); }
    qsizetype size() const { return m_keys.size(); }
    const Key &first() const { return m_keys.constFirst(); }
    Key takeFirst();
    void clear();

    // Sends key to receiver as the input it was; false when the receiver went meanwhile.
    static bool deliver(const Key &key, QWidget *receiver);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startLimit();
    void tellApplication(bool waiting);
    void stopWatching();
    void giveUp();

    Scheduler &m_scheduler;
    std::function<void()> m_gaveUp;
    QList<Key> m_keys;
    std::optional<Scheduler::TimerId> m_limit;
    bool m_watchingInput = false;
};
