// The pane's edit commands (copy, cut, paste, duplicate, select all), their validation for the
// menus, and its duplicate and copy commands.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "fileops/FileOperationManager.h"
#include "pane/PaneFileView.h"
#include "platform/L10n.h"
#include "platform/UndoManager.h"
#include "platform/ui/MenuItemInfo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
const QString kCopy = QStringLiteral("copy:");
const QString kCut = QStringLiteral("cut:");
const QString kPaste = QStringLiteral("paste:");
const QString kDuplicate = QStringLiteral("duplicate:");
const QString kSelectAll = QStringLiteral("selectAll:");
const QString kSmartRename = QStringLiteral("openSmartRename:");
const QString kUndo = QStringLiteral("undo:");
const QString kRedo = QStringLiteral("redo:");
} // namespace

void PaneContainerViewController::copy()
{
    if (m_isActivePane)
        m_fileOperations.copyToClipboard(selectedURLs());
}

void PaneContainerViewController::cut()
{
    if (m_isActivePane)
        m_fileOperations.cutToClipboard(selectedURLs());
}

void PaneContainerViewController::paste()
{
    if (!m_isActivePane)
        return;
    // As the view shows it: in column view the folder selected deepest.
    const QUrl &active = m_viewModel->activeDirectoryURL();
    const QUrl destination = active.isValid() ? active : m_viewModel->currentURL();
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.pasteItems(destination, [self](bool success, const QList<QUrl> &urls) {
        if (success && self)
            self->selectItemsAfterOperation(urls);
    });
}

void PaneContainerViewController::duplicate()
{
    if (m_isActivePane)
        duplicateSelectedItem();
}

void PaneContainerViewController::selectAll()
{
    if (m_isActivePane && m_fileView)
        m_fileView->selectAll();
}

std::optional<PaneContainerViewController::EditValidation>
PaneContainerViewController::validateEditCommand(const QString &action) const
{
    const qsizetype selected = m_viewModel->selectedItems().size();
    if (action == kUndo || action == kRedo) {
        // The one history of every file operation, the same in every pane.
        const UndoManager &history = m_fileOperations.undoManager();
        const bool undo = action == kUndo;
        const bool can = undo ? history.canUndo() : history.canRedo();
        const QString base = undo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo");
        const QString name = undo ? history.undoActionName() : history.redoActionName();
        return EditValidation{can, can ? L10n::format(base + QStringLiteral(".withAction"), {name}) : L10n::text(base)};
    }
    if (action == kCopy || action == kCut || action == kSmartRename)
        return EditValidation{m_isActivePane && selected > 0, std::nullopt};
    if (action == kPaste)
        return EditValidation{m_isActivePane && m_fileOperations.hasItemsToPaste(), std::nullopt};
    if (action == kDuplicate)
        return EditValidation{m_isActivePane && selected == 1, std::nullopt};
    if (action == kSelectAll)
        return EditValidation{m_isActivePane && !m_viewModel->items().isEmpty(), std::nullopt};
    return std::nullopt;
}

bool PaneContainerViewController::canPerformEditCommand(const QString &action) const
{
    const std::optional<EditValidation> validation = validateEditCommand(action);
    return validation && validation->enabled;
}

void PaneContainerViewController::performEditCommand(const QString &action)
{
    if (action == kCopy)
        copy();
    else if (action == kCut)
        cut();
    else if (action == kPaste)
        paste();
    else if (action == kDuplicate)
        duplicate();
    else if (action == kSelectAll)
        selectAll();
    else if (action == kSmartRename && m_isActivePane)
        openSmartRename();
}

bool PaneContainerViewController::validateMenuItem(QAction *item) const
{
    if (!item)
        return false;
    const std::optional<EditValidation> validation = validateEditCommand(MenuItemInfo::actionName(item));
    if (!validation)
        return item->isEnabled(); // as its menu built it
    item->setEnabled(validation->enabled);
    if (validation->title)
        item->setText(*validation->title);
    return validation->enabled;
}

void PaneContainerViewController::duplicateSelectedItem()
{
    // The first selected in the view's order: the selection keeps the order the view reported.
    const FileItemPtr item = m_viewModel->selectedItems().items().value(0);
    if (!item)
        return;
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.duplicateItems(item->url(), [self](bool success, const std::optional<QUrl> &copy) {
        if (success && copy && self)
            self->selectItemsAfterOperation({*copy});
    });
}

void PaneContainerViewController::copyItems()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        return;
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
}
