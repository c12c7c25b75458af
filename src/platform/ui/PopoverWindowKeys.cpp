#include "platform/ui/PopoverWindowKeys.h"

#include "platform/ui/ToolWindowShortcuts.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// A menu key: with Ctrl or Alt, or a function key (F10 opens the menu bar). A plain key (Delete,
// Return, a letter) is typed at the popover even where its list leaves it: Delete there must
// never trash the files selected in the window below.
bool isWindowMenuKey(const QKeyEvent &key)
{
    const bool commandModifier = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool functionKey = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
    return commandModifier || functionKey;
}

} // namespace

bool PopoverWindowKeys::pass(QWidget *popover, const QKeyEvent &key)
{
    QWidget *parent = popover->parentWidget();
    const QPointer<QWidget> window = parent ? parent->window() : nullptr;
    if (!window || !isWindowMenuKey(key) || !ToolWindowShortcuts::isBound(window, key))
        return false;
    // Closed first: the command acts on the window with its keyboard back, and one that opens a
    // window or quits finds no pop-up holding the keyboard.
    popover->close();
    return window && ToolWindowShortcuts::run(window, key);
}
