// The pane's answers to its file view, its selection after operations, the preview panel and
// its keys.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/PackageWindowController.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "pane/NewItemRenameRetry.h"
#include "pane/OperationResultSelection.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "pane/PaneFileView.h"
#include "pane/RenameReselection.h"
#include "pane/SelectionURLs.h"
#include "platform/FileNameValidator.h"
#include "platform/FilePath.h"
#include "platform/UserInputMonitor.h"
#include "platform/ui/PreviewPanel.h"
#include "views/FileViewKeyMap.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

// File view callbacks ----------------------------------------------------------------------------

void PaneContainerViewController::fileViewDidBecomeActive()
{
    // The person's press in the view gave it the keys before the view heard of the press, and the
    // keys reach a view only by the person (a click, Tab) or once its pane is active: a view
    // without them reports what the program did there, however it came about.
    if (m_suppression.isSuppressing() || !isFileViewFocused())
        return;
    if (PaneContainerViewControllerDelegate *owner = delegate())
        owner->paneContainerDidBecomeActive(this);
}

void PaneContainerViewController::fileViewSelectionDidChange(const FileItemList &items)
{
    // The program's own reports (a reload letting go of what left its folder, the columns led to
    // the results) leave a job's results to be selected; the person's choice drops them.
    if (!m_operationSelection->isApplyingOperationSelectionIntent() && !m_suppression.isSuppressing())
        m_operationSelection->noteUserSelectionChange();
    m_operationSelection->notePersonsSelectionChange(UserInputMonitor::shared().currentInput());
    const WorkspacePaneSnapshot snapshot = m_tabs->captureReportedPaneSnapshot(items);
    m_tabs->detectRestoreUserOverride(snapshot);
    bool movesAwayFromRestoredTab = false;
    if (const std::optional<WorkspacePaneSnapshot> target = m_tabs->currentPostRestoreStabilizationTarget())
        movesAwayFromRestoredTab = !PaneTabs::snapshotsMatch(snapshot, *target);
    else if (m_tabs->hasStoredPostRestoreStabilizationTarget())
        m_tabs->clearPostRestoreStabilization();
    // What the view reports is what it draws, and so what the pane holds, always: every command
    // and the status bar read this record.
    publishSelection(items);
    // A late pass of the program's own that moves away from the tab just shown again is undone
    // in the view, whose report then becomes the record; a pass the view makes with its reports
    // muted (the column chain) is told once it is drawn.
    if (movesAwayFromRestoredTab && m_tabs->applyPostRestoreStabilization() && m_fileView)
        m_fileView->reportDrawnSelection();
}

void PaneContainerViewController::publishSelection(const FileItemList &items)
{
    // A selection never moves the activity by itself: the view tells of the person's own input
    // through fileViewDidBecomeActive, and the program's selections (a retry, a listing, the end
    // of a job) leave the pane the person works in as it is.
    // In the reported (view) order, so "the first selected" stays the view's first. Published
    // once: the window's status bar and menus follow each published selection, so a Select All
    // of a large folder item by item would cost them once per item. An emptied selection is
    // published too, or the status bar would go on counting what is no longer selected.
    m_viewModel->replaceSelection(items);
    if (PaneContainerViewControllerDelegate *owner = delegate())
        owner->paneContainerSelectionDidChange(this);
    m_tabs->syncActivePaneTabSnapshot(true, true);
    if (m_env.previewPanel || PreviewPanel::sharedPreviewPanelExists())
        if (PreviewPanel &panel = previewPanel(); panel.isVisible())
            panel.reloadData();
}

std::shared_ptr<void> PaneContainerViewController::programmaticSelection()
{
    return std::make_shared<ActivationSuppression>(m_suppression);
}

void PaneContainerViewController::openItem(const FileItemPtr &item)
{
    if (!item)
        return;
    if (const std::optional<QUrl> destination = folderDestination(*item)) {
        m_viewModel->navigate(*destination, true);
        return;
    }
    if (QFileInfo(item->name()).suffix().toLower() == QLatin1String("zip")) {
        m_viewModel->setSelectedItems({});
        m_viewModel->updateSelection(item, false);
        if (m_env.extractArchive)
            m_env.extractArchive(*this);
        else
            extractArchive();
        return;
    }
    m_viewModel->openItem(item);
}

std::optional<QUrl> PaneContainerViewController::folderDestination(const FileItem &item)
{
    if (!item.isNavigableFolder())
        return std::nullopt;
    if (item.isAlias() && item.resolvedTargetIsDirectory() && !item.resolvedTargetIsPackage())
        if (const std::optional<QUrl> target = item.resolvedURL())
            return target;
    return item.url();
}

void PaneContainerViewController::navigateIntoItem(const FileItemPtr &item)
{
    m_operationSelection->noteUserSelectionChange();
    if (!item)
        return;
    if (const std::optional<QUrl> destination = folderDestination(*item))
        m_viewModel->navigate(*destination, true);
}

void PaneContainerViewController::commitInlineRename(const FileItemPtr &item, const QString &newName)
{
    if (!item)
        return;
    // A name is used as typed: "/" cannot be part of a Linux name, so such a name is refused rather
    // than turned into one nobody typed.
    const QString name = newName.trimmed();
    // The keys come back to the view only from its own editor (Enter, Escape): an editing that
    // ended because the person clicked or tabbed elsewhere leaves them where the person put them.
    const auto selectAgain = [this, item] {
        if (m_fileView)
            m_fileView->selectItems({item->url()}, isFileViewFocused(), false);
    };
    if (name.isEmpty() || name == item->name()) {
        selectAgain();
        return;
    }
    if (const QString problem = FileNameValidator::problem(name); !problem.isEmpty()) {
        selectAgain();
        showNameProblem(problem);
        return;
    }
    const QByteArray oldPath = FilePath::standardized(item->path());
    const QUrl expected = FilePath::toUrl(FilePath::join(FilePath::parent(oldPath), QFile::encodeName(name)));
    // Only an item directly in the drop-zone folder has an origin record under its name.
    const bool stagedInDropZone =
        FilePath::parent(oldPath) == FilePath::standardized(QFile::encodeName(m_dropZone.dropZoneFolderPath()));
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.renameItem(
        item->url(), name, std::nullopt,
        [self, item, expected, stagedInDropZone](bool success, const std::optional<QUrl> &result) {
            if (!self)
                return;
            if (!success) {
                self->reloadContents();
                self->restoreSelectionAfterRename(item->url(), false);
                return;
            }
            const QUrl target = result.value_or(expected);
            if (stagedInDropZone)
                self->m_dropZone.renameEntry(
                    FilePath::displayText(FilePath::lastComponent(item->path())),
                    FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(target))));
            self->m_viewModel->reloadContents();
            self->restoreSelectionAfterRename(target, true);
        });
}

// Renames ----------------------------------------------------------------------------------------

void PaneContainerViewController::restoreSelectionAfterRename(const QUrl &url, bool animated)
{
    m_renameReselection->restoreSelectionAfterRename(url, animated);
}

void PaneContainerViewController::beginInlineRename()
{
    if (m_fileView)
        m_fileView->beginInlineRename();
}

void PaneContainerViewController::renameItem()
{
    if (!m_viewModel->selectedItems().isEmpty())
        beginInlineRename();
}

void PaneContainerViewController::scheduleSelectAndScroll(const QUrl &url, int attempt, int maxAttempts)
{
    m_newItemRename->scheduleSelectAndScroll(url, attempt, maxAttempts);
}

// Selection after operations ---------------------------------------------------------------------

void PaneContainerViewController::scheduleSelection(const QList<QUrl> &urls, bool makeFirstResponder,
                                                    int restoreSequence, bool force, std::function<void()> completion)
{
    m_operationSelection->scheduleSelection(urls, makeFirstResponder, restoreSequence, force, std::move(completion));
}

void PaneContainerViewController::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    m_operationSelection->selectItemsAfterOperation(urls);
}

void PaneContainerViewController::revealItems(const QList<QUrl> &urls, bool takeFocus)
{
    m_operationSelection->revealItems(urls, takeFocus);
}

void PaneContainerViewController::selectArchiveResult(const QUrl &url)
{
    m_operationSelection->selectArchiveResult(url);
}

void PaneContainerViewController::clearPendingOperationSelectionIntent()
{
    m_operationSelection->clearPendingOperationSelectionIntent();
}

bool PaneContainerViewController::areURLsSelected(const QList<QUrl> &urls) const
{
    return m_operationSelection->areURLsSelected(urls);
}

void PaneContainerViewController::selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder,
                                                          bool animated)
{
    // A selection made without the focus never makes the pane the window's active pane.
    std::optional<ActivationSuppression> suppression;
    if (!makeFirstResponder)
        suppression.emplace(m_suppression);
    if (m_fileView)
        m_fileView->selectItems(urls, makeFirstResponder, animated);
}

// Preview panel ----------------------------------------------------------------------------------

PreviewPanel &PaneContainerViewController::previewPanel() const
{
    return m_env.previewPanel ? *m_env.previewPanel : PreviewPanel::sharedPreviewPanel();
}

void PaneContainerViewController::toggleQuickLook()
{
    if (m_viewModel->selectedItems().isEmpty())
        return;
    PreviewPanel &panel = previewPanel();
    if (panel.isVisible()) {
        setInlinePreviewSuspendedForQuickLook(false);
        panel.orderOut();
        return;
    }
    setInlinePreviewSuspendedForQuickLook(true);
    QWidget *responder = window()->focusWidget();
    panel.makeKeyAndOrderFront(responder ? responder : this);
}

bool PaneContainerViewController::closeQuickLookItDrives()
{
    // Escape closes the preview from the window as it does in the panel: the panel stays above
    // the window, so the key the user presses at it may land in the window.
    if (!m_env.previewPanel && !PreviewPanel::sharedPreviewPanelExists())
        return false;
    PreviewPanel &panel = previewPanel();
    if (!panel.isVisible() || panel.currentController() != this)
        return false;
    setInlinePreviewSuspendedForQuickLook(false);
    panel.orderOut();
    return true;
}

void PaneContainerViewController::refreshQuickLookItDrives()
{
    if (!m_env.previewPanel && !PreviewPanel::sharedPreviewPanelExists())
        return;
    PreviewPanel &panel = previewPanel();
    if (panel.isVisible() && panel.currentController() == this)
        panel.refreshShownItem();
}

void PaneContainerViewController::setInlinePreviewSuspendedForQuickLook(bool suspended)
{
    if (m_fileView)
        m_fileView->setInlinePreviewSuspendedForQuickLook(suspended);
}

void PaneContainerViewController::setIsActivePane(bool active)
{
    const bool becomesActive = active && !m_isActivePane;
    m_isActivePane = active;
    // The open panel previews what the user works on: it follows the pane that became active,
    // as it would follow the focus along the responder chain.
    if (becomesActive)
        takeOverOpenQuickLook();
}

void PaneContainerViewController::windowDidBecomeKey()
{
    // A window brought to the front is where the user works now, also when its active pane
    // stayed the same.
    if (m_isActivePane)
        takeOverOpenQuickLook();
}

void PaneContainerViewController::takeOverOpenQuickLook()
{
    if (!m_env.previewPanel && !PreviewPanel::sharedPreviewPanelExists())
        return;
    PreviewPanel &panel = previewPanel();
    if (panel.isVisible() && panel.currentController() != this)
        panel.updateController(this);
}

bool PaneContainerViewController::acceptsPreviewPanelControl(PreviewPanel &)
{
    return m_isActivePane;
}

void PaneContainerViewController::beginPreviewPanelControl(PreviewPanel &panel)
{
    panel.setDataSource(this);
    panel.setDelegate(this);
    setInlinePreviewSuspendedForQuickLook(true);
}

void PaneContainerViewController::endPreviewPanelControl(PreviewPanel &panel)
{
    panel.setDataSource(nullptr);
    panel.setDelegate(nullptr);
    setInlinePreviewSuspendedForQuickLook(false);
}

int PaneContainerViewController::numberOfPreviewItems(PreviewPanel &)
{
    return int(m_viewModel->selectedItems().size());
}

std::optional<QUrl> PaneContainerViewController::previewItemAt(PreviewPanel &, int index)
{
    const FileItemList &items = m_viewModel->selectedItems().items();
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const FileItemPtr &item = items.at(index);
    if (item->isAlias())
        if (const std::optional<QUrl> target = item->resolvedURL())
            return target;
    return item->url();
}

bool PaneContainerViewController::previewPanelHandleKeyEvent(PreviewPanel &, QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        return false;
    QWidget *target = window()->focusWidget();
    if (!target)
        return false;
    QKeyEvent forwarded(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                        ushort(event.count()));
    QCoreApplication::sendEvent(target, &forwarded);
    return true;
}

// Keys -------------------------------------------------------------------------------------------

void PaneContainerViewController::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Space) {
        toggleQuickLook();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && closeQuickLookItDrives()) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // With nothing selected the key is swallowed.
        renameItem();
        event->accept();
        return;
    }
    // Delete is the file view's own key: in the pane's other controls (its path bar, its tab
    // pills) and the view's own buttons it means nothing, and a text field keeps it for its text.
    if (FileViewKeyMap::command(*event) == FileViewKeyMap::Command::moveToTrash
        && (key != Qt::Key_Delete || keysAreInFileViewItems())) {
        if (m_env.deleteSelectedItems)
            m_env.deleteSelectedItems(*this);
        else
            deleteSelectedItems();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PaneContainerViewController::showPackageContents()
{
    const FileItemList &selected = m_viewModel->selectedItems().items();
    if (selected.isEmpty() || !selected.constFirst()->isPackage())
        return;
    PackageWindowController::open(selected.constFirst()->url());
}
