#pragma once

#include "tabs/WorkspaceTabPrompter.h"

class QDialog;

// The application's workspace-tab dialogs: a title, a message, the fields and two buttons (the
// first saves). With a window they are window-modal and opened with open(), answering when
// they close; the set-name and save dialogs without a window run application-modal. Typed text
// is handed on as it stands (the caller trims it).
class StandardWorkspaceTabPrompter final : public WorkspaceTabPrompter
{
public:
    void promptRename(QWidget *window, const QString &currentTitle,
                      std::function<void(std::optional<QString>)> done) override;
    void promptWorkspaceSetName(QWidget *window, const QString &title, const QString &message,
                                const QString &proposedName, std::function<void(std::optional<QString>)> done) override;
    void promptSaveWorkspace(QWidget *window, const QString &title, const QString &message,
                             const QString &proposedName, const QList<Destination> &destinations,
                             const std::optional<QString> &preselectedID,
                             std::function<void(std::optional<SaveAnswer>)> done) override;

private:
    // Shows dialog as a sheet of window when there is one (finished runs when it closes), else
    // application-modal (finished runs before this returns).
    static void present(QDialog *dialog, QWidget *window, std::function<void(bool accepted)> finished);
};
