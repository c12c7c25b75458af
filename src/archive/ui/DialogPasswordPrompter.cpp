#include "archive/ui/DialogPasswordPrompter.h"

#include "archive/ui/PasswordDialog.h"

std::optional<QString> DialogPasswordPrompter::promptForPassword(const QString &title, const QString &message,
                                                                 bool requireConfirmation)
{
    PasswordDialog dialog(title, message, requireConfirmation, m_parent.data());
    return dialog.run();
}
