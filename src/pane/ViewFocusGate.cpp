#include "pane/ViewFocusGate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

ViewFocusGate::ViewFocusGate(std::function<void()> focusAgain, QObject *parent)
    : QObject(parent), m_focusAgain(std::move(focusAgain))
{
}

bool ViewFocusGate::mayFocusNow()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return true;
    if (!m_popup)
        waitFor(popup);
    return false;
}

void ViewFocusGate::waitFor(QWidget *popup)
{
    m_popup = popup;
    popup->installEventFilter(this);
    // A popup deleted while it shows may go without a hide event.
    connect(popup, &QObject::destroyed, this, &ViewFocusGate::popupClosed);
}

bool ViewFocusGate::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has taken the popup off its list and given the keys back to the window before the popup
    // hears it is hidden.
    if (watched == m_popup && event->type() == QEvent::Hide)
        popupClosed();
    return QObject::eventFilter(watched, event);
}

void ViewFocusGate::popupClosed()
{
    if (QWidget *closed = m_popup.data()) {
        closed->removeEventFilter(this);
        disconnect(closed, nullptr, this, nullptr);
    }
    m_popup.clear();
    // A menu's submenu closing leaves the menu open: the keys are still the popups'.
    if (QWidget *open = QApplication::activePopupWidget()) {
        waitFor(open);
        return;
    }
    m_focusAgain();
}
