#include "window/WindowAlerts.h"

#include "platform/L10n.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
bool askCloseWindowWithTabs(QWidget *window, int tabCount)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("alert.closeWindowWithTabs.title")));
    box.setInformativeText(
        L10n::format(QStringLiteral("alert.closeWindowWithTabs.messageFormat"), {QString::number(tabCount)}));
    QPushButton *confirm =
        box.addButton(L10n::text(QStringLiteral("alert.closeWindowWithTabs.confirm")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(confirm);
    box.exec();
    return box.clickedButton() == confirm;
}

bool askQuit(QWidget *window)
{
    QMessageBox box(window);
    box.setIcon(QMessageBox::Warning);
    box.setText(L10n::text(QStringLiteral("alert.quitApp.title")));
    box.setInformativeText(L10n::text(QStringLiteral("alert.quitApp.message")));
    QPushButton *quit = box.addButton(L10n::text(QStringLiteral("common.quit")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(quit);
    box.exec();
    return box.clickedButton() == quit;
}
// A message box puts the keyboard on its default button as it shows; the name typed belongs in
// the field, replacing the current one.
void focusWhenShown(QLineEdit *field)
{
    field->selectAll();
    field->setFocus(Qt::OtherFocusReason);
}

void askName(QWidget *parent, const QString &title, const QString &current, bool sheet,
             std::function<void(std::optional<QString>)> done)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(QMessageBox::NoIcon);
    box->setText(title);
    auto *field = new QLineEdit(current, box);
    // A screen reader names the field by the question above it.
    field->setAccessibleName(title);
    field->setFixedSize(280, 24);
    // The accessory view: the field goes below the text, above the buttons.
    if (auto *layout = qobject_cast<QGridLayout *>(box->layout()))
        layout->addWidget(field, 1, layout->columnCount() - 1);
    QPushButton *save = box->addButton(L10n::text(QStringLiteral("common.save")), QMessageBox::AcceptRole);
    box->addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    auto finish = [box, field, save, done] {
        const bool saved = box->clickedButton() == save;
        const QString text = field->text();
        box->deleteLater();
        done(saved ? std::optional<QString>(text) : std::nullopt);
    };
    if (sheet && parent) {
        box->setWindowModality(Qt::WindowModal);
        QObject::connect(box, &QMessageBox::finished, box, finish);
        box->open();
        focusWhenShown(field);
        return;
    }
    QMetaObject::invokeMethod(field, [field] { focusWhenShown(field); }, Qt::QueuedConnection);
    box->exec();
    finish();
}

void tellEmptyWorkspaceSet(QWidget *parent, const QString &setName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Information);
    box.setText(L10n::text(QStringLiteral("workspace.set.empty.title")));
    box.setInformativeText(L10n::format(QStringLiteral("workspace.set.empty.messageFormat"), {setName}));
    box.addButton(L10n::text(QStringLiteral("common.ok")), QMessageBox::AcceptRole);
    box.exec();
}
bool askWorkspaceReplacement(QWidget *parent, const QString &message, bool &dontAskAgain)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(L10n::text(QStringLiteral("workspace.replace.warning")));
    QPushButton *replace =
        box.addButton(L10n::text(QStringLiteral("workspace.replace.confirm")), QMessageBox::AcceptRole);
    box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    auto *checkBox = new QCheckBox(L10n::text(QStringLiteral("workspace.replace.dontShowAgain")));
    box.setCheckBox(checkBox);
    // Application-modal, as the opening waits for the answer.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    dontAskAgain = checkBox->isChecked();
    return box.clickedButton() == replace;
}

void tellWorkspacePathReport(QWidget *parent, const QString &informativeText, bool sheet)
{
    auto *box = new QMessageBox(parent);
    box->setIcon(QMessageBox::Information);
    // Folder and workspace names are shown as they are, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(L10n::text(QStringLiteral("workspace.pathReplaced.title")));
    box->setInformativeText(informativeText);
    box->addButton(L10n::text(QStringLiteral("common.ok")), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (sheet && parent) {
        box->setWindowModality(Qt::WindowModal);
        box->open();
        return;
    }
    box->exec();
}
} // namespace

WindowAlerts &WindowAlerts::shared()
{
    static WindowAlerts alerts;
    return alerts;
}

WindowAlerts::WindowAlerts()
{
    reset();
}

void WindowAlerts::reset()
{
    confirmCloseWindowWithTabs = askCloseWindowWithTabs;
    confirmQuit = askQuit;
    promptName = askName;
    showEmptyWorkspaceSet = tellEmptyWorkspaceSet;
    confirmWorkspaceReplacement = askWorkspaceReplacement;
    showWorkspacePathReport = tellWorkspacePathReport;
}

std::optional<QString> WindowAlerts::usableName(const std::optional<QString> &typed)
{
    if (!typed)
        return std::nullopt;
    const QString name = typed->trimmed();
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}
