#include "tags/ui/TagEditorTokenInputTextField.h"

#include "platform/MainQueue.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <optional>

TagEditorTokenInputTextField::TagEditorTokenInputTextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Composition steps are reported by inputMethodEvent itself.
        if (!m_inInputMethodEvent && onTextDidChange)
            onTextDidChange(false);
        if (onLiveTextChanged)
            onLiveTextChanged();
    });
}

std::optional<TagEditorTokenInputTextField::Command> TagEditorTokenInputTextField::commandFor(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return with Shift or Alt is still a new line; Ctrl and Meta make other commands.
        if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
            return std::nullopt;
        return Command::insertNewline;
    case Qt::Key_Backspace:
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier
                   ? std::optional(Command::deleteBackward)
                   : std::nullopt;
    case Qt::Key_Delete:
        return modifiers == Qt::NoModifier ? std::optional(Command::deleteForward) : std::nullopt;
    case Qt::Key_Left:
        return modifiers == Qt::NoModifier ? std::optional(Command::moveLeft) : std::nullopt;
    case Qt::Key_Right:
        return modifiers == Qt::NoModifier ? std::optional(Command::moveRight) : std::nullopt;
    default:
        return std::nullopt;
    }
}

void TagEditorTokenInputTextField::keyPressEvent(QKeyEvent *event)
{
    const std::optional<Command> command = commandFor(event);
    if (command && hasMarkedText() && *command == Command::insertNewline) {
        // The input method's own Return; it must not reach the popover around us either.
        event->accept();
        return;
    }
    if (command && !hasMarkedText() && commandHandler && commandHandler(*command)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (command == Command::insertNewline)
        event->accept();
    MainQueue::async(this, [this] {
        if (onLiveTextChanged)
            onLiveTextChanged();
    });
}

void TagEditorTokenInputTextField::discardComposition()
{
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void TagEditorTokenInputTextField::inputMethodEvent(QInputMethodEvent *event)
{
    const bool composition = hasMarkedText() || !event->preeditString().isEmpty();
    m_preedit = event->preeditString();
    m_inInputMethodEvent = true;
    QLineEdit::inputMethodEvent(event);
    m_inInputMethodEvent = false;
    if (onTextDidChange)
        onTextDidChange(composition);
    if (onLiveTextChanged)
        onLiveTextChanged();
}

void TagEditorTokenInputTextField::focusOutEvent(QFocusEvent *event)
{
    // A candidate window or menu of the input method keeps the composition going; any other
    // loss of focus ends it.
    if (event->reason() != Qt::PopupFocusReason)
        m_preedit.clear();
    QLineEdit::focusOutEvent(event);
    if (onFocusOut)
        onFocusOut(event->reason());
}
