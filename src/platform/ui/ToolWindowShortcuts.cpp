#include "platform/ui/ToolWindowShortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWidget>
#include <utility>

namespace {

bool boundTo(const QAction *action, const QKeySequence &keys)
{
    return action->isEnabled() && action->isVisible() && !action->isSeparator()
           && action->shortcutContext() != Qt::WidgetShortcut
           && action->shortcutContext() != Qt::WidgetWithChildrenShortcut && action->shortcuts().contains(keys);
}

QAction *menuItemBoundTo(const QList<QAction *> &items, const QKeySequence &keys)
{
    for (QAction *item : items) {
        if (boundTo(item, keys))
            return item;
        if (QMenu *menu = item->menu(); menu && item->isEnabled() && item->isVisible())
            if (QAction *inside = menuItemBoundTo(menu->actions(), keys))
                return inside;
    }
    return nullptr;
}

// The window's own commands and those of its shown widgets (F10 is one), then its menu bars'
// items at any depth.
QAction *commandBoundTo(QWidget *window, const QKeySequence &keys)
{
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || qobject_cast<QMenu *>(widget))
            continue;
        for (QAction *action : widget->actions())
            if (boundTo(action, keys))
                return action;
    }
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (bar->isVisible())
            if (QAction *item = menuItemBoundTo(bar->actions(), keys))
                return item;
    return nullptr;
}

std::pair<QMenuBar *, QAction *> menuOfMnemonic(QWidget *window, const QKeySequence &keys)
{
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->isVisible())
            continue;
        for (QAction *title : bar->actions()) {
            if (title->menu() && title->isEnabled() && title->isVisible()
                && QKeySequence::mnemonic(title->text()) == keys)
                return {bar, title};
        }
    }
    return {nullptr, nullptr};
}

bool isCommandKeyPress(QWidget *mainWindow, const QKeyEvent &key)
{
    return mainWindow && key.type() == QEvent::KeyPress && key.key() != Qt::Key_unknown;
}

} // namespace

bool ToolWindowShortcuts::run(QWidget *mainWindow, const QKeyEvent &key)
{
    if (!isCommandKeyPress(mainWindow, key))
        return false;
    const QKeySequence keys(key.keyCombination());
    if (QAction *command = commandBoundTo(mainWindow, keys)) {
        QShortcutEvent shortcut(keys, 0);
        QCoreApplication::sendEvent(command, &shortcut);
        return true;
    }
    const auto [bar, title] = menuOfMnemonic(mainWindow, keys);
    if (!bar)
        return false;
    bar->setActiveAction(title);
    return true;
}

bool ToolWindowShortcuts::isBound(QWidget *mainWindow, const QKeyEvent &key)
{
    if (!isCommandKeyPress(mainWindow, key))
        return false;
    const QKeySequence keys(key.keyCombination());
    return commandBoundTo(mainWindow, keys) || menuOfMnemonic(mainWindow, keys).first;
}
