#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The gate every move of the keys the program makes into a pane's view passes: a result selected
// with the keys, the acting pane's view given them by a command; never the person's own click or
// Tab. An open popup (the progress popover, a menu) holds the keys until it closes, and Qt goes on
// sending them there whatever widget has the focus: a view focused meanwhile would draw its
// selection as holding keys that act in the popup. So a move asked for while a popup is open
// waits, and is asked for again once the last popup has closed. Main thread only; the gate
// belongs to its pane.
class ViewFocusGate : public QObject
{
    Q_OBJECT
public:
    // focusAgain runs once the popups have closed; it decides whether the keys are still the
    // view's (its pane still the acting one).
    ViewFocusGate(std::function<void()> focusAgain, QObject *parent);

    // True when the keys may move into the view now. False while a popup is open: focusAgain then
    // runs once the popup has closed (one run however many moves waited).
    bool mayFocusNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void waitFor(QWidget *popup);
    void popupClosed();

    std::function<void()> m_focusAgain;
    QPointer<QWidget> m_popup;
};
