#include "views/FileViewContextMenu.h"

#include "platform/ui/MenuAlternates.h"

#include <QCursor>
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
