#include "window/VellumarchWindow.h"

#include "window/MainWindowController.h"
#include "window/WindowPane.h"

#include "platform/ui/MenuItemInfo.h"
#include "platform/ui/ModalDialogFocus.h"

#include "platform/L10n.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

VellumarchWindow::VellumarchWindow(MainWindowController *controller)
    : m_controller(controller)
{
}

void VellumarchWindow::closeWithoutCheck()
{
    m_closingWithoutCheck = true;
    const bool closed = close();
    m_closingWithoutCheck = false;
    Q_UNUSED(closed);
}

QMenu *VellumarchWindow::createPopupMenu()
{
    if (!m_controller)
        return QMainWindow::createPopupMenu();
    QMenu *menu = m_controller->makePathMenu(this);
    // Below the path menu: arranging the toolbar.
    menu->addSeparator();
    const QPointer<MainWindowController> controller = m_controller;
    QAction *customize = menu->addAction(L10n::text(QStringLiteral("toolbar.customize")));
    connect(customize, &QAction::triggered, this, [controller] {
        if (controller)
            controller->showToolbarCustomization();
    });
    return menu;
}

void VellumarchWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || QApplication::activeWindow() != this)
        return;
    if (!ModalDialogFocus::passToBlockingDialog(this) && m_controller)
        m_controller->windowDidBecomeKey();
}

void VellumarchWindow::closeEvent(QCloseEvent *event)
{
    // A spontaneous close event comes from the window system: the close button (or its
    // keyboard and menu equivalents there). One sent by the program is any other cause.
    if (m_controller && !m_closingWithoutCheck && !m_controller->windowShouldClose(event->spontaneous())) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_controller)
        m_controller->windowWillClose();
}

void VellumarchWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_controller)
        m_controller->windowDidMove();
}

void VellumarchWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_controller)
        m_controller->windowDidResize();
}

void VellumarchWindow::keyPressEvent(QKeyEvent *event)
{
    // Undo and Redo answer wherever the focus is. Text fields and the file views take the keys
    // first (a field undoes its typing); a key nothing below took, from the sidebar, the
    // toolbar or a pane header, reaches the window, which runs the Edit menu's item.
    const QKeyCombination redoKeys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    const char *action = event->matches(QKeySequence::Undo) ? "undo:"
                         : event->matches(QKeySequence::Redo) || event->keyCombination() == redoKeys ? "redo:"
                                                                                                     : nullptr;
    if (action && menuBar()) {
        for (QAction *top : menuBar()->actions()) {
            QAction *item = top->menu() ? MenuItemInfo::findInTree(top->menu(), QString::fromLatin1(action)) : nullptr;
            if (!item)
                continue;
            // Validated now, as on opening the menu: the focus may have moved a moment ago.
            emit top->menu()->aboutToShow();
            item->trigger(); // a disabled item does nothing
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

bool VellumarchWindow::focusNextPrevChild(bool next)
{
    // Qt hands the focus on along the window's chain when the widget holding it is hidden or
    // disabled (a preview rebuilt under its button, a view replaced), and the chain leads to the
    // toolbar's search field. The keys belong to the pane the user works in: its file view takes
    // them. A holder going with the view itself walks the chain as usual (the view takes the focus
    // back once its successor shows).
    QWidget *holder = QApplication::focusWidget();
    if (m_controller && holder && isAncestorOf(holder) && (!holder->isVisible() || !holder->isEnabled())) {
        if (WindowPane *pane = m_controller->activePane()) {
            pane->focusFileView();
            if (QApplication::focusWidget() != holder)
                return true;
        }
        return QMainWindow::focusNextPrevChild(next);
    }
    // A Tab press, whose widget still shows, goes along the window's own stops.
    if (m_controller && m_controller->moveKeyboardFocus(next))
        return true;
    return QMainWindow::focusNextPrevChild(next);
}
