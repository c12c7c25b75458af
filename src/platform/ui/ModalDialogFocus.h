#pragma once

class QWidget;
class QWindow;

// A modal dialog holds the keys while it is open. The window manager gives the focus to the
// window that was clicked, also to one the dialog blocks (its main window, a tool window of that
// window): there the keys would do nothing, the window drawn as holding them. Such a window,
// once active, hands the activation on to the dialog, which comes to the front.
class ModalDialogFocus
{
public:
    // The open modal dialog that blocks window; null when none does.
    static QWindow *blockingDialog(QWindow *window);
    // Raises and activates the dialog that blocks window (a top-level widget that has just become
    // active); false when none blocks it.
    static bool passToBlockingDialog(QWidget *window);
};
