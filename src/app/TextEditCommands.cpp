#include "app/TextEditCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QLineEdit *lineEditOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line;
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        return spin->findChild<QLineEdit *>();
    return nullptr;
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool canPerformLine(QLineEdit *line, const QString &action)
{
    const bool editable = !line->isReadOnly();
    const bool mayCopy = line->echoMode() == QLineEdit::Normal && line->hasSelectedText();
    if (action == QLatin1String("undo:"))
        return editable && line->isUndoAvailable();
    if (action == QLatin1String("redo:"))
        return editable && line->isRedoAvailable();
    if (action == QLatin1String("cut:"))
        return editable && mayCopy;
    if (action == QLatin1String("copy:"))
        return mayCopy;
    if (action == QLatin1String("paste:"))
        return editable && clipboardHasText();
    if (action == QLatin1String("selectAll:"))
        return !line->text().isEmpty();
    return false;
}

void performLine(QLineEdit *line, const QString &action)
{
    if (action == QLatin1String("undo:"))
        line->undo();
    else if (action == QLatin1String("redo:"))
        line->redo();
    else if (action == QLatin1String("cut:"))
        line->cut();
    else if (action == QLatin1String("copy:"))
        line->copy();
    else if (action == QLatin1String("paste:"))
        line->paste();
    else if (action == QLatin1String("selectAll:"))
        line->selectAll();
}

template <typename Edit>
bool canPerformText(Edit *edit, const QString &action)
{
    const bool editable = !edit->isReadOnly();
    const bool selected = edit->textCursor().hasSelection();
    QTextDocument *document = edit->document();
    if (action == QLatin1String("undo:"))
        return editable && document->isUndoAvailable();
    if (action == QLatin1String("redo:"))
        return editable && document->isRedoAvailable();
    if (action == QLatin1String("cut:"))
        return editable && selected;
    if (action == QLatin1String("copy:"))
        return selected;
    if (action == QLatin1String("paste:"))
        return editable && edit->canPaste();
    if (action == QLatin1String("selectAll:"))
        return !document->isEmpty();
    return false;
}

template <typename Edit>
void performText(Edit *edit, const QString &action)
{
    if (action == QLatin1String("undo:"))
        edit->undo();
    else if (action == QLatin1String("redo:"))
        edit->redo();
    else if (action == QLatin1String("cut:"))
        edit->cut();
    else if (action == QLatin1String("copy:"))
        edit->copy();
    else if (action == QLatin1String("paste:"))
        edit->paste();
    else if (action == QLatin1String("selectAll:"))
        edit->selectAll();
}

} // namespace

QWidget *TextEditCommands::focusedTextEditor()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (lineEditOf(focus) || qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        return focus;
    return nullptr;
}

bool TextEditCommands::handles(const QString &action)
{
    static const QStringList actions = {QStringLiteral("undo:"), QStringLiteral("redo:"), QStringLiteral("cut:"),
                                        QStringLiteral("copy:"), QStringLiteral("paste:"), QStringLiteral("selectAll:")};
    return actions.contains(action);
}

bool TextEditCommands::canPerform(QWidget *editor, const QString &action)
{
    if (QLineEdit *line = lineEditOf(editor))
        return canPerformLine(line, action);
    if (auto *text = qobject_cast<QTextEdit *>(editor))
        return canPerformText(text, action);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return canPerformText(plain, action);
    return false;
}

void TextEditCommands::perform(QWidget *editor, const QString &action)
{
    if (QLineEdit *line = lineEditOf(editor))
        performLine(line, action);
    else if (auto *text = qobject_cast<QTextEdit *>(editor))
        performText(text, action);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        performText(plain, action);
}
