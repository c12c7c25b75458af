#include "tabs/StandardWorkspaceTabPrompter.h"

#include "platform/L10n.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A dialog with a bold title, a message, room for the fields and the two buttons.
QDialog *makeDialog(QWidget *window, const QString &title, const QString &message, const QString &confirmKey,
                    QVBoxLayout *&fields)
{
    auto *dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto *text = new QLabel(message, dialog);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    fields = new QVBoxLayout;
    layout->addLayout(fields);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *confirm = buttons->addButton(L10n::text(confirmKey), QDialogButtonBox::AcceptRole);
    buttons->addButton(L10n::text(QStringLiteral("common.cancel")), QDialogButtonBox::RejectRole);
    confirm->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

// label: the dialog's message above the field, which a screen reader names the field by.
QLineEdit *addField(QDialog *dialog, QVBoxLayout *fields, const QString &text, int width, const QString &label)
{
    auto *field = new QLineEdit(text, dialog);
    field->setAccessibleName(label);
    field->setFixedSize(width, 24);
    field->selectAll();
    fields->addWidget(field);
    // The buttons come first in the dialog's focus chain; without this the keyboard starts on
    // Save and the name typed goes nowhere.
    field->setFocus();
    return field;
}

} // namespace

void StandardWorkspaceTabPrompter::present(QDialog *dialog, QWidget *window, std::function<void(bool)> finished)
{
    if (window) {
        dialog->setWindowModality(Qt::WindowModal);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, finished](int result) {
            dialog->deleteLater();
            finished(result == QDialog::Accepted);
        });
        dialog->open();
        return;
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    finished(accepted);
    delete dialog;
}

void StandardWorkspaceTabPrompter::promptRename(QWidget *window, const QString &currentTitle,
                                                std::function<void(std::optional<QString>)> done)
{
    if (!window)
        return;
    QVBoxLayout *fields = nullptr;
    const QString prompt = L10n::text(QStringLiteral("workspace.rename.prompt"));
    QDialog *dialog = makeDialog(window, L10n::text(QStringLiteral("workspace.rename.title")), prompt,
                                 QStringLiteral("common.ok"), fields);
    QLineEdit *field = addField(dialog, fields, currentTitle, 280, prompt);
    present(dialog, window, [field, done](bool accepted) {
        done(accepted ? std::optional<QString>(field->text()) : std::nullopt);
    });
}

void StandardWorkspaceTabPrompter::promptWorkspaceSetName(QWidget *window, const QString &title,
                                                          const QString &message, const QString &proposedName,
                                                          std::function<void(std::optional<QString>)> done)
{
    QVBoxLayout *fields = nullptr;
    QDialog *dialog = makeDialog(window, title, message, QStringLiteral("common.save"), fields);
    QLineEdit *field = addField(dialog, fields, proposedName, 320, message);
    present(dialog, window, [field, done](bool accepted) {
        done(accepted ? std::optional<QString>(field->text()) : std::nullopt);
    });
}

void StandardWorkspaceTabPrompter::promptSaveWorkspace(QWidget *window, const QString &title, const QString &message,
                                                       const QString &proposedName,
                                                       const QList<Destination> &destinations,
                                                       const std::optional<QString> &preselectedID,
                                                       std::function<void(std::optional<SaveAnswer>)> done)
{
    QVBoxLayout *fields = nullptr;
    QDialog *dialog = makeDialog(window, title, message, QStringLiteral("common.save"), fields);
    QLineEdit *field = addField(dialog, fields, proposedName, 340, message);
    auto *destination = new QComboBox(dialog);
    destination->setFixedSize(340, 26);
    destination->addItem(L10n::text(QStringLiteral("dialog.saveWorkspace.destination.new")));
    for (const Destination &entry : destinations) {
        destination->addItem(entry.name, entry.id);
        if (preselectedID && entry.id == *preselectedID)
            destination->setCurrentIndex(destination->count() - 1);
    }
    fields->addWidget(destination);
    present(dialog, window, [field, destination, done](bool accepted) {
        if (!accepted) {
            done(std::nullopt);
            return;
        }
        const QVariant id = destination->currentData();
        done(SaveAnswer{field->text(), id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt});
    });
}

std::shared_ptr<WorkspaceTabPrompter> WorkspaceTabPrompter::standard()
{
    static const std::shared_ptr<WorkspaceTabPrompter> prompter = std::make_shared<StandardWorkspaceTabPrompter>();
    return prompter;
}
