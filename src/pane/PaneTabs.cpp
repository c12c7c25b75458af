#include "pane/PaneTabs.h"

#include "column/ColumnViewController.h"
#include "pane/ColumnPaneFileView.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnViewController.h"
#include "dropzone/DropZoneManager.h"
#include "pane/ActivationSuppression.h"
#include "pane/ColumnPaneFileView.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "pane/PaneHeaderView.h"
#include "panetabs/PaneSnapshotCapture.h"
#include "panetabs/PaneSnapshotRules.h"
#include "panetabs/PaneTabController.h"
#include "panetabs/PaneTabRestoreMachine.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <QApplication>
#include <QFile>
#include <QMenu>

PaneTabs::PaneTabs(PaneContainerViewController &pane, Scheduler &scheduler, Clock *clock, UndoManager &undo)
    : QObject(&pane)
    , m_pane(pane)
{
    PaneTabServices services;
    services.scheduler = &scheduler;
    services.clock = clock;
    services.undoManager = &undo;
    m_controller = std::make_unique<PaneTabController>(*this, services);
}

PaneTabs::~PaneTabs() = default;

// What the rest of the pane calls.

void PaneTabs::ensureInitialPaneTab()
{
    m_controller->ensureInitialPaneTab();
}

void PaneTabs::refreshPaneTabHeader()
{
    m_controller->refreshPaneTabHeader();
}

void PaneTabs::syncActivePaneTabSnapshot(bool updateTitle, bool refreshHeader)
{
    m_controller->syncActivePaneTabSnapshot(updateTitle, refreshHeader);
}

WorkspacePaneSnapshot PaneTabs::captureCurrentPaneSnapshot(bool forStorage) const
{
    return m_controller->captureCurrentPaneSnapshot(forStorage);
}

WorkspacePaneSnapshot PaneTabs::captureReportedPaneSnapshot(const FileItemList &reported) const
{
    return PaneSnapshotCapture::captureReported(
        *this, reported.isEmpty() ? std::nullopt : std::optional(reported.constFirst()->url()));
}

void PaneTabs::detectRestoreUserOverride(const WorkspacePaneSnapshot &snapshot)
{
    m_controller->detectRestoreUserOverride(snapshot);
}

std::optional<WorkspacePaneSnapshot> PaneTabs::currentPostRestoreStabilizationTarget() const
{
    return const_cast<PaneTabController &>(*m_controller).restoreMachine().openStabilizationTarget();
}

bool PaneTabs::hasStoredPostRestoreStabilizationTarget() const
{
    return const_cast<PaneTabController &>(*m_controller).restoreMachine().stabilizationTarget().has_value();
}

void PaneTabs::clearPostRestoreStabilization()
{
    m_controller->restoreMachine().clearStabilizationTarget();
}

bool PaneTabs::applyPostRestoreStabilization()
{
    return m_controller->restoreMachine().applyPostRestoreStabilization();
}

bool PaneTabs::snapshotsMatch(const WorkspacePaneSnapshot &a, const WorkspacePaneSnapshot &b)
{
    return PaneSnapshotRules::snapshotsMatch(a, b);
}

bool PaneTabs::newPaneTab()
{
    if (m_controller->paneTabs().size() >= PaneTabController::paneTabLimit)
        return false;
    m_controller->newPaneTab();
    return true;
}

int PaneTabs::paneTabRestoreSequence() const
{
    return const_cast<PaneTabController &>(*m_controller).restoreMachine().restoreSequence();
}

std::optional<int> PaneTabs::pendingPaneTabRestoreSequence() const
{
    return const_cast<PaneTabController &>(*m_controller).restoreMachine().pendingSequence();
}

bool PaneTabs::suppressColumnTableSelectionDidChangeCallbacksDuringPaneTabRestore() const
{
    return const_cast<PaneTabController &>(*m_controller).restoreMachine().columnSelectionReportsSuppressed();
}

bool PaneTabs::canTakeTabFromOtherPane() const
{
    return m_controller->canTakeMovedPaneTab();
}

// The tab menu.

PaneContainerViewController *PaneTabs::moveTargetPane(MoveTarget target, bool enableThreePaneMode) const
{
    PaneContainerViewControllerDelegate *owner = m_pane.delegate();
    if (!owner)
        return nullptr;
    const AdjacentPaneDirection direction = target == MoveTarget::left ? AdjacentPaneDirection::left
        : target == MoveTarget::right                                   ? AdjacentPaneDirection::right
                                                                        : AdjacentPaneDirection::down;
    return owner->resolveTargetPaneContainer(&m_pane, direction, enableThreePaneMode);
}

std::unique_ptr<QMenu> PaneTabs::makePaneTabContextMenu(const QString &tabID)
{
    auto menu = std::make_unique<QMenu>();
    const auto &tabs = m_controller->paneTabs();
    const qsizetype n = tabs.size();
    const bool dropZoneTab = std::any_of(tabs.begin(), tabs.end(), [&](const WorkspacePaneTabSnapshot &tab) {
        return tab.id == tabID && tab.pane.isDropZoneMode.value_or(false);
    });
    QPointer<PaneTabs> self(this);
    const auto add = [&](const char *key, bool enabled, std::function<void()> action) {
        QAction *item = menu->addAction(L10n::text(QString::fromLatin1(key)));
        item->setData(tabID);
        item->setEnabled(enabled);
        QObject::connect(item, &QAction::triggered, this, [self, action] {
            if (self)
                action();
        });
    };
    const auto duplicate = [this, tabID] {
        activatePane();
        m_controller->duplicatePaneTab(tabID);
    };
    const auto newTab = [this] {
        activatePane();
        m_controller->newPaneTab();
    };
    if (n < 2) {
        if (!dropZoneTab)
            add("paneTab.duplicate", n < PaneTabController::paneTabLimit, duplicate);
        add("menu.newPaneTab", n < PaneTabController::paneTabLimit, newTab);
        return menu;
    }
    add("paneTab.close", true, [this, tabID] {
        activatePane();
        m_controller->closePaneTabWithID(tabID);
    });
    add("paneTab.closeOthers", true, [this, tabID] {
        activatePane();
        m_controller->closeOtherPaneTabs(tabID);
    });
    if (!dropZoneTab) {
        menu->addSeparator();
        add("paneTab.duplicate", n < PaneTabController::paneTabLimit, duplicate);
    }
    add("menu.newPaneTab", n < PaneTabController::paneTabLimit, newTab);

    struct Move
    {
        MoveTarget target;
        const char *key;
    };
    const Move moves[] = {{MoveTarget::left, "paneTab.moveToLeftPane"},
                          {MoveTarget::right, "paneTab.moveToRightPane"},
                          {MoveTarget::down, "paneTab.moveToBottomPane"}};
    bool separated = false;
    for (const Move &move : moves) {
        PaneContainerViewController *target = moveTargetPane(move.target, false);
        if (!target || target == &m_pane || !target->paneTabs().canTakeTabFromOtherPane())
            continue;
        if (!separated) {
            menu->addSeparator();
            separated = true;
        }
        const MoveTarget where = move.target;
        add(move.key, true, [this, tabID, where] { moveTabToPane(tabID, where); });
    }
    return menu;
}

void PaneTabs::moveTabToPane(const QString &tabID, MoveTarget where)
{
    activatePane();
    PaneContainerViewControllerDelegate *owner = m_pane.delegate();
    PaneContainerViewController *target = owner ? moveTargetPane(where, true) : nullptr;
    if (!target) {
        beep();
        return;
    }
    target->paneTabs().syncActivePaneTabSnapshot(true, true);
    owner->movePaneTab(tabID, &m_pane, target, int(target->paneTabs().controller().paneTabs().size()));
}

void PaneTabs::activatePane()
{
    if (PaneContainerViewControllerDelegate *owner = m_pane.delegate())
        owner->paneContainerDidBecomeActive(&m_pane);
}

// PaneHeaderViewDelegate

void PaneTabs::paneHeaderDidSelectTab(const QString &tabID)
{
    activatePane();
    m_controller->selectPaneTab(tabID);
}

void PaneTabs::paneHeaderDidRequestCloseTab(const QString &tabID)
{
    activatePane();
    m_controller->closePaneTabWithID(tabID);
}

void PaneTabs::paneHeaderDidRequestNewTab()
{
    activatePane();
    m_controller->newPaneTab();
}

QMenu *PaneTabs::paneHeaderMenuForTab(const QString &tabID)
{
    return makePaneTabContextMenu(tabID).release();
}

void PaneTabs::paneHeaderDidChooseHierarchyURL(const QUrl &folder)
{
    if (m_pane.isDropZoneMode())
        return;
    activatePane();
    m_pane.viewModel()->navigate(folder, true);
}

bool PaneTabs::paneHeaderCanAcceptPaneTab(const QString &sourcePaneID)
{
    return sourcePaneID != m_pane.paneDragSourceID() && canTakeTabFromOtherPane();
}

void PaneTabs::paneHeaderDidDropOwnTab(const QString &tabID, int index)
{
    // Dragging a pane's own tab is working in that pane, as a click on the tab is.
    activatePane();
    m_controller->reorderDroppedPaneTab(tabID, index);
}

bool PaneTabs::paneHeaderDidDropPaneTab(const QString &sourcePaneID, const QString &tabID, int index)
{
    activatePane();
    PaneContainerViewControllerDelegate *owner = m_pane.delegate();
    if (!owner)
        return false;
    PaneContainerViewController *source = owner->findPaneContainer(sourcePaneID);
    if (!source || source == &m_pane)
        return false;
    // The drop counts only when this pane took the tab (the owner refuses with a beep).
    const qsizetype before = m_controller->paneTabs().size();
    owner->movePaneTab(tabID, source, &m_pane, index);
    return m_controller->paneTabs().size() > before;
}

// PathBarViewDelegate

void PaneTabs::pathBarDidSelectURL(const QUrl &folder)
{
    m_pane.viewModel()->navigate(folder, true);
}

QMenu *PaneTabs::makePathBarFolderMenu(const QUrl &folder)
{
    return m_pane.makePathBarFolderMenu(folder);
}

// PaneTabViewState

bool PaneTabs::hasModel() const
{
    return m_pane.viewModel() != nullptr;
}

std::optional<QUrl> PaneTabs::savedNormalURL() const
{
    return m_pane.savedNormalURL();
}

std::optional<QUrl> PaneTabs::initialURL() const
{
    return m_pane.initialURL();
}

std::optional<ViewMode> PaneTabs::savedNormalViewMode() const
{
    return m_pane.savedNormalViewMode();
}

bool PaneTabs::isDropZoneMode() const
{
    return m_pane.isDropZoneMode();
}

int PaneTabs::dropZoneViewMode() const
{
    return m_pane.dropZoneViewMode();
}

QByteArray PaneTabs::dropZoneFolderPath() const
{
    // The file-name conversion the drop zone itself and the pane use, so that the bytes compare
    // equal to the folder the pane shows.
    return FilePath::standardized(QFile::encodeName(m_pane.dropZoneManager().dropZoneFolderPath()));
}

ViewMode PaneTabs::viewMode() const
{
    return m_pane.viewModel()->viewMode();
}

QList<QUrl> PaneTabs::selectedURLs() const
{
    QList<QUrl> urls;
    for (const FileItemPtr &item : m_pane.viewModel()->selectedItems().items())
        urls.append(item->url());
    return urls;
}

std::optional<QUrl> PaneTabs::firstSelectedURL() const
{
    const FileItemList &items = m_pane.viewModel()->selectedItems().items();
    return items.isEmpty() ? std::nullopt : std::optional(items.constFirst()->url());
}

QUrl PaneTabs::activeDirectoryURL() const
{
    return m_pane.viewModel()->activeDirectoryURL();
}

QUrl PaneTabs::effectiveDirectoryURL() const
{
    return m_pane.effectiveDirectoryURL();
}

ColumnViewController *PaneTabs::shownColumnView() const
{
    auto *adapter = dynamic_cast<ColumnPaneFileView *>(m_pane.fileView());
    return adapter ? adapter->view() : nullptr;
}

bool PaneTabs::isColumnViewShown() const
{
    return shownColumnView() != nullptr;
}

namespace {

PaneColumnPlace placeOf(const ColumnViewController::FolderSelection &selection)
{
    return {selection.selectedURL, selection.activeDirectory};
}

} // namespace

std::optional<PaneColumnPlace> PaneTabs::columnDeepestSelection() const
{
    ColumnViewController *view = shownColumnView();
    if (!view)
        return std::nullopt;
    if (const auto deepest = view->deepestSelection())
        return placeOf(*deepest);
    return std::nullopt;
}

PaneColumnPlace PaneTabs::columnCurrentFolder() const
{
    ColumnViewController *view = shownColumnView();
    return view ? placeOf(view->currentFolderURL()) : PaneColumnPlace{};
}

QList<QUrl> PaneTabs::columnSelectedURLChain() const
{
    ColumnViewController *view = shownColumnView();
    return view ? view->selectedURLChain() : QList<QUrl>();
}

QList<QUrl> PaneTabs::columnEffectiveSelectionChain() const
{
    ColumnViewController *view = shownColumnView();
    return view ? view->effectiveSelectionChain() : QList<QUrl>();
}

void PaneTabs::columnRestorePath(const QUrl &folder)
{
    if (ColumnViewController *view = shownColumnView())
        view->restorePath(folder);
}

void PaneTabs::columnRestoreSelectionChain(const QList<QUrl> &chain)
{
    if (ColumnViewController *view = shownColumnView())
        view->restoreSelectionChain(chain);
}

void PaneTabs::setColumnSelectionReportsSuppressed(bool suppressed)
{
    if (ColumnViewController *view = shownColumnView())
        view->setSuppressTableSelectionDidChangeCallbacks(suppressed);
}

std::optional<RuntimeColumnSnapshot> PaneTabs::captureColumnRuntimeSnapshot() const
{
    ColumnViewController *view = shownColumnView();
    return view ? view->captureRuntimeSnapshot() : std::nullopt;
}

bool PaneTabs::restoreColumnRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot)
{
    ColumnViewController *view = shownColumnView();
    if (!view || !view->restoreRuntimeSnapshot(snapshot))
        return false;
    // The columns came back whole, as a navigation brings a folder, also where the pane stays in
    // its folder: the pane's record starts empty, as it does then, and takes what they draw from
    // their report, never keeping the selection of the tab shown before.
    m_pane.viewModel()->setSelectedItems({});
    return true;
}

void PaneTabs::readRestoredColumnsAgain()
{
    if (ColumnViewController *view = shownColumnView())
        view->readColumnsAgain();
}

void PaneTabs::keepRestoredColumnsThroughNavigation(bool keep)
{
    m_pane.setSkipNextColumnResetOnCurrentURLChange(keep);
}

void PaneTabs::suppressColumnItemsReloadUntil(const QDateTime &until)
{
    m_pane.setSuppressColumnItemsReloadUntil(until);
}

void PaneTabs::changeViewMode(ViewMode mode)
{
    m_pane.viewModel()->changeViewMode(mode);
}

void PaneTabs::navigate(const QUrl &folder)
{
    m_pane.viewModel()->navigate(folder, true);
}

void PaneTabs::enterDropZoneMode()
{
    m_pane.enterDropZoneMode();
}

void PaneTabs::exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation)
{
    m_pane.exitDropZoneMode(viewModeOverride, restoreLocation);
}

void PaneTabs::switchDropZoneViewMode(int mode)
{
    m_pane.switchDropZoneViewMode(mode);
}

void PaneTabs::scheduleSelection(const QList<QUrl> &urls, int restoreSequence, std::function<void()> completion)
{
    m_pane.scheduleSelection(urls, false, restoreSequence, false, std::move(completion));
}

void PaneTabs::selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated)
{
    m_pane.selectURLsInCurrentView(urls, makeFirstResponder, animated);
}

std::shared_ptr<void> PaneTabs::suppressActivation()
{
    return std::make_shared<ActivationSuppression>(m_pane.activationSuppression());
}

bool PaneTabs::isActivePane() const
{
    return m_pane.isActivePane();
}

bool PaneTabs::hasHeader() const
{
    return m_pane.paneHeaderView() != nullptr;
}

void PaneTabs::showTabs(const QList<PaneTabDisplayItem> &items, const std::optional<QString> &selectedID)
{
    m_pane.paneHeaderView()->updateTabs(items, selectedID);
}

void PaneTabs::beep()
{
    QApplication::beep();
}
