#include "platform/ui/ModalDialogFocus.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Whether the open modal dialog blocks window, by the platform's rule: an application-modal
// window blocks every window but its own children, a window-modal one the windows of the
// hierarchy it belongs to.
bool dialogBlocks(QWindow *dialog, QWindow *window)
{
    if (dialog == window || !dialog->isVisible() || dialog->modality() == Qt::NonModal
        || dialog->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (dialog->modality() == Qt::ApplicationModal)
        return true;
    for (QWindow *above = window; above; above = above->parent(QWindow::IncludeTransients))
        if (above == dialog->transientParent() || above->isAncestorOf(dialog, QWindow::IncludeTransients))
            return true;
    return false;
}

QWindow *anyBlockingDialog(QWindow *window)
{
    // The topmost modal window first; with dialogs open over several windows, the one that
    // blocks this window may lie further down.
    if (QWindow *top = QGuiApplication::modalWindow(); top && dialogBlocks(top, window))
        return top;
    for (QWindow *each : QGuiApplication::topLevelWindows())
        if (dialogBlocks(each, window))
            return each;
    return nullptr;
}

} // namespace

QWindow *ModalDialogFocus::blockingDialog(QWindow *window)
{
    if (!window)
        return nullptr;
    // A dialog may itself be blocked by one opened over it: the keys go to the last of the chain.
    // Blocking never runs in a circle, but a bound keeps a wrong window tree from hanging.
    QWindow *dialog = anyBlockingDialog(window);
    for (int depth = 0; dialog && depth < 16; ++depth) {
        QWindow *over = anyBlockingDialog(dialog);
        if (!over)
            break;
        dialog = over;
    }
    return dialog;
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
