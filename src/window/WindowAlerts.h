#pragma once

#include <QWidget>
#include <functional>

// The questions the window layer asks. Each is a replaceable function, so tests can script the
// answers; the defaults are modal message boxes.
class WindowAlerts
{
public:
    static WindowAlerts &shared();

    // Closing a window with tabCount workspace tabs by its close button: true closes it.
    std::function<bool(QWidget *window, int tabCount)> confirmCloseWindowWithTabs;
    // Close Window on the last main window: true quits.
    std::function<bool(QWidget *window)> confirmQuit;

    // Puts back the message boxes.
    void reset();

private:
    WindowAlerts();
};
