#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The questions the workspace tabs ask: a new name for a tab, the name of a workspace set, and
// the name and destination of a saved workspace. The standard prompter shows window-modal dialogs
// (open()) when there is a window and answers later; tests install a prompter that scripts the
// answers. Every answer arrives through done; a cancelled question answers none.
class WorkspaceTabPrompter
{
public:
    // One entry of the destination list of the save dialog.
    struct Destination
    {
        QString id;
        QString name;
    };
    // What the save dialog answers: the typed name and the chosen destination (none: a new one).
    struct SaveAnswer
    {
        QString name;
        std::optional<QString> destinationID;
    };

    virtual ~WorkspaceTabPrompter() = default;

    // The rename dialog; asked only with a window.
    virtual void promptRename(QWidget *window, const QString &currentTitle,
                              std::function<void(std::optional<QString>)> done) = 0;
    // The set-name dialog; without a window it is application-modal and answers before returning.
    virtual void promptWorkspaceSetName(QWidget *window, const QString &title, const QString &message,
                                        const QString &proposedName,
                                        std::function<void(std::optional<QString>)> done) = 0;
    // The save-workspace dialog: the name field and the destination list ("new" first, then the
    // given workspaces); preselectedID chooses the destination shown first.
    virtual void promptSaveWorkspace(QWidget *window, const QString &title, const QString &message,
                                     const QString &proposedName, const QList<Destination> &destinations,
                                     const std::optional<QString> &preselectedID,
                                     std::function<void(std::optional<SaveAnswer>)> done) = 0;

    // The dialogs of the application, shared by every window.
    static std::shared_ptr<WorkspaceTabPrompter> standard();
};
