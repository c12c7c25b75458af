#include "app/AppPrompts.h"

#include "platform/L10n.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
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

void askGoToFolder(QWidget *window, const QString &initialText, const QStringList &recentPaths,
                   std::function<void(bool, const QString &)> done)
{
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("goToFolderDialog"));
    dialog->setWindowTitle(text("dialog.goToFolder.title"));
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(text("dialog.goToFolder.title"), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *field = new QComboBox(dialog);
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(recentPaths);
    field->setFixedWidth(420);
    field->setFixedHeight(26);
    field->completer()->setCompletionMode(QCompleter::InlineCompletion);
    field->lineEdit()->setPlaceholderText(text("dialog.goToFolder.placeholder"));
    field->lineEdit()->setText(initialText);
    layout->addWidget(field);
    auto *hint = new QLabel(text("dialog.goToFolder.hint"), dialog);
    hint->setTextFormat(Qt::PlainText);
    QFont small = hint->font();
    small.setPointSizeF(11);
    hint->setFont(small);
    hint->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(hint);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *go = buttons->addButton(text("common.go"), QDialogButtonBox::AcceptRole);
    buttons->addButton(text("common.cancel"), QDialogButtonBox::RejectRole);
    go->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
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

void askWorkspaceSetName(QWidget *window, const QString &initialName, std::function<void(bool, const QString &)> done)
{
    auto *box = new QMessageBox(window);
    box->setIcon(QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setText(text("dialog.saveWorkspaceSet.title"));
    box->setInformativeText(text("dialog.saveWorkspaceSet.message"));
    auto *field = new QLineEdit(initialName, box);
    field->setFixedSize(320, 24);
    // The field sits below the texts, above the buttons.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addWidget(field, grid->rowCount() - 1, grid->columnCount() - 1);
    QPushButton *save = box->addButton(text("common.save"), QMessageBox::AcceptRole);
    box->addButton(text("common.cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    present(box, window, [box, field, save, done](int) { done(box->clickedButton() == save, field->text()); });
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
