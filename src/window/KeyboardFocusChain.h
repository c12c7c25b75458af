#pragma once

#include <QList>
#include <QWidget>

#include <functional>

// The order Tab and Shift+Tab take through a main window: the file views of the panes (left,
// right, then bottom) with the controls of each pane that draw a focus mark (the search bar's
// buttons above the view, the column preview's tag buttons in it), the status bar's icon-size
// slider, the sidebar, the toolbar's controls in its order (its buttons, the navigation and view
// controls as one stop each, the search field, the progress button), and round again. Controls
// that draw no focus mark (pane headers, path bars) are the pointer's: Qt's own chain ran through
// them, so the right pane took five presses to reach.
class KeyboardFocusChain
{
public:
    struct Stop
    {
        // The focus is at this stop while it is this widget or inside it (and at no stop whose
        // widget lies nearer to it).
        QWidget *area = nullptr;
        // Gives the stop the focus.
        std::function<void()> focus;
        // Whether the stop shows, where it is not simply its area showing (a control that shows
        // once its step has prepared it); unset: its area shows.
        std::function<bool()> shows = {};
    };

    // A control that takes the focus itself.
    static Stop control(QWidget *widget);

    // Moves the focus from the stop that holds it to the next (forward) or previous shown stop; a
    // focus at no stop goes to the first (or last) shown stop. False when no stop shows.
    static bool move(const QList<Stop> &stops, const QWidget *focus, bool forward);
    // The stops that show, in order.
    static QList<Stop> shown(const QList<Stop> &stops);

private:
    static bool isShown(const Stop &stop);
    // The index of the shown stop whose widget is the focus or its nearest ancestor; -1 for none.
    static qsizetype holder(const QList<Stop> &shown, const QWidget *focus);
};
