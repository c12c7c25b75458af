#include "window/PaneContainerWindowPane.h"

#include "browser/BrowserViewModel.h"
#include "browser/FilePath.h"
#include "dropzone/DropZoneManager.h"
#include "model/AppNotification.h"
#include "pane/PaneContainerViewController.h"
#include "pane/PaneHeaderView.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QUuid>
#include <QVBoxLayout>

namespace {
WindowPaneFactory &paneFactory()
{
    static WindowPaneFactory factory;
    return factory;
}

QString newTabID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString titleOf(const QString &directoryPath)
{
    return FilePath::displayText(FilePath::lastComponent(directoryPath.toUtf8()));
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
    WorkspacePaneTabSnapshot first = snapshotOfShownFolder();
    first.id = newTabID();
    first.createdAt = first.updatedAt;
    m_tabs = {first};
    m_activeTabID = first.id;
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

bool PaneContainerWindowPane::isDropZoneMode() const
{
    return m_container->isDropZoneMode();
}

void PaneContainerWindowPane::enterDropZoneMode()
{
    if (isDropZoneMode())
        return;
    m_container->setSavedNormalURL(viewModel()->currentURL());
    DropZoneManager::shared().ensureDropZoneFolder();
    m_container->setIsDropZoneMode(true);
    viewModel()->navigate(DropZoneManager::shared().dropZoneFolderURL(), true);
    m_container->updateActiveIndicator();
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, true}});
}

void PaneContainerWindowPane::exitDropZoneMode()
{
    if (!isDropZoneMode())
        return;
    const std::optional<QUrl> before = m_container->savedNormalURL();
    m_container->setIsDropZoneMode(false);
    m_container->setSavedNormalURL(std::nullopt);
    if (before)
        viewModel()->navigate(*before, true);
    m_container->updateActiveIndicator();
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, false}});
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

QString PaneContainerWindowPane::paneDragSourceID() const
{
    return m_container->paneDragSourceID();
}

WorkspacePaneTabSnapshot PaneContainerWindowPane::snapshotOfShownFolder() const
{
    WorkspacePaneTabSnapshot tab;
    tab.pane.directoryPath = FilePath::displayText(FilePath::fromUrl(viewModel()->currentURL()));
    tab.pane.viewMode = qint64(viewModel()->viewMode());
    if (isDropZoneMode())
        tab.pane.isDropZoneMode = true;
    tab.title = titleOf(tab.pane.directoryPath);
    tab.updatedAt = QDateTime::currentDateTimeUtc();
    return tab;
}

void PaneContainerWindowPane::syncActivePaneTabSnapshot()
{
    for (WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id != m_activeTabID)
            continue;
        const WorkspacePaneTabSnapshot shown = snapshotOfShownFolder();
        tab.pane.directoryPath = shown.pane.directoryPath;
        tab.pane.viewMode = shown.pane.viewMode;
        tab.pane.isDropZoneMode = shown.pane.isDropZoneMode;
        tab.title = shown.title;
    }
}

std::optional<WorkspacePaneTabSnapshot> PaneContainerWindowPane::removePaneTabForMove(const QString &tabID)
{
    if (m_tabs.size() < 2)
        return std::nullopt;
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id != tabID)
            continue;
        const WorkspacePaneTabSnapshot removed = m_tabs.takeAt(i);
        if (m_activeTabID == tabID) {
            m_activeTabID = m_tabs[std::min(i, m_tabs.size() - 1)].id;
            showActiveTab();
        }
        return removed;
    }
    return std::nullopt;
}

bool PaneContainerWindowPane::insertMovedPaneTab(const WorkspacePaneTabSnapshot &tab, int index)
{
    if (isDropZoneMode() || m_tabs.size() >= maximumPaneTabs) {
        QApplication::beep();
        return false;
    }
    m_tabs.insert(std::clamp<qsizetype>(index, 0, m_tabs.size()), tab);
    m_activeTabID = tab.id;
    showActiveTab();
    return true;
}

void PaneContainerWindowPane::replacePaneTabs(const QList<WorkspacePaneTabSnapshot> &tabs,
                                              const std::optional<QString> &activeTabID)
{
    m_tabs = tabs;
    if (m_tabs.isEmpty()) {
        WorkspacePaneTabSnapshot tab = snapshotOfShownFolder();
        tab.id = newTabID();
        tab.createdAt = tab.updatedAt;
        m_tabs = {tab};
    }
    const bool held = activeTabID && std::any_of(m_tabs.cbegin(), m_tabs.cend(),
                                                 [&](const WorkspacePaneTabSnapshot &tab) { return tab.id == *activeTabID; });
    m_activeTabID = held ? *activeTabID : m_tabs.first().id;
    showActiveTab();
}

void PaneContainerWindowPane::clearDropZoneFromPaneTabs(const std::optional<QString> &keepTabID)
{
    syncActivePaneTabSnapshot();
    for (WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id == keepTabID || !tab.pane.isDropZoneMode.value_or(false))
            continue;
        tab.pane.isDropZoneMode = false;
        tab.pane.dropZoneViewMode.reset();
        tab.title = titleOf(tab.pane.directoryPath);
        tab.updatedAt = QDateTime::currentDateTimeUtc();
    }
}

void PaneContainerWindowPane::showActiveTab()
{
    for (const WorkspacePaneTabSnapshot &tab : m_tabs) {
        if (tab.id != m_activeTabID)
            continue;
        const QUrl url = FilePath::toUrl(tab.pane.directoryPath.toUtf8());
        if (FilePath::standardizedUrl(url) != FilePath::standardizedUrl(viewModel()->currentURL()))
            viewModel()->navigate(url, true);
    }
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
