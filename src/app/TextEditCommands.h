#pragma once

#include <QString>

class QWidget;

// The Edit menu's commands for a focused text editor (an inline rename, the search field, a
// dialog's field): they go there before they reach a pane. Commands are named as the menu's
// ("copy:", "undo:", ...).
class TextEditCommands
{
public:
    // The text editor that has the keyboard focus in the active window, or none.
    static QWidget *focusedTextEditor();
    static bool handles(const QString &action);
    // Whether the command can act on editor now.
    static bool canPerform(QWidget *editor, const QString &action);
    static void perform(QWidget *editor, const QString &action);
};
