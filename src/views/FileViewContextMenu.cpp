#include "views/FileViewContextMenu.h"

#include "platform/ui/MenuAlternates.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

void FileViewContextMenu::fill(QMenu &target, std::unique_ptr<QMenu> source)
{
    target.clear();
    if (!source)
        return;
    while (!source->actions().isEmpty()) {
        QAction *action = source->actions().constFirst();
        source->removeAction(action);
        // Actions the source menu owns (its addAction results) move with it.
        if (action->parent() == source.get())
            action->setParent(&target);
        if (QMenu *submenu = action->menu(); submenu && submenu->parent() == source.get())
            submenu->setParent(&target, submenu->windowFlags());
        target.addAction(action);
    }
    // Alternates (Alt, Ctrl+Alt) swap in the menu that shows them.
    MenuAlternates::adopt(&target);
}

QRect FileViewContextMenu::toWindow(const QWidget &widget, const QRect &rect)
{
    const QWidget *window = widget.window();
    return QRect(widget.mapTo(window, rect.topLeft()), rect.size());
}

QRect FileViewContextMenu::pointerAnchor(const QWidget &widget)
{
    const QWidget *window = widget.window();
    if (!window)
        return QRect(0, 0, 1, 1);
    return QRect(window->mapFromGlobal(QCursor::pos()), QSize(1, 1));
}

bool FileViewContextMenu::openFromKeys(QWidget &view, const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() != Qt::Key_F10 || modifiers != Qt::ShiftModifier)
        return false;
    // The event the platform sends for the Menu key: the view places the menu at its current item.
    const QPoint pos = view.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, pos, view.mapToGlobal(pos), event.modifiers());
    QCoreApplication::sendEvent(&view, &request);
    return true;
}

QPoint FileViewContextMenu::keyboardRequestPoint(const QAbstractItemView &view)
{
    const QItemSelectionModel *selection = view.selectionModel();
    if (!selection || !selection->hasSelection())
        return QPoint(-1, -1);
    const QRect current = view.visualRect(view.currentIndex());
    return current.isValid() ? current.center() : QPoint(0, 0);
}

bool FileViewContextMenu::namesPlace(const QWidget &viewport, const QPoint &viewportPoint)
{
    return viewport.rect().contains(viewportPoint);
}

QPoint FileViewContextMenu::popupPoint(const QWidget &viewport, const QPoint &viewportPoint)
{
    return viewport.mapToGlobal(namesPlace(viewport, viewportPoint) ? viewportPoint : QPoint(0, 0));
}
