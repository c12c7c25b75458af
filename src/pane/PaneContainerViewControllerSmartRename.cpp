// The pane's side of smart rename: the sheet for the selection, and the renames it applies.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "browser/NaturalOrder.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "pane/PaneTabs.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "progress/FileOperationProgressTracker.h"
#include "rename/ui/SmartRenameWindowController.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>

void PaneContainerViewController::openSmartRenameForSelection()
{
    if (!m_isDropZoneMode && !m_viewModel->selectedItems().isEmpty())
        openSmartRename();
}

void PaneContainerViewController::openSmartRename()
{
    FileItemList items = m_viewModel->selectedItems().items();
    if (items.isEmpty())
        return;
    NaturalOrder::sortByName(items);
    SmartRenameSourceItems sources;
    for (const FileItemPtr &item : std::as_const(items))
        sources.append({item->url(), item->name(), item->icon(), item->isDirectory()});
    QPointer<PaneContainerViewController> self(this);
    SmartRenameWindowController *sheet = SmartRenameWindowController::make(
        sources,
        [self](const SmartRenamePreviewResults &results) {
            if (self)
                self->applySmartRenameResults(results);
        },
        window());
    if (!sheet) {
        beep();
        return;
    }
    m_smartRenameWindow = sheet;
    sheet->beginSheet();
}

SmartRenameWindowController *PaneContainerViewController::smartRenameWindowController() const
{
    return m_smartRenameWindow;
}

void PaneContainerViewController::applySmartRenameResults(const SmartRenamePreviewResults &results)
{
    SmartRenamePreviewResults changed;
    std::copy_if(results.begin(), results.end(), std::back_inserter(changed),
                 [](const SmartRenamePreviewResult &result) { return result.hasChanges; });
    if (changed.isEmpty())
        return;
    QList<QUrl> sources;
    for (const SmartRenamePreviewResult &result : std::as_const(changed))
        sources << result.source.url;
    const FileOperationInfoPtr info =
        FileOperationManager::makeTrackedProgress(sources, L10n::text(QStringLiteral("menu.rename")));
    const QByteArray dropZoneFolder = FilePath::standardized(QFile::encodeName(m_dropZone.dropZoneFolderPath()));

    // One step of undo for the whole batch: the history groups only what it is told to.
    UndoManager &history = m_fileOperations.undoManager();
    history.beginUndoGrouping();
    QList<QUrl> renamed;
    // One after the other, each going straight to its final name: a name taken since the
    // preview fails that item only (a failure row of this operation) and the batch goes on.
    for (const SmartRenamePreviewResult &result : std::as_const(changed)) {
        m_fileOperations.renameItem(
            result.source.url, result.targetName, info->id, [&](bool success, const std::optional<QUrl> &url) {
                if (!success)
                    return;
                const QUrl target = url.value_or(result.targetURL);
                renamed << target;
                // An item staged in the drop zone keeps its way back under the new name.
                const QByteArray oldPath = FilePath::standardized(FilePath::fromUrl(result.source.url));
                if (FilePath::parent(oldPath) == dropZoneFolder)
                    m_dropZone.renameEntry(FilePath::displayText(FilePath::lastComponent(oldPath)),
                                           FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(target))));
            });
    }
    history.setActionName(L10n::text(QStringLiteral("menu.rename")));
    history.endUndoGrouping();

    reloadContents();
    if (!renamed.isEmpty())
        scheduleSelection(renamed, true, m_tabs->paneTabRestoreSequence(), true);
    FileOperationProgressTracker::shared().completeOperation(info->id, renamed.size(), false,
                                                             QDateTime::currentDateTime(), renamed, {});
}
