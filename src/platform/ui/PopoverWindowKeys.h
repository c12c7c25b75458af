#pragma once

class QKeyEvent;
class QWidget;

// A popover (a pop-up of the toolbar or a pane: progress, tags, the drop zone's notes) takes the
// keyboard while it is open, and the platform then matches only the popover's own shortcuts, so
// the window's menu keys (Quit, New Window, Copy, F10, …) did nothing until it was closed. A key
// the popover's own controls leave is handed here: when it is a menu key (with Ctrl or Alt, or a
// function key) that the window below binds to a command, the popover closes, as it does when
// the person turns to the window, and the command runs there. Undo and Redo, which the window
// answers itself rather than through a shortcut, are handed to the window the same way.
class PopoverWindowKeys
{
public:
    // True when key ran a command of the window popover belongs to (its parent's window).
    static bool pass(QWidget *popover, const QKeyEvent &key);
};
