#include "platform/ui/PopoverWindowKeys.h"

#include "platform/ui/ToolWindowShortcuts.h"

#include <QCoreApplication>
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

// Undo and Redo are bound to no shortcut: the window answers them wherever its focus is, after
// the focused field had the chance to undo its own typing. So the window gets the key itself.
bool isUndoOrRedoKey(const QKeyEvent &key)
{
    const QKeyCombination redoKeys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) || key.keyCombination() == redoKeys;
}

bool sendToWindow(QWidget *window, const QKeyEvent &key)
{
    QKeyEvent forwarded(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), key.count());
    forwarded.setAccepted(false);
    QCoreApplication::sendEvent(window, &forwarded);
    return forwarded.isAccepted();
}

} // namespace

bool PopoverWindowKeys::pass(QWidget *popover, const QKeyEvent &key)
{
    QWidget *parent = popover->parentWidget();
    const QPointer<QWidget> window = parent ? parent->window() : nullptr;
    if (!window || !isWindowMenuKey(key))
        return false;
    const bool undoKey = isUndoOrRedoKey(key);
    if (!undoKey && !ToolWindowShortcuts::isBound(window, key))
        return false;
    // Closed first: the command acts on the window with its keyboard back, and one that opens a
    // window or quits finds no pop-up holding the keyboard.
    popover->close();
    if (!window)
        return false;
    return undoKey ? sendToWindow(window, key) : ToolWindowShortcuts::run(window, key);
}
