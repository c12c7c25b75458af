#pragma once

#include <QApplication>
#include <functional>

class KeysInFlight;
class QWindow;
class UserInputMonitor;

// The application object. It tells an observer when it starts and ends delivering a mouse-button
// or key press or release or a matched shortcut, so code that must know whether the user is
// acting right now (a restore that a click or Select All overrides) can ask.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // delivering: true before the event goes to its receiver, false after.
    using UserInputObserver = std::function<void(bool delivering)>;
    void setUserInputObserver(UserInputObserver observer) { m_observer = std::move(observer); }
    // The observer that tells monitor of each delivery, as the program does.
    static UserInputObserver reportingTo(UserInputMonitor &monitor);
    // How deep the delivery of user input events is nested right now.
    int userInputDepth() const { return m_userInputDepth; }

    bool notify(QObject *receiver, QEvent *event) override;

    static bool isUserInputEvent(const QEvent *event);

protected:
    bool event(QEvent *event) override;

private:
    // The hidden window a key is for; null for any other event.
    static QWindow *hiddenKeyWindow(QObject *receiver, const QEvent &event);
    static bool isPreviewPanelWindow(const QWindow *window);
    // The window that takes the keys of the hidden one; null when none shows.
    static QWindow *windowInPlaceOf(QWindow *hidden);
    static bool runsWindowCommandInPlaceOf(QWindow *window, const QEvent &event);
    void dropKey(const QEvent &event);

    UserInputObserver m_observer;
    KeysInFlight *m_keysInFlight = nullptr;
    int m_userInputDepth = 0;
    // The key press a window is handing to its focus widget right now, and that window.
    const QEvent *m_keyWindowHandsOn = nullptr;
    QObject *m_keyWindow = nullptr;
    // While a widget is given the key press its window handed on, the event loop level it is given
    // at (else -1): a shortcut run meanwhile at that level stands in that key's place.
    int m_handedOnKeyLoopLevel = -1;
};
