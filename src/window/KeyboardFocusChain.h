#pragma once

#include <QList>
#include <QWidget>

#include <functional>

// The order Tab and Shift+Tab take through a main window: the file views of the panes (left,
// right, then bottom), the sidebar, the toolbar's search field, and round again. The controls
// between them (pane headers, path bars, toolbar buttons) are the pointer's: Qt's own chain ran
// through the toolbar and through controls that show no focus mark, so the right pane took five
// presses to reach.
class KeyboardFocusChain
{
public:
    struct Stop
    {
        // The focus is at this stop while it is this widget or inside it.
        QWidget *area = nullptr;
        // Gives the stop the focus.
        std::function<void()> focus;
    };

    // Moves the focus from the stop that holds it to the next (forward) or previous shown stop; a
    // focus at no stop goes to the first (or last) shown stop. False when no stop shows.
    static bool move(const QList<Stop> &stops, const QWidget *focus, bool forward);

private:
    static bool isShown(const Stop &stop);
};
