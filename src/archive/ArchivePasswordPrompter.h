#pragma once

#include <QString>
#include <optional>

// Asks the user for an archive password (a modal dialog in the application, a scripted answer
// in tests). Main thread only.
class ArchivePasswordPrompter
{
public:
    virtual ~ArchivePasswordPrompter() = default;

    // The password, never empty; none when the user cancels. With confirmation the user types it
    // twice and the two must match.
    virtual std::optional<QString> promptForPassword(const QString &title, const QString &message,
                                                     bool requireConfirmation) = 0;
};
