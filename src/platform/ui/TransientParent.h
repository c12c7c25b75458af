#pragma once

class QWindow;

// Makes a panel the window of another window (a tool window of its main window), so the window
// manager keeps it above that window. Qt tells the window system a window's owner only as it shows
// the window: a panel already shown that follows another window is told here, on X11 by its
// WM_TRANSIENT_FOR property, and raised above its new owner.
class TransientParent
{
public:
    static void set(QWindow &window, QWindow *parent);
};
