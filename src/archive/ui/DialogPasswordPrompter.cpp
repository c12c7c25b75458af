#include "archive/ui/DialogPasswordPrompter.h"

#include "archive/ui/PasswordDialog.h"
#include "platform/L10n.h"

#include <QMessageBox>
#include <QPushButton>

std::optional<QString> DialogPasswordPrompter::promptForPassword(const QString &title, const QString &message,
                                                                 bool requireConfirmation)
{
    PasswordDialog dialog(title, message, requireConfirmation, m_parent.data());
    return dialog.run();
}

bool DialogPasswordPrompter::offerCleanExtraction(const QString &title, const QString &message)
{
    QMessageBox alert(m_parent.data());
    alert.setIcon(QMessageBox::Warning);
    alert.setText(title);
    alert.setInformativeText(message);
    QPushButton *cleanExtract =
        alert.addButton(L10n::text(QStringLiteral("alert.extractFailed.cleanExtract")), QMessageBox::AcceptRole);
    alert.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
    alert.setDefaultButton(cleanExtract);
    alert.exec();
    return alert.clickedButton() == cleanExtract;
}
