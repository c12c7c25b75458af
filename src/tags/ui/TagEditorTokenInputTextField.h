#pragma once

#include <QLineEdit>
#include <functional>

// The one text field of the tag token input. It keeps what an input method is composing (the
// preedit) so that the token input can leave composition alone, and hands the keys the token
// input acts on to commandHandler, except while text is being composed. Ends of editing are
// reported through onFocusOut with their focus reason.
class TagEditorTokenInputTextField : public QLineEdit
{
    Q_OBJECT
public:
    enum class Command { insertNewline, deleteBackward, deleteForward, moveLeft, moveRight };

    explicit TagEditorTokenInputTextField(QWidget *parent = nullptr);

    // The text being composed by the input method; empty when none.
    QString preeditText() const { return m_preedit; }
    bool hasMarkedText() const { return !m_preedit.isEmpty(); }
    // Drops the composition, also in the input method (the composed text was taken over).
    void discardComposition();

    // The field's own callbacks; the token input fills them. Only onLiveTextChanged is fired by
    // the field itself (after every key and every change of its text).
    std::function<void()> onSubmit;
    std::function<void()> onTokenizeRequest;
    std::function<void()> onBackspaceAtEmpty;
    std::function<void()> onLiveTextChanged;

    // The token input's command handling: true when it took the command.
    std::function<bool(Command command)> commandHandler;
    // The user changed the text (typing, pasting, or a composition step); the argument tells
    // whether the change belongs to input-method composition.
    std::function<void(bool composition)> onTextDidChange;
    std::function<void(Qt::FocusReason reason)> onFocusOut;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static std::optional<Command> commandFor(const QKeyEvent *event);

    QString m_preedit;
    bool m_inInputMethodEvent = false;
};
