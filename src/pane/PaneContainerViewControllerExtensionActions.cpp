#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "commands/ExtensionActionManager.h"
#include "commands/ui/ExtensionActionFailureAlert.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"

#include <QAction>

void PaneContainerViewController::runExtensionActionFromContextMenu(QAction *sender)
{
    if (!sender || sender->data().typeId() != QMetaType::QString)
        return;
    const std::optional<ActionDefinition> action = extensionActionManager().action(sender->data().toString());
    if (!action)
        return;
    // The pane hands over its selection as the view ordered it; with none, the folder it works in.
    const ActionExecutionContext context{selectedURLs(), activeFolderURL()};
    m_runningExtensionActionIDs.insert(action->id);
    QPointer<PaneContainerViewController> self(this);
    extensionActionManager().run(*action, context, [self, definition = *action](const ActionRunResult &result) {
        if (self)
            self->handleExtensionActionResult(result, definition);
    });
}

void PaneContainerViewController::handleExtensionActionResult(const ActionRunResult &result,
                                                              const ActionDefinition &action)
{
    m_runningExtensionActionIDs.remove(action.id);
    reloadContents();
    if (result.terminationStatus != 0)
        showExtensionActionFailure(action, result);
}

QString PaneContainerViewController::extensionActionFailureText(const ActionRunResult &result)
{
    QStringList blocks{L10n::format(QStringLiteral("alert.extensionActionFailed.exitCodeFormat"),
                                    {QString::number(result.terminationStatus)})};
    if (!result.standardError.isEmpty())
        blocks << QStringLiteral("stderr:\n") + result.standardError;
    if (!result.standardOutput.isEmpty())
        blocks << QStringLiteral("stdout:\n") + result.standardOutput;
    return blocks.join(QStringLiteral("\n\n"));
}

void PaneContainerViewController::showExtensionActionFailure(const ActionDefinition &action,
                                                             const ActionRunResult &result)
{
    const QString title = L10n::format(QStringLiteral("alert.extensionActionFailed.titleFormat"), {action.displayName});
    const QString text = extensionActionFailureText(result);

    // One failed operation in the progress display, named after the action, without a retry.
    const QUrl folder = activeFolderURL();
    const QString folderName = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(folder)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{QUuid::createUuid(), action.displayName, false,
                                                                      Progress::create(1), {folder}, {folderName},
                                                                      folderName, now,
                                                                      originWindowID(),
                                                                      std::nullopt});
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    tracker.registerOperation(info);
    tracker.appendFailure({QUuid::createUuid(), info->id, folder, folder, action.displayName, text, false, now});
    tracker.completeOperation(info->id, 0, false, now, {}, {});

    if (m_env.showExtensionActionFailure)
        m_env.showExtensionActionFailure(title, text);
    else
        ExtensionActionFailureAlert::run(title, text);
}
