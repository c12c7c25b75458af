#include "app/AppPrompts.h"

#include "platform/L10n.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L10n::text(QString::fromLatin1(key));
}

// Shows box as a sheet on window (answering later) or modally without one.
void present(QDialog *dialog, QWidget *window, std::function<void(int)> finished)
{
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, finished](int result) {
        dialog->deleteLater();
        finished(result);
    });
    if (window) {
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
    } else {
        dialog->exec();
    }
}

// A prompt with its title in bold at the top; the caller adds its rows to the returned layout.
QVBoxLayout *promptLayout(QDialog *dialog, const QString &objectName, const QString &title)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    return layout;
}

// The prompt's buttons below its rows: Cancel, and the default button named acceptTitle.
void addPromptButtons(QDialog *dialog, QVBoxLayout *layout, const QString &acceptTitle)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *accept = buttons->addButton(acceptTitle, QDialogButtonBox::AcceptRole);
    buttons->addButton(text("common.cancel"), QDialogButtonBox::RejectRole);
    accept->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

void askGoToFolder(QWidget *window, const QString &initialText, const QStringList &recentPaths,
                   std::function<void(bool, const QString &)> done)
{
    auto *dialog = new QDialog(window);
    QVBoxLayout *layout = promptLayout(dialog, QStringLiteral("goToFolderDialog"), text("dialog.goToFolder.title"));
    auto *field = new QComboBox(dialog);
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(recentPaths);
    field->setFixedWidth(420);
    field->setFixedHeight(26);
    field->completer()->setCompletionMode(QCompleter::InlineCompletion);
    field->lineEdit()->setPlaceholderText(text("dialog.goToFolder.placeholder"));
    field->lineEdit()->setText(initialText);
    // Read by a screen reader by the dialog's title, the field's only label.
    field->setAccessibleName(text("dialog.goToFolder.title"));
    field->lineEdit()->setAccessibleName(text("dialog.goToFolder.title"));
    layout->addWidget(field);
    auto *hint = new QLabel(text("dialog.goToFolder.hint"), dialog);
    hint->setTextFormat(Qt::PlainText);
    QFont small = hint->font();
    small.setPointSizeF(11);
    hint->setFont(small);
    hint->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(hint);
    addPromptButtons(dialog, layout, text("common.go"));
    // Return goes, also when it lands on a path completed inline from the recent folders: the
    // line edit would otherwise take that Return to accept the completion and keep the dialog open.
    QObject::connect(field->lineEdit(), &QLineEdit::returnPressed, dialog, [dialog] {
        if (dialog->isVisible())
            dialog->accept();
    });
    field->setFocus();
    present(dialog, window, [field, done](int result) {
        const bool accepted = result == QDialog::Accepted;
        done(accepted, accepted ? field->currentText() : QString());
    });
}

void tellGoToFolderError(QWidget *window, const QString &typedText, std::function<void()> done)
{
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(text("alert.goToFolderError.title"));
    box->setInformativeText(L10n::format(QStringLiteral("alert.goToFolderError.messageFormat"), {typedText}));
    box->addButton(text("common.ok"), QMessageBox::AcceptRole);
    present(box, window, [done](int) { done(); });
}

// The name field has a row of its own above the buttons: placed into a message box's grid, it
// covered the box's buttons and left Return as the only way to save.
void askWorkspaceSetName(QWidget *window, const QString &initialName, std::function<void(bool, const QString &)> done)
{
    auto *dialog = new QDialog(window);
    QVBoxLayout *layout
        = promptLayout(dialog, QStringLiteral("saveWorkspaceSetDialog"), text("dialog.saveWorkspaceSet.title"));
    auto *message = new QLabel(text("dialog.saveWorkspaceSet.message"), dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto *field = new QLineEdit(initialName, dialog);
    field->setObjectName(QStringLiteral("workspaceSetNameField"));
    field->setFixedWidth(320);
    // A screen reader names the field by the message that asks for the name.
    message->setBuddy(field);
    layout->addWidget(field);
    addPromptButtons(dialog, layout, text("common.save"));
    field->setFocus();
    field->selectAll();
    present(dialog, window, [field, done](int result) { done(result == QDialog::Accepted, field->text()); });
}

AppPrompts::FullDiskAccessAnswer askFullDiskAccess()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(text("alert.fullDiskAccess.title"));
    box.setInformativeText(text("alert.fullDiskAccess.message"));
    QPushButton *open = box.addButton(text("alert.fullDiskAccess.openSettings"), QMessageBox::AcceptRole);
    QPushButton *later = box.addButton(text("common.later"), QMessageBox::RejectRole);
    box.addButton(text("alert.fullDiskAccess.dontShowAgain"), QMessageBox::DestructiveRole);
    box.exec();
    if (box.clickedButton() == open)
        return AppPrompts::FullDiskAccessAnswer::openSettings;
    if (box.clickedButton() == later)
        return AppPrompts::FullDiskAccessAnswer::later;
    return AppPrompts::FullDiskAccessAnswer::dontShowAgain;
}

} // namespace

AppPrompts AppPrompts::standard()
{
    AppPrompts prompts;
    prompts.goToFolder = askGoToFolder;
    prompts.goToFolderError = tellGoToFolderError;
    prompts.workspaceSetName = askWorkspaceSetName;
    prompts.fullDiskAccess = askFullDiskAccess;
    return prompts;
}
