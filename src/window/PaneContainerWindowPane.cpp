#include "window/PaneContainerWindowPane.h"

#include "browser/BrowserViewModel.h"
#include "platform/FilePath.h"
#include "fileops/FileOperationManager.h"
#include "platform/L10n.h"
#include "platform/Trash.h"
#include "views/IconViewController.h"
#include "model/AppNotification.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneFileView.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneTabs.h"
#include "panetabs/PaneTabController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <sys/stat.h>

namespace {
WindowPaneFactory &paneFactory()
{
    static WindowPaneFactory factory;
    return factory;
}
} // namespace

WindowPane *makeWindowPane(const QUrl &initialURL)
{
    return paneFactory() ? paneFactory()(initialURL) : new PaneContainerWindowPane(initialURL);
}

void setWindowPaneFactory(WindowPaneFactory factory)
{
    paneFactory() = std::move(factory);
}

PaneContainerWindowPane::PaneContainerWindowPane(const QUrl &initialURL, QWidget *parent)
    : WindowPane(parent)
    , m_container(new PaneContainerViewController(initialURL, {}, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    m_container->setDelegate(this, this);
}

PaneContainerWindowPane::~PaneContainerWindowPane() = default;

PaneContainerWindowPane *PaneContainerWindowPane::holding(const PaneContainerViewController *container)
{
    return container ? qobject_cast<PaneContainerWindowPane *>(container->parentWidget()) : nullptr;
}

PaneContainerViewController *PaneContainerWindowPane::containerOf(WindowPane *pane)
{
    auto *windowPane = qobject_cast<PaneContainerWindowPane *>(pane);
    return windowPane ? windowPane->container() : nullptr;
}

BrowserViewModel *PaneContainerWindowPane::viewModel() const
{
    return m_container->viewModel();
}

void PaneContainerWindowPane::setOwner(WindowPaneOwner *owner, QObject *guard)
{
    m_owner = owner;
    m_ownerGuard = guard;
}

bool PaneContainerWindowPane::isActivePane() const
{
    return m_container->isActivePane();
}

void PaneContainerWindowPane::setActivePane(bool active)
{
    m_container->setIsActivePane(active);
    m_container->updateActiveIndicator();
    PaneHeaderView *header = m_container->paneHeaderView();
    if (header && header->isActivePane() != active) {
        header->setIsActivePane(active);
        header->update();
    }
}

void PaneContainerWindowPane::windowDidBecomeKey()
{
    m_container->windowDidBecomeKey();
}

void PaneContainerWindowPane::cancelInlineRename()
{
    m_container->cancelInlineRename();
}

void PaneContainerWindowPane::discardInlineTagEditing()
{
    m_container->discardInlineTagEditing();
}

void PaneContainerWindowPane::focusFileView()
{
    m_container->focusFileView();
}

bool PaneContainerWindowPane::holdsKeysInFileView() const
{
    return m_container->isFileViewFocused();
}

bool PaneContainerWindowPane::fileViewContains(const QWidget *widget) const
{
    const PaneFileView *view = m_container->fileView();
    return view && widget && (view->widget() == widget || view->widget()->isAncestorOf(widget));
}

QList<KeyboardFocusChain::Stop> PaneContainerWindowPane::keyboardStops()
{
    QList<KeyboardFocusChain::Stop> stops;
    for (QWidget *control : m_container->keyboardControlsAboveFileView())
        stops.append(KeyboardFocusChain::control(control));
    stops.append({this, [this] { focusFileView(); }});
    for (QWidget *control : m_container->keyboardControlsInFileView())
        stops.append(KeyboardFocusChain::control(control));
    return stops;
}

bool PaneContainerWindowPane::isDropZoneMode() const
{
    return m_container->isDropZoneMode();
}

void PaneContainerWindowPane::enterDropZoneMode()
{
    // The pane posts dropZoneStateChanged itself.
    m_container->enterDropZoneMode();
}

void PaneContainerWindowPane::exitDropZoneMode()
{
    leaveDropZoneMode(std::nullopt, true);
}

void PaneContainerWindowPane::leaveDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation)
{
    if (!isDropZoneMode())
        return;
    m_container->exitDropZoneMode(viewModeOverride, restoreLocation);
}

void PaneContainerWindowPane::reloadContents()
{
    m_container->reloadContents();
}

void PaneContainerWindowPane::scheduleSelection(const QList<QUrl> &urls)
{
    // Forced: a hand-over is no pane-tab restore, so no restore sequence gates it.
    m_container->scheduleSelection(urls, false, m_container->paneTabs().paneTabRestoreSequence(), true);
}

IconViewController *PaneContainerWindowPane::iconViewController() const
{
    return qobject_cast<IconViewController *>(m_container->currentViewController());
}

void PaneContainerWindowPane::goForward()
{
    m_container->goForward();
}

bool PaneContainerWindowPane::isShowingTrash() const
{
    return m_container->isShowingTrash();
}

void PaneContainerWindowPane::createNewFolderAndRename()
{
    m_container->createNewFolderAndRename();
}

void PaneContainerWindowPane::showItemActionMenu(QWidget *anchor)
{
    m_container->showActionMenu(anchor);
}

std::optional<PanePosition> PaneContainerWindowPane::panePosition(const PaneContainerViewController *pane) const
{
    if (pane != m_container || !owner())
        return std::nullopt;
    return owner()->isBottomPaneOfThree(this) ? PanePosition::bottomOfThree : PanePosition::top;
}

void PaneContainerWindowPane::showNewFileMenu(QWidget *anchor)
{
    m_container->showNewFileMenu(anchor);
}

void PaneContainerWindowPane::openSmartRename(QWidget *)
{
    m_container->openSmartRename();
}

void PaneContainerWindowPane::duplicateSelectedItem()
{
    m_container->duplicateSelectedItem();
}

bool PaneContainerWindowPane::canPerformEditCommand(const QString &action) const
{
    return m_container->canPerformEditCommand(action);
}

void PaneContainerWindowPane::performEditCommand(const QString &action)
{
    m_container->performEditCommand(action);
}

void PaneContainerWindowPane::showSelectionInFinder()
{
    m_container->handleShowInFinder();
}

void PaneContainerWindowPane::deleteSelectedItems()
{
    m_container->deleteSelectedItems();
}

void PaneContainerWindowPane::showInfo()
{
    m_container->showInfo();
}

void PaneContainerWindowPane::showSummaryInfo()
{
    m_container->showSummaryInfo();
}

void PaneContainerWindowPane::openSmartRenameForSelection()
{
    m_container->openSmartRenameForSelection();
}

void PaneContainerWindowPane::createNewFolder()
{
    m_container->createNewFolder();
}

void PaneContainerWindowPane::makeAlias()
{
    if (!m_container->isDropZoneMode())
        m_container->makeAliasForSelection();
}

void PaneContainerWindowPane::newPaneTab()
{
    if (!m_container->paneTabs().newPaneTab())
        QApplication::beep();
}

void PaneContainerWindowPane::makeAliasForSelection()
{
    m_container->makeAliasForSelection();
}

void PaneContainerWindowPane::updateSearchQuery(const QString &query)
{
    m_container->updateSearchQuery(query);
}

void PaneContainerWindowPane::exitSearchMode()
{
    m_container->exitSearchMode();
}

QString PaneContainerWindowPane::paneDragSourceID() const
{
    return m_container->paneDragSourceID();
}

QList<WorkspacePaneTabSnapshot> PaneContainerWindowPane::paneTabs() const
{
    return m_container->paneTabs().controller().paneTabs();
}

std::optional<QString> PaneContainerWindowPane::activePaneTabID() const
{
    return m_container->paneTabs().controller().activePaneTabID();
}

void PaneContainerWindowPane::syncActivePaneTabSnapshot()
{
    m_container->paneTabs().syncActivePaneTabSnapshot(true, true);
}

std::optional<WorkspacePaneTabSnapshot> PaneContainerWindowPane::removePaneTabForMove(const QString &tabID)
{
    return m_container->paneTabs().controller().removePaneTabForMove(tabID);
}

bool PaneContainerWindowPane::insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index)
{
    return m_container->paneTabs().controller().insertMovedPaneTab(tab, index);
}

void PaneContainerWindowPane::replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs,
                                              const std::optional<QString> &activeTabID)
{
    m_container->paneTabs().controller().applyPaneTabsState(tabs, activeTabID);
}

void PaneContainerWindowPane::restorePaneTabs(const std::optional<QList<WorkspacePaneTabSnapshot>> &tabs,
                                              const std::optional<QString> &activeTabID,
                                              const WorkspacePaneSnapshot &pane)
{
    m_container->paneTabs().controller().restorePaneTabs(tabs, activeTabID, pane);
}

void PaneContainerWindowPane::clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID)
{
    m_container->paneTabs().controller().clearDropZoneModeInOtherTabs(keepTabID);
}

void PaneContainerWindowPane::paneContainerDidBecomeActive(PaneContainerViewController *)
{
    if (WindowPaneOwner *o = owner())
        o->paneContainerDidBecomeActive(this);
}

bool PaneContainerWindowPane::isActivePaneContainer(const PaneContainerViewController *) const
{
    WindowPaneOwner *o = owner();
    return o && o->isActivePaneContainer(this);
}

void PaneContainerWindowPane::syncSidebarSelection()
{
    if (WindowPaneOwner *o = owner())
        o->syncSidebarSelection();
}

void PaneContainerWindowPane::paneContainerSelectionDidChange(PaneContainerViewController *)
{
    if (WindowPaneOwner *o = owner())
        o->paneContainerSelectionDidChange(this);
}

void PaneContainerWindowPane::paneContainerDidReadItemsAgain(PaneContainerViewController *)
{
    if (WindowPaneOwner *o = owner())
        o->paneContainerDidReadItemsAgain(this);
}

PaneContainerViewController *PaneContainerWindowPane::findPaneContainer(const QString &dragSourceID) const
{
    WindowPaneOwner *o = owner();
    return o ? containerOf(o->findPaneContainer(dragSourceID)) : nullptr;
}

PaneContainerViewController *PaneContainerWindowPane::resolveTargetPaneContainer(PaneContainerViewController *,
                                                                                 AdjacentPaneDirection direction,
                                                                                 bool enableThreePaneModeIfNeeded)
{
    WindowPaneOwner *o = owner();
    return o ? containerOf(o->resolveTargetPaneContainer(this, direction, enableThreePaneModeIfNeeded)) : nullptr;
}

void PaneContainerWindowPane::movePaneTab(const QString &tabID, PaneContainerViewController *source,
                                          PaneContainerViewController *destination, int insertionIndex)
{
    if (WindowPaneOwner *o = owner())
        o->movePaneTab(tabID, holding(source), holding(destination), insertionIndex);
}
