#pragma once

class QWidget;

// Tells the press that brings a window to the front from a press in a window already there. A
// click on an inactive window only activates it: it must not also start what a click in the
// front window starts (a file name's click-to-rename, whose editor the next key then types into).
// The window system may activate the window just before it delivers that press (openbox does,
// about 15 ms before) or just after, so both orders count: a press on a window that is not
// active, and the first press in a window that came back to the front a moment (a double-click
// interval) before it. A window shown for the first time was not behind anything: its first
// press is an ordinary one.
class WindowActivationPress
{
public:
    // Called as window becomes the active window, or stops being it.
    static void windowActivationChanged(QWidget &window, bool active);
    // Whether a press on widget made now brings (or has just brought) its window to the front.
    // Each call counts as that window's press: a second click then is an ordinary one.
    static bool bringsWindowForward(QWidget &widget);
};
