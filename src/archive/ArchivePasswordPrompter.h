#pragma once

#include <QString>
#include <optional>

// Asks the user the archive commands' questions (modal dialogs in the application, scripted
// answers in tests): a password, and whether to extract again with the own reader. Main thread
// only.
class ArchivePasswordPrompter
{
public:
    virtual ~ArchivePasswordPrompter() = default;

    // The password, never empty; none when the user cancels. With confirmation the user types it
    // twice and the two must match.
    virtual std::optional<QString> promptForPassword(const QString &title, const QString &message,
                                                     bool requireConfirmation) = 0;

    // After the unzip tool failed on entry names it cannot write as text: true when the user
    // chooses clean extraction (the first, default button), false for Cancel.
    virtual bool offerCleanExtraction(const QString &title, const QString &message) = 0;
};
