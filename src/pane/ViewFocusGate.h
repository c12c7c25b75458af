#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The gate every move of the keys the program makes into a pane's view passes: a result selected
// with the keys, the acting pane's view given them by a command, a column view's columns built
// anew, a name editor the program opens; never the person's own click or Tab. An open popup (the
// progress popover, a menu) holds the keys until it closes, and Qt goes on sending them there
// whatever widget has the focus: a view focused meanwhile would draw its selection as holding
// keys that act in the popup. A menu bar the keys left in its keyboard mode (F10, or Escape out
// of one of its menus) holds them likewise until it hands them back. So a move asked for while
// either holds the keys waits, and is asked for again once they are free. Main thread only; the
// gate belongs to its pane.
class ViewFocusGate : public QObject
{
    Q_OBJECT
public:
    // focusAgain runs once the keys are free again; it decides whether the keys are still the
    // view's (its pane still the acting one).
    ViewFocusGate(std::function<void()> focusAgain, QObject *parent);

    // True when the keys may move into the view now. False while a popup or a menu bar holds
    // them: once they are free, focusAgain runs (once, however many moves waited), followed by
    // every then given meanwhile, in the order given, whose context still lives.
    bool mayFocusNow(const QObject *context = nullptr, std::function<void()> then = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Waiting
    {
        QPointer<const QObject> context;
        std::function<void()> then;
    };

    static QWidget *keyHolder();
    void waitFor(QWidget *holder);
    void holderLetGo();

    std::function<void()> m_focusAgain;
    QPointer<QWidget> m_holder;
    QList<Waiting> m_waiting;
};
