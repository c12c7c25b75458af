#include "window/MainSplitViewController.h"

#include "window/ActingPane.h"
#include "browser/BrowserViewModel.h"
#include "platform/FilePath.h"
#include "browser/UrlHelpers.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "sidebar/SidebarViewController.h"
#include "window/ContentSplitViewController.h"
#include "pane/PaneContainerViewController.h"
#include "window/MainWindowController.h"
#include "window/PaneContainerWindowPane.h"
#include "window/TopPanesSplitViewController.h"
#include "window/WindowAlerts.h"
#include "window/WindowGeometry.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {
constexpr int maximumPaneTabs = 5;

QUrl homeURL()
{
    return FilePath::toUrl(QFile::encodeName(QDir::homePath()));
}

bool isExistingFolder(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

MainSplitViewController::MainSplitViewController(bool preferEqualTwoPaneWidthsOnRestore,
                                                 std::optional<double> preferredSidebarWidthOnRestore, QWidget *parent,
                                                 Scheduler *scheduler, bool skipInitialLayoutRestore)
    : QWidget(parent)
    , m_scheduler(scheduler ? *scheduler : Scheduler::system())
    , m_preferEqualTwoPaneWidthsOnRestore(preferEqualTwoPaneWidthsOnRestore)
    , m_preferredSidebarWidthOnRestore(preferredSidebarWidthOnRestore)
    , m_shouldSkipInitialLayoutRestore(skipInitialLayoutRestore)
{
    m_actingPane = new ActingPane(*this);
    configureSplitViewItems();
    registerNotificationObservers();
    setActivePaneContainer(leftPaneContainer());
    applyInitialPaneSettingsToCurrentTab();
    performInitialLayoutRestore();
    syncSidebarSelection();
}

MainSplitViewController::~MainSplitViewController()
{
    if (m_pendingGlobalPaneReload)
        m_scheduler.cancel(*m_pendingGlobalPaneReload);
}

void MainSplitViewController::configureSplitViewItems()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setHandleWidth(1);
    layout->addWidget(m_splitter);

    m_sidebar = new SidebarViewController;
    m_sidebar->setDelegate(this, this);
    m_sidebar->setMinimumWidth(minimumSidebarWidth);
    m_sidebar->setMaximumWidth(maximumSidebarWidth);
    m_splitter->addWidget(m_sidebar);
    m_splitter->setCollapsible(0, true);

    const InitialPaneSettings settings = Settings::shared().initialPaneSettings();
    m_tabs = new ContentTabsViewController(
        resolveInitialDirectory(settings.left.directoryPath, defaultInitialDirectory(InitialPaneTarget::left)),
        resolveInitialDirectory(settings.right.directoryPath, defaultInitialDirectory(InitialPaneTarget::right)),
        resolveInitialDirectory(settings.bottom.directoryPath, defaultInitialDirectory(InitialPaneTarget::bottom)),
        nullptr, &m_scheduler);
    m_tabs->setPaneDelegate(this, this);
    m_tabs->setDelegate(this, this);
    m_tabs->setMinimumWidth(600);
    m_splitter->addWidget(m_tabs);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_tabs->loadInitialTab();
}

void MainSplitViewController::registerNotificationObservers()
{
    auto &center = NotificationCenter::shared();
    center.addObserver(AppNotification::directoryChanged, this, [this](const Notification &note) {
        if (!note.object.isValid())
            scheduleGlobalPaneReload();
    });
    center.addObserver(AppNotification::threePaneModeToggled, this, [this](const Notification &note) {
        bool forThisWindow = false;
        if (!note.object.isValid()) {
            forThisWindow = isThisWindowKey();
        } else {
            auto *controller = qobject_cast<MainWindowController *>(note.sender());
            forThisWindow = controller && controller->splitViewController() == this;
        }
        if (!forThisWindow)
            return;
        setThreePaneMode(!isThreePaneMode());
        if (isThreePaneMode())
            paneContainerDidBecomeActive(bottomPaneContainer());
        else if (m_activePane && m_activePane == bottomPaneContainer())
            paneContainerDidBecomeActive(leftPaneContainer());
    });
    center.addObserver(AppNotification::dropZoneStateChanged, this, [this](const Notification &note) {
        WindowPane *pane = qobject_cast<WindowPane *>(note.sender());
        if (!pane)
            pane = PaneContainerWindowPane::holding(qobject_cast<PaneContainerViewController *>(note.sender()));
        const QVariant value = note.userInfo.value(AppNotification::Key::isDropZone);
        if (!pane || value.typeId() != QMetaType::Bool || !containsPaneContainer(pane))
            return;
        if (value.toBool())
            assignDropZonePane(pane);
        else if (m_dropZonePane == pane)
            m_dropZonePane = nullptr;
    });
}

bool MainSplitViewController::isThisWindowKey() const
{
    return window() && window()->isWindow() && window() == QApplication::activeWindow();
}

ContentSplitViewController *MainSplitViewController::currentContentSplitViewController() const
{
    if (!m_tabs || m_tabs->tabs().isEmpty())
        return nullptr;
    const auto &tabs = m_tabs->tabs();
    const int index = m_tabs->selectedIndex;
    if (index >= 0 && index < tabs.size())
        return tabs[index].contentController.get();
    return tabs.first().contentController.get();
}

WindowPane *MainSplitViewController::leftPaneContainer() const
{
    if (auto *content = currentContentSplitViewController())
        return content->topPanesController()->leftPaneContainer();
    if (m_activePane)
        return m_activePane;
    if (!m_fallbackPane) {
        m_fallbackPane = makeWindowPane(homeURL());
        m_fallbackPane->setParent(const_cast<MainSplitViewController *>(this));
        m_fallbackPane->hide();
    }
    return m_fallbackPane;
}

WindowPane *MainSplitViewController::rightPaneContainer() const
{
    if (auto *content = currentContentSplitViewController())
        return content->topPanesController()->rightPaneContainer();
    return leftPaneContainer();
}

WindowPane *MainSplitViewController::bottomPaneContainer() const
{
    if (auto *content = currentContentSplitViewController())
        return content->bottomPaneContainer();
    return leftPaneContainer();
}

WindowPane *MainSplitViewController::paneToActOn() const
{
    return m_activePane ? m_activePane.data() : leftPaneContainer();
}

bool MainSplitViewController::isBottomPaneOfThree(const WindowPane *pane) const
{
    return pane && isThreePaneMode() && pane == bottomPaneContainer();
}

bool MainSplitViewController::isThreePaneMode() const
{
    auto *content = currentContentSplitViewController();
    return content && content->isThreePaneMode;
}

void MainSplitViewController::setThreePaneMode(bool on)
{
    if (auto *content = currentContentSplitViewController()) {
        content->isThreePaneMode = on;
        content->applyThreePaneMode();
    }
}

QList<WindowPane *> MainSplitViewController::allPaneContainers() const
{
    QList<WindowPane *> panes;
    if (!m_tabs)
        return panes;
    for (ContentSplitViewController *content : m_tabs->allContentControllers()) {
        panes << content->topPanesController()->leftPaneContainer() << content->topPanesController()->rightPaneContainer()
              << content->bottomPaneContainer();
    }
    return panes;
}

bool MainSplitViewController::containsPaneContainer(const WindowPane *pane) const
{
    const QList<WindowPane *> panes = allPaneContainers();
    return std::find(panes.cbegin(), panes.cend(), pane) != panes.cend();
}

std::optional<QString> MainSplitViewController::selectedWorkspaceTabTitle() const
{
    if (!m_tabs)
        return std::nullopt;
    const int index = m_tabs->selectedIndex;
    if (index < 0 || index >= m_tabs->tabs().size())
        return std::nullopt;
    return m_tabs->tabs()[index].title;
}

bool MainSplitViewController::isWorkspaceTabBarVisible() const
{
    if (!m_tabs)
        return false;
    return Settings::shared().alwaysShowWorkspaceTabBar() || m_tabs->tabs().size() >= 2
           || m_tabs->temporaryTabBarVisibleForDrag || m_tabs->userTabBarVisible;
}

bool MainSplitViewController::isSidebarCollapsed() const
{
    return !m_splitter || m_splitter->count() == 0 || m_splitter->sizes().constFirst() == 0;
}

double MainSplitViewController::currentSidebarWidth() const
{
    if (!m_splitter || m_splitter->count() == 0)
        return 200;
    return m_sidebar->width();
}

void MainSplitViewController::setActivePaneContainer(WindowPane *pane)
{
    if (!pane)
        return;
    if (m_activePane == pane && pane->isActivePane())
        return;
    if (auto *content = currentContentSplitViewController()) {
        content->topPanesController()->deactivatePanes();
        deactivatePane(content->bottomPaneContainer());
    }
    pane->setActivePane(true);
    m_activePane = pane;
}

void MainSplitViewController::paneContainerDidBecomeActive(WindowPane *pane)
{
    if (!pane)
        return;
    setActivePaneContainer(pane);
    m_actingPane->keysFollow(pane);
    NotificationCenter::shared().post(AppNotification::activePaneViewModeChanged, QVariant(),
                                      {{AppNotification::Key::viewMode, int(pane->viewModel()->viewMode())}});
    syncSidebarSelection();
    NotificationCenter::shared().post(AppNotification::activePaneURLChanged);
}

bool MainSplitViewController::isActivePaneContainer(const WindowPane *pane) const
{
    return pane && m_activePane == pane;
}

void MainSplitViewController::syncSidebarSelection()
{
    if (!m_sidebar)
        return;
    if (m_activePane && !m_activePane->isDropZoneMode()) {
        const BrowserViewModel *model = m_activePane->viewModel();
        m_sidebar->selectItemMatchingURL(model->activeDirectoryURL().isValid() ? model->activeDirectoryURL()
                                                                               : model->currentURL());
        return;
    }
    m_sidebar->selectItemMatchingURL(QUrl());
}

WindowPane *MainSplitViewController::flaggedPaneOf(ContentSplitViewController *content) const
{
    TopPanesSplitViewController *top = content->topPanesController();
    if (top->leftPaneContainer()->isActivePane())
        return top->leftPaneContainer();
    if (top->rightPaneContainer()->isActivePane())
        return top->rightPaneContainer();
    if (content->isThreePaneMode && content->bottomPaneContainer()->isActivePane())
        return content->bottomPaneContainer();
    return top->leftPaneContainer();
}

bool MainSplitViewController::closeSelectedWorkspaceTab()
{
    const QPointer<WindowPane> dropZonePane = m_dropZonePane;
    if (!m_tabs->closeTab(m_tabs->selectedIndex, false, true))
        return false;
    if (dropZonePane && !containsPaneContainer(dropZonePane))
        m_dropZonePane = nullptr;
    if (auto *content = currentContentSplitViewController())
        paneContainerDidBecomeActive(flaggedPaneOf(content));
    return true;
}

// Initial panes and layout restore.

QUrl MainSplitViewController::resolveInitialDirectory(const QString &path, const QUrl &fallback)
{
    const QUrl url = FilePath::toUrl(QFile::encodeName(path));
    return !path.isEmpty() && isExistingFolder(url) ? url : fallback;
}

QUrl MainSplitViewController::defaultInitialDirectory(InitialPaneTarget target)
{
    const QStandardPaths::StandardLocation location = target == InitialPaneTarget::left ? QStandardPaths::DesktopLocation
                                                      : target == InitialPaneTarget::right
                                                          ? QStandardPaths::DownloadLocation
                                                          : QStandardPaths::DocumentsLocation;
    const QString path = QStandardPaths::writableLocation(location);
    const QUrl url = FilePath::toUrl(QFile::encodeName(path));
    // A fresh account may lack the folder; the home folder stands in.
    return !path.isEmpty() && isExistingFolder(url) ? url : homeURL();
}

void MainSplitViewController::applyInitialPaneSettings(ContentSplitViewController *content)
{
    if (!content)
        return;
    const InitialPaneSettings settings = Settings::shared().initialPaneSettings();
    TopPanesSplitViewController *top = content->topPanesController();
    applyPaneInitialConfig(settings.left.mode, settings.left.directoryPath, top->leftPaneContainer(),
                           defaultInitialDirectory(InitialPaneTarget::left));
    applyPaneInitialConfig(settings.right.mode, settings.right.directoryPath, top->rightPaneContainer(),
                           defaultInitialDirectory(InitialPaneTarget::right));
    applyPaneInitialConfig(settings.bottom.mode, settings.bottom.directoryPath, content->bottomPaneContainer(),
                           defaultInitialDirectory(InitialPaneTarget::bottom));
    content->isThreePaneMode = settings.bottom.isVisible;
    content->applyThreePaneMode();

    WindowPane *chosen = nullptr;
    if (settings.left.mode == InitialPaneMode::dropZone)
        chosen = top->leftPaneContainer();
    else if (settings.right.mode == InitialPaneMode::dropZone)
        chosen = top->rightPaneContainer();
    else if (settings.bottom.isVisible && settings.bottom.mode == InitialPaneMode::dropZone)
        chosen = content->bottomPaneContainer();
    if (!chosen)
        return;
    if (m_dropZonePane && m_dropZonePane != chosen)
        m_dropZonePane->exitDropZoneMode();
    chosen->enterDropZoneMode();
    if (chosen->isDropZoneMode()) // the holding folder may be unavailable
        assignDropZonePane(chosen);
}

void MainSplitViewController::applyInitialPaneSettingsToCurrentTab()
{
    applyInitialPaneSettings(currentContentSplitViewController());
}

void MainSplitViewController::applyPaneInitialConfig(InitialPaneMode mode, const QString &directoryPath,
                                                     WindowPane *pane, const QUrl &fallback)
{
    if (mode == InitialPaneMode::dropZone)
        return; // the drop-zone pane is chosen afterwards
    if (pane->isDropZoneMode())
        pane->exitDropZoneMode();
    BrowserViewModel *model = pane->viewModel();
    const ViewMode viewMode = ViewMode(rawValue(mode));
    if (model->viewMode() != viewMode)
        model->changeViewMode(viewMode);
    const QUrl url = resolveInitialDirectory(directoryPath, fallback);
    if (FilePath::standardizedUrl(url) != FilePath::standardizedUrl(model->currentURL()))
        model->navigate(url, true);
}

void MainSplitViewController::performInitialLayoutRestore()
{
    if (m_shouldSkipInitialLayoutRestore)
        return;
    restoreLayoutFromWindowState();
}

void MainSplitViewController::setSidebarDivider(double width)
{
    const int sidebar = int(std::max(width, double(minimumSidebarWidth)));
    const int total = std::max(m_splitter->width() - m_splitter->handleWidth(), sidebar + 600);
    m_splitter->setSizes({sidebar, total - sidebar});
}

void MainSplitViewController::restoreLayoutFromWindowState()
{
    const WindowState state = Settings::shared().windowState();
    double width = m_preferredSidebarWidthOnRestore.value_or(state.sidebarWidth);
    if (m_splitter->count() > 0) {
        width = std::max(width, double(minimumSidebarWidth));
        setSidebarDivider(width);
        m_pendingSidebarWidthReapply = width;
    }
    setThreePaneMode(Settings::shared().initialPaneSettings().bottom.isVisible);
    auto *content = currentContentSplitViewController();
    double left = state.leftPaneWidth;
    double right = state.rightPaneWidth;
    if (m_preferEqualTwoPaneWidthsOnRestore) {
        // Before the first layout the row has no width: equal pending widths put the divider in
        // the middle once it has one.
        TopPanesSplitViewController *top = content ? content->topPanesController() : nullptr;
        const double available = top && top->hasLayout() ? top->width() - top->handleWidth() : 900 - 1;
        left = right = WindowGeometry::equalPaneWidth(available);
    }
    if (content)
        content->applyPaneSizes(state.topPanesHeight, state.bottomPaneHeight, left, right);
}

void MainSplitViewController::reapplyPendingSidebarWidth()
{
    if (!m_pendingSidebarWidthReapply || m_splitter->count() == 0)
        return;
    setSidebarDivider(*m_pendingSidebarWidthReapply);
    m_pendingSidebarWidthReapply.reset();
}

void MainSplitViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reapplyPendingSidebarWidth();
}

void MainSplitViewController::openNewWorkspaceTab()
{
    std::optional<std::array<double, 4>> sizes;
    if (auto *content = currentContentSplitViewController()) {
        sizes = std::array<double, 4>{content->currentTopPanesHeight(), content->currentBottomPaneHeight(),
                                      content->topPanesController()->currentLeftPaneWidth(),
                                      content->topPanesController()->currentRightPaneWidth()};
    }
    const QUrl url = resolveInitialDirectory(Settings::shared().initialPaneSettings().left.directoryPath,
                                             defaultInitialDirectory(InitialPaneTarget::left));
    m_tabs->addTab(url);
    auto *content = currentContentSplitViewController();
    if (!content)
        return;
    content->setPaneDelegate(this, this);
    applyInitialPaneSettings(content);
    if (sizes)
        content->applyPaneSizes((*sizes)[0], (*sizes)[1], (*sizes)[2], (*sizes)[3]);
    paneContainerDidBecomeActive(content->topPanesController()->leftPaneContainer());
}

// Broadcasts and the drop-zone pane.

void MainSplitViewController::scheduleGlobalPaneReload()
{
    if (m_pendingGlobalPaneReload)
        m_scheduler.cancel(*m_pendingGlobalPaneReload);
    m_pendingGlobalPaneReload = m_scheduler.after(reloadDelayMs, this, [this] { performGlobalPaneReload(); });
}

void MainSplitViewController::performGlobalPaneReload()
{
    m_pendingGlobalPaneReload.reset();
    for (WindowPane *pane : allPaneContainers()) {
        if (pane->viewModel())
            pane->reloadContents();
    }
}

void MainSplitViewController::assignDropZonePane(WindowPane *pane)
{
    pane->syncActivePaneTabSnapshot();
    const std::optional<QString> keep = pane->activePaneTabID();
    for (WindowPane *other : allPaneContainers()) {
        if (other == pane) {
            other->clearDropZoneFromPaneTabs(keep);
            continue;
        }
        other->clearDropZoneFromPaneTabs(std::nullopt);
        if (other->isDropZoneMode())
            other->exitDropZoneMode();
    }
    m_dropZonePane = pane;
}

// Sidebar callbacks.

void MainSplitViewController::leaveDropZone(WindowPane *pane)
{
    if (!pane->isDropZoneMode())
        return;
    pane->exitDropZoneMode();
    if (m_dropZonePane == pane)
        m_dropZonePane = nullptr;
}

void MainSplitViewController::openSidebarDropZone()
{
    WindowPane *pane = m_activePane;
    if (!pane)
        return;
    if (m_dropZonePane && m_dropZonePane != pane)
        m_dropZonePane->exitDropZoneMode();
    pane->enterDropZoneMode();
    if (pane->isDropZoneMode()) // the holding folder may be unavailable
        assignDropZonePane(pane);
}

void MainSplitViewController::openSidebarLocation(const QUrl &url)
{
    WindowPane *pane = m_activePane;
    if (!url.isValid() || !pane)
        return;
    const BrowserViewModel *model = pane->viewModel();
    const QString current = normalizedURLPath(model->currentURL());
    const QString active = normalizedURLPath(model->activeDirectoryURL().isValid() ? model->activeDirectoryURL()
                                                                                   : model->currentURL());
    const QString wanted = normalizedURLPath(url);
    if (!pane->isDropZoneMode() && current == wanted && active == wanted)
        return;
    leaveDropZone(pane);
    pane->viewModel()->navigate(url, true);
}

void MainSplitViewController::showEnclosingFolder(const QUrl &url)
{
    WindowPane *pane = m_activePane;
    if (!pane)
        return;
    leaveDropZone(pane);
    pane->viewModel()->navigate(FilePath::toUrl(FilePath::parent(FilePath::fromUrl(url))), true);
}

// Workspace dialogs.

void MainSplitViewController::showEmptyWorkspaceSetAlert(const QString &setName)
{
    WindowAlerts::shared().showEmptyWorkspaceSet(window(), setName);
}

void MainSplitViewController::promptRenameWorkspace(const QString &workspaceID, const QString &currentName)
{
    WindowAlerts::shared().promptName(window(), L10n::text(QStringLiteral("workspace.rename.title")), currentName,
                                      false, [workspaceID](const std::optional<QString> &typed) {
                                          if (const std::optional<QString> name = WindowAlerts::usableName(typed))
                                              WorkspaceLibrary::shared().renameWorkspace(workspaceID, *name);
                                      });
}

void MainSplitViewController::promptRenameWorkspaceSet(const QString &setID, const QString &currentName)
{
    WindowAlerts::shared().promptName(window(), L10n::text(QStringLiteral("workspace.set.rename.title")), currentName,
                                      false, [setID](const std::optional<QString> &typed) {
                                          if (const std::optional<QString> name = WindowAlerts::usableName(typed))
                                              WorkspaceLibrary::shared().renameWorkspaceSet(setID, *name);
                                      });
}

void MainSplitViewController::promptRenameWorkspaceInSet(const QString &setID, const QString &workspaceID,
                                                         const QString &currentName)
{
    WindowAlerts::shared().promptName(window(), L10n::text(QStringLiteral("workspace.rename.title")), currentName,
                                      window()->isWindow() && window() != this,
                                      [setID, workspaceID](const std::optional<QString> &typed) {
                                          if (const std::optional<QString> name = WindowAlerts::usableName(typed))
                                              WorkspaceLibrary::shared().renameWorkspaceInSet(setID, workspaceID, *name);
                                      });
}

void MainSplitViewController::contentTabsDidShowContent(ContentSplitViewController *content)
{
    content->setPaneDelegate(this, this);
    WindowPane *pane = flaggedPaneOf(content);
    paneContainerDidBecomeActive(pane);
    NotificationCenter::shared().post(AppNotification::threePaneModeStateChanged, this);
    const QPointer<WindowPane> target = pane;
    MainQueue::async(this, [target] {
        if (target)
            target->focusFileView();
    });
}

// Pane callbacks and pane-tab moves.

void MainSplitViewController::paneContainerSelectionDidChange(WindowPane *pane)
{
    if (pane && pane == m_activePane)
        m_tabs->scrollSelectedTabToVisible(true);
}

void MainSplitViewController::paneContainerDidReadItemsAgain(WindowPane *pane)
{
    if (pane && pane == m_activePane)
        emit activePaneReadItemsAgain();
}

WindowPane *MainSplitViewController::findPaneContainer(const QString &paneID) const
{
    auto *content = currentContentSplitViewController();
    if (!content)
        return nullptr;
    TopPanesSplitViewController *top = content->topPanesController();
    if (top->leftPaneContainer()->paneDragSourceID() == paneID)
        return top->leftPaneContainer();
    if (top->rightPaneContainer()->paneDragSourceID() == paneID)
        return top->rightPaneContainer();
    if (content->isThreePaneMode && content->bottomPaneContainer()->paneDragSourceID() == paneID)
        return content->bottomPaneContainer();
    return nullptr;
}

WindowPane *MainSplitViewController::resolveTargetPaneContainer(WindowPane *source, AdjacentPaneDirection direction,
                                                                bool allowThreePaneActivation)
{
    WindowPane *left = leftPaneContainer();
    WindowPane *right = rightPaneContainer();
    WindowPane *bottom = bottomPaneContainer();
    switch (direction) {
    case AdjacentPaneDirection::automatic:
        if (isThreePaneMode() && source == bottom)
            return left;
        if (source == left)
            return right;
        if (source == right)
            return left;
        return isThreePaneMode() ? right : nullptr;
    case AdjacentPaneDirection::left:
        return source == left ? nullptr : left;
    case AdjacentPaneDirection::right:
        return source == right ? nullptr : right;
    case AdjacentPaneDirection::down:
        if (allowThreePaneActivation && !isThreePaneMode()) {
            setThreePaneMode(true);
            NotificationCenter::shared().post(AppNotification::threePaneModeStateChanged, this);
        }
        return isThreePaneMode() && source != bottom ? bottom : nullptr;
    }
    return nullptr;
}

MainSplitViewController::PaneTabCrossPaneUndoState MainSplitViewController::captureMoveState(WindowPane *source,
                                                                                             WindowPane *destination) const
{
    source->syncActivePaneTabSnapshot();
    PaneTabCrossPaneUndoState state;
    state.sourcePaneID = source->paneDragSourceID();
    state.sourcePayload = {source->paneTabs(), source->activePaneTabID()};
    destination->syncActivePaneTabSnapshot();
    state.destinationPaneID = destination->paneDragSourceID();
    state.destinationPayload = {destination->paneTabs(), destination->activePaneTabID()};
    return state;
}

void MainSplitViewController::movePaneTab(const QString &tabID, WindowPane *source, WindowPane *destination, int index)
{
    if (!source || !destination || source == destination)
        return;
    if (destination->isDropZoneMode() || destination->paneTabs().size() >= maximumPaneTabs) {
        QApplication::beep();
        return;
    }
    const PaneTabCrossPaneUndoState before = captureMoveState(source, destination);
    const std::optional<WorkspacePaneTabSnapshot> tab = source->removePaneTabForMove(tabID);
    if (!tab) {
        QApplication::beep();
        return;
    }
    if (!destination->insertMovedPaneTab(*tab, index)) {
        // The destination refused after all: the tab goes back where it was, so it is never lost.
        source->replacePaneTabs(before.sourcePayload.tabs, before.sourcePayload.activeTabID);
        return;
    }
    registerCrossPaneMoveUndo(before, captureMoveState(source, destination));
}

void MainSplitViewController::registerCrossPaneMoveUndo(const PaneTabCrossPaneUndoState &before,
                                                        const PaneTabCrossPaneUndoState &after)
{
    const QString actionName = L10n::text(QStringLiteral("paneTab.move"));
    UndoManager &undo = FileOperationManager::shared().undoManager();
    const QPointer<MainSplitViewController> target = this;
    undo.registerUndo(this, [target, before, after, actionName] {
        applyCrossPaneUndoState(target, before, after, actionName);
    });
    undo.setActionName(actionName);
}

void MainSplitViewController::applyCrossPaneUndoState(QPointer<MainSplitViewController> target,
                                                      const PaneTabCrossPaneUndoState &stateToShow,
                                                      const PaneTabCrossPaneUndoState &stateToOfferNext,
                                                      const QString &actionName)
{
    if (!target)
        return;
    WindowPane *source = target->findPaneContainer(stateToShow.sourcePaneID);
    WindowPane *destination = target->findPaneContainer(stateToShow.destinationPaneID);
    if (!source || !destination)
        return;
    source->replacePaneTabs(stateToShow.sourcePayload.tabs, stateToShow.sourcePayload.activeTabID);
    destination->replacePaneTabs(stateToShow.destinationPayload.tabs, stateToShow.destinationPayload.activeTabID);
    UndoManager &undo = FileOperationManager::shared().undoManager();
    undo.registerUndo(target, [target, stateToShow, stateToOfferNext, actionName] {
        applyCrossPaneUndoState(target, stateToOfferNext, stateToShow, actionName);
    });
    undo.setActionName(actionName);
}
