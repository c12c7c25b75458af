#include "pane/ViewFocusGate.h"

#include "platform/MainQueue.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QWidget>
#include <utility>

ViewFocusGate::ViewFocusGate(std::function<void()> focusAgain, QObject *parent)
    : QObject(parent), m_focusAgain(std::move(focusAgain))
{
}

QWidget *ViewFocusGate::keyHolder()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    // A menu bar in its keyboard mode has taken the focus itself, and gives it back to the widget
    // it took it from when it leaves that mode.
    return qobject_cast<QMenuBar *>(QApplication::focusWidget());
}

bool ViewFocusGate::mayFocusNow(const QObject *context, std::function<void()> then)
{
    QWidget *holder = keyHolder();
    if (!holder)
        return true;
    if (!m_holder)
        waitFor(holder);
    if (then)
        m_waiting.append({context, std::move(then)});
    return false;
}

void ViewFocusGate::waitFor(QWidget *holder)
{
    m_holder = holder;
    holder->installEventFilter(this);
    // A popup deleted while it shows may go without a hide event.
    connect(holder, &QObject::destroyed, this, &ViewFocusGate::holderLetGo);
}

bool ViewFocusGate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_holder)
        return QObject::eventFilter(watched, event);
    // Qt has taken a popup off its list and given the keys back to the window before the popup
    // hears it is hidden.
    if (event->type() == QEvent::Hide)
        holderLetGo();
    // A menu bar hears it lost the focus while the widget it hands the keys to is being given
    // them: the move waits until that is done.
    else if (event->type() == QEvent::FocusOut && qobject_cast<QMenuBar *>(m_holder.data()))
        MainQueue::async(this, [this, holder = m_holder] {
            if (holder && holder == m_holder)
                holderLetGo();
        });
    return QObject::eventFilter(watched, event);
}

void ViewFocusGate::holderLetGo()
{
    if (QWidget *closed = m_holder.data()) {
        closed->removeEventFilter(this);
        disconnect(closed, nullptr, this, nullptr);
    }
    m_holder.clear();
    // A menu's submenu closing leaves the menu open, and a menu closed by Escape leaves its menu
    // bar holding the keys: they are not free yet.
    if (QWidget *holder = keyHolder()) {
        waitFor(holder);
        return;
    }
    m_focusAgain();
    for (const Waiting &waiting : std::exchange(m_waiting, {})) {
        if (waiting.context)
            waiting.then();
    }
}
