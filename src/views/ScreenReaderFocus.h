#pragma once

#include <QAccessible>

class QAbstractItemView;
class QWidget;

// What the accessibility bridge is told of the keyboard focus follows the keys. Qt's item views
// announce every change of their current row as a focus move, whether or not the view holds the
// keys: a row the program selects in the inactive pane, in the closed progress popover or behind
// an open menu would be read out as focused while the keys are elsewhere. While an object of this
// class lives, one update handler, chained to the one installed before it, drops the focus events
// of an item view, or of a row of one, that does not hold the keys (FocusSelectionLook::hasKeys),
// and of a widget that holds them only in passing; every other event goes on as before. Main thread only; one at a time.
class ScreenReaderFocus
{
public:
    ScreenReaderFocus();
    ~ScreenReaderFocus();
    ScreenReaderFocus(const ScreenReaderFocus &) = delete;
    ScreenReaderFocus &operator=(const ScreenReaderFocus &) = delete;

    // Whether event goes on to the bridge: false for the focus event of a view without the keys,
    // and for one of a widget that only holds the keys on their way.
    static bool announces(QAccessibleEvent *event);
    // Marks a widget that holds the keys only on their way to one of its parts (the column view
    // while its columns are built anew): a screen reader would announce it, an unnamed part of
    // the window, before the part that takes them.
    static void holdsKeysOnlyInPassing(QWidget &widget);

private:
    static void handle(QAccessibleEvent *event);
    // The item view a focus event names, itself or through one of its rows; none for others.
    static const QAbstractItemView *itemViewOf(QAccessibleEvent *event);

    static QAccessible::UpdateHandler s_next;
    static bool s_installed;
};
