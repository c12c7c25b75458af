#include "platform/ui/ModalDialogFocus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

QWindow *ModalDialogFocus::blockingDialog(QWindow *window)
{
    // The topmost modal window is the one that takes the keys; what it blocks follows the
    // platform's rule: an application-modal window blocks every window but its own children,
    // a window-modal one the windows of the hierarchy it belongs to.
    QWindow *dialog = QGuiApplication::modalWindow();
    if (!window || !dialog || dialog == window || !dialog->isVisible()
        || dialog->isAncestorOf(window, QWindow::IncludeTransients))
        return nullptr;
    if (dialog->modality() == Qt::ApplicationModal)
        return dialog;
    for (QWindow *above = window; above; above = above->parent(QWindow::IncludeTransients))
        if (above == dialog->transientParent() || above->isAncestorOf(dialog, QWindow::IncludeTransients))
            return dialog;
    return nullptr;
}

bool ModalDialogFocus::passToBlockingDialog(QWidget *window)
{
    QWindow *dialog = window ? blockingDialog(window->windowHandle()) : nullptr;
    if (!dialog)
        return false;
    dialog->raise();
    dialog->requestActivate();
    return true;
}
