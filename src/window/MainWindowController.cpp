#include "window/MainWindowController.h"

#include "browser/BrowserViewModel.h"
#include "browser/FileSystemRoot.h"
#include "browser/UrlHelpers.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "pane/PaneContainerViewController.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OriginWindow.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "sidebar/SidebarViewController.h"
#include "tags/ui/TagEditorPopover.h"
#include "views/IconViewController.h"
#include "window/ContentSplitViewController.h"
#include "window/HapticFeedbackPerformer.h"
#include "window/MainSplitViewController.h"
#include "window/MainToolbarItems.h"
#include "window/PaneContainerWindowPane.h"
#include "window/ProgressPopoverHost.h"
#include "window/SegmentedControl.h"
#include "window/StatusBarView.h"
#include "window/StatusLookups.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <sys/stat.h>

namespace {
bool somethingExistsAt(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::lstat(path.constData(), &info) == 0;
}

bool isFolder(const QUrl &url)
{
    struct stat info {};
    const QByteArray path = FilePath::fromUrl(url);
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QUrl parentURL(const QUrl &url)
{
    return FilePath::toUrl(FilePath::parent(FilePath::standardized(FilePath::fromUrl(url))));
}

constexpr int sliderOverlayWidth = 110;
constexpr int sliderOverlayTrailing = 16;
constexpr int sliderOverlayBottom = 2;

// The root of the window's content: the split view over all of it, the status bar along its
// bottom and the icon-size slider over its lower right corner.
class RootView : public QWidget
{
public:
    explicit RootView(std::function<void()> onResize)
        : m_onResize(std::move(onResize))
    {
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_onResize();
    }

private:
    std::function<void()> m_onResize;
};

bool isFolderLike(const FileItemPtr &item)
{
    if (item->isAlias())
        return item->resolvedTargetIsDirectory() && !item->resolvedTargetIsPackage();
    return item->isDirectory() && !item->isPackage();
}
} // namespace

QHash<QUrl, QList<QUrl>> groupURLsByParentFolder(const QList<QUrl> &urls)
{
    QHash<QUrl, QList<QUrl>> groups;
    for (const QUrl &url : urls)
        groups[parentURL(url)].append(url);
    return groups;
}

MainWindowController::MainWindowController(bool preferEqualTwoPaneWidthsOnFirstLayout,
                                           const std::optional<WindowSize> &windowSize,
                                           std::optional<double> preferredInitialSidebarWidth, QObject *parent)
    : QObject(parent)
    , m_window(new VellumarchWindow(this))
    , m_operationWindowID(QUuid::createUuid())
{
    const QRect rect = WindowGeometry::initialWindowRect(Settings::shared().windowState(),
                                                         Settings::shared().lastResizedWindowSize(), windowSize);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    // What the panes, sheets and dialogs of this window name as the origin of their operations.
    OriginWindow::mark(m_window, m_operationWindowID);
    m_window->setWindowTitle(L10n::text(QStringLiteral("window.app.title")));
    m_window->setMinimumSize(int(WindowGeometry::minimumWindowWidth), int(WindowGeometry::minimumWindowHeight));
    m_window->setGeometry(rect);
    m_haptics = std::make_unique<HapticFeedbackPerformer>();
    setupToolbar();
    setupContent(preferEqualTwoPaneWidthsOnFirstLayout, preferredInitialSidebarWidth);
    registerNotificationObservers();
    updateWindowTitle();
    // Watches every mouse press and menu of the application; never consumes anything.
    qApp->installEventFilter(this);
    MainQueue::async(this, [this] { syncToolbarWithActivePane(); });
}

MainWindowController::~MainWindowController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_window;
}

UndoManager &MainWindowController::undoManager() const
{
    return FileOperationManager::shared().undoManager();
}

void MainWindowController::setupContent(bool preferEqualTwoPaneWidthsOnFirstLayout,
                                        std::optional<double> preferredInitialSidebarWidth)
{
    m_rootView = new RootView([this] {
        layoutRootView();
        updateStatusBarLeadingInset();
    });
    m_splitViewController =
        new MainSplitViewController(preferEqualTwoPaneWidthsOnFirstLayout, preferredInitialSidebarWidth);
    m_splitViewController->setParent(m_rootView);
    m_statusBarView = new StatusBarView(m_rootView);
    m_statusBarView->onIconSizeSliderChanged = [](double) {};
    m_statusBarView->hide();
    m_iconSizeSliderOverlay = new QSlider(Qt::Horizontal, m_rootView);
    m_iconSizeSliderOverlay->setRange(int(Settings::minimumIconDisplaySize), int(Settings::maximumIconDisplaySize));
    m_iconSizeSliderOverlay->setValue(qRound(Settings::shared().globalIconDisplaySize()));
    m_iconSizeSliderOverlay->setTracking(true);
    m_iconSizeSliderOverlay->hide();
    connect(m_iconSizeSliderOverlay, &QSlider::valueChanged, this, [this](int value) {
        if (!m_isSettingIconSizeSliderOverlay)
            handleStatusBarIconSizeSliderOverlayChanged(value);
    });
    m_window->setCentralWidget(m_rootView);
    connect(m_splitViewController->splitView(), &QSplitter::splitterMoved, this,
            [this] { updateStatusBarLeadingInset(); });
    // Only the bar: the entries a column re-read changed its counts, nothing a pane lists.
    connect(m_splitViewController, &MainSplitViewController::activePaneReadItemsAgain, this,
            [this] { refreshStatusBar(); });
    setStatusBarVisible(Settings::shared().showStatusBar(), false);
    refreshStatusBar();
}

void MainWindowController::layoutRootView()
{
    if (!m_statusBarView || !m_iconSizeSliderOverlay)
        return;
    const QRect bounds = m_rootView->rect();
    m_splitViewController->setGeometry(bounds);
    m_statusBarView->setGeometry(m_statusBarLeading, bounds.height() - StatusBarView::barHeight,
                                 std::max(0, bounds.width() - m_statusBarLeading), StatusBarView::barHeight);
    m_statusBarView->raise();
    const int sliderHeight = m_iconSizeSliderOverlay->sizeHint().height();
    m_iconSizeSliderOverlay->setGeometry(bounds.width() - sliderOverlayTrailing - sliderOverlayWidth,
                                         bounds.height() - sliderOverlayBottom - sliderHeight, sliderOverlayWidth,
                                         sliderHeight);
    m_iconSizeSliderOverlay->raise();
}

void MainWindowController::registerNotificationObservers()
{
    auto &center = NotificationCenter::shared();
    center.addObserver(AppNotification::threePaneModeToggled, this, [this](const Notification &note) {
        auto *other = qobject_cast<MainWindowController *>(note.sender());
        if (other && other != this)
            return;
        updateThreePaneModeButton();
        saveWindowState();
    });
    center.addObserver(AppNotification::threePaneModeStateChanged, this, [this](const Notification &note) {
        if (note.sender() && note.sender() == m_splitViewController)
            updateThreePaneModeButton();
    });
    center.addObserver(AppNotification::activePaneViewModeChanged, this,
                       [this](const Notification &note) { handleActivePaneViewModeChanged(note); });
    center.addObserver(AppNotification::activePaneURLChanged, this, [this](const Notification &) {
        updateWindowTitle();
        refreshStatusBar();
    });
    center.addObserver(AppNotification::dropZoneStateChanged, this,
                       [this](const Notification &note) { handleDropZoneStateChanged(note); });
    center.addObserver(AppNotification::searchModeExited, this,
                       [this](const Notification &note) { handleSearchModeExited(note); });
    center.addObserver(AppNotification::statusBarVisibilityToggled, this, [this](const Notification &) {
        if (isKeyWindow())
            setStatusBarVisible(!isStatusBarShown(), true);
    });
    center.addObserver(AppNotification::fileSelectionChanged, this, [this](const Notification &) { refreshStatusBar(); });
    center.addObserver(AppNotification::directoryChanged, this, [this](const Notification &) {
        refreshStatusBar();
        updateDropZoneBadgeCount();
    });
    center.addObserver(AppNotification::dropZoneToolbarBadgeVisibilityChanged, this,
                       [this](const Notification &) { updateDropZoneBadgeCount(); });
    center.addObserver(AppNotification::toggleHiddenFiles, this, [this](const Notification &) {
        // After every pane model has flipped its switch.
        MainQueue::async(this, [this] { updateHiddenFilesToolbarButton(); });
    });
    center.addObserver(AppNotification::iconDisplaySizeChanged, this, [this](const Notification &note) {
        const QVariant value = note.userInfo.value(AppNotification::Key::size);
        bool isNumber = false;
        double size = value.toDouble(&isNumber);
        if (!value.isValid() || !isNumber)
            size = Settings::shared().globalIconDisplaySize();
        m_statusBarView->setIconSizeSliderValue(size);
        m_isSettingIconSizeSliderOverlay = true;
        m_iconSizeSliderOverlay->setValue(qRound(size));
        m_isSettingIconSizeSliderOverlay = false;
    });
    center.addObserver(MainToolbarItems::configurationChanged, this, [this](const Notification &) { rebuildToolbar(); });
}

void MainWindowController::handleActivePaneViewModeChanged(const Notification &note)
{
    if (m_viewModeControl) {
        if (activePane()->isDropZoneMode()) {
            m_viewModeControl->setSelectedSegment(3);
        } else {
            const QVariant mode = note.userInfo.value(AppNotification::Key::viewMode);
            if (mode.typeId() == QMetaType::Int || mode.typeId() == QMetaType::LongLong)
                m_viewModeControl->setSelectedSegment(mode.toInt());
        }
    }
    refreshStatusBar();
    updateHiddenFilesToolbarButton();
}

void MainWindowController::handleDropZoneStateChanged(const Notification &note)
{
    WindowPane *pane = qobject_cast<WindowPane *>(note.sender());
    if (!pane)
        pane = PaneContainerWindowPane::holding(qobject_cast<PaneContainerViewController *>(note.sender()));
    const QVariant value = note.userInfo.value(AppNotification::Key::isDropZone);
    if (!pane || pane != activePane() || value.typeId() != QMetaType::Bool)
        return;
    if (m_viewModeControl)
        m_viewModeControl->setSelectedSegment(value.toBool() ? 3 : int(pane->viewModel()->viewMode()));
    updateDropZoneBadgeCount();
}

void MainWindowController::handleSearchModeExited(const Notification &note)
{
    WindowPane *pane = qobject_cast<WindowPane *>(note.sender());
    if (!pane)
        pane = PaneContainerWindowPane::holding(qobject_cast<PaneContainerViewController *>(note.sender()));
    // Setting the text wipes the field's undo: a field the person emptied (which ended the search)
    // keeps it, so Ctrl+Z brings the text back.
    if (pane && pane == searchTargetPane() && m_searchField && !m_searchField->text().isEmpty())
        m_searchField->setText(QString());
}

void MainWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    // A new window starts with its files in focus, not the toolbar's search field that comes first in
    // the tab order: Copy and Paste then act on items.
    activePane()->focusFileView();
}

WindowPane *MainWindowController::activePane() const
{
    return m_splitViewController->paneToActOn();
}

WindowPane *MainWindowController::activePaneForNavigation() const
{
    WindowPane *pane = activePane();
    if (pane->isDropZoneMode())
        pane->exitDropZoneMode();
    return pane;
}

QUrl MainWindowController::activeDirectoryURL() const
{
    const BrowserViewModel *model = activePane()->viewModel();
    return model->activeDirectoryURL().isValid() ? model->activeDirectoryURL() : model->currentURL();
}

void MainWindowController::saveWindowState()
{
    ContentSplitViewController *content = m_splitViewController->currentContentSplitViewController();
    if (!content || m_closed)
        return;
    const QRect frame = m_window->geometry();
    WindowState state;
    state.windowFrame = {{QStringLiteral("x"), frame.x()},
                         {QStringLiteral("y"), frame.y()},
                         {QStringLiteral("width"), frame.width()},
                         {QStringLiteral("height"), frame.height()}};
    state.sidebarWidth = m_splitViewController->currentSidebarWidth();
    state.leftPaneWidth = content->topPanesController()->currentLeftPaneWidth();
    state.rightPaneWidth = content->topPanesController()->currentRightPaneWidth();
    WindowPane *active = m_splitViewController->activePaneContainer();
    state.viewMode = active ? qint64(active->viewModel()->viewMode()) : Settings::shared().windowState().viewMode;
    state.isThreePaneMode = m_splitViewController->isThreePaneMode();
    state.bottomPaneHeight = content->currentBottomPaneHeight();
    state.topPanesHeight = content->currentTopPanesHeight();
    Settings::shared().setWindowState(state);
}

void MainWindowController::updateWindowTitle()
{
    const QUrl folder = activeDirectoryURL();
    m_window->setWindowTitle(urlDisplayName(folder));
    m_representedURL = folder;
}

QMenu *MainWindowController::makePathMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (!m_representedURL.isValid())
        return menu;
    QByteArray path = FilePath::standardized(FilePath::fromUrl(m_representedURL));
    while (!path.isEmpty()) {
        const QUrl url = FilePath::toUrl(path);
        QAction *item = menu->addAction(FileIconProvider::iconForPath(path).pixmap(16, 16), urlDisplayName(url));
        item->setData(url);
        connect(item, &QAction::triggered, this, [this, item] { navigateToPathMenuItem(item); });
        if (path == fileSystemRootPath())
            break;
        path = FilePath::parent(path);
    }
    return menu;
}

// Status bar.

void MainWindowController::setStatusBarVisible(bool visible, bool persist)
{
    m_statusBarHeight = visible ? StatusBarView::barHeight : 0;
    m_statusBarView->setVisible(visible);
    m_iconSizeSliderOverlay->setVisible(visible && activePane()->iconViewController());
    updateStatusBarLabelTrailingInset();
    // The tab content moves up by the bar's height, so the bar never covers a pane.
    m_splitViewController->contentTabsViewController()->setContentsMargins(0, 0, 0, m_statusBarHeight);
    if (persist)
        Settings::shared().setShowStatusBar(visible);
    if (visible)
        refreshStatusBar();
    layoutRootView();
}

void MainWindowController::refreshStatusBar()
{
    updateToolbarButtonsEnabled();
    if (!isStatusBarShown())
        return;
    WindowPane *pane = activePane();
    const BrowserViewModel *model = pane->viewModel();
    QUrl folder = activeDirectoryURL();
    qint64 selected = model->selectedItemCount();
    bool describesSelectedFolder = false;
    if (selected == 1) {
        const FileItemPtr item = model->selectedItems().items().first();
        if (isFolderLike(item)) {
            folder = item->isAlias() && item->resolvedURL() ? *item->resolvedURL() : item->url();
            selected = 0;
            describesSelectedFolder = true;
        }
    }
    const quint64 generation = ++m_statusCountGeneration;
    const bool folderIsListed = !describesSelectedFolder && !model->isSearchMode() && !model->isLoading()
                                && FilePath::standardizedUrl(folder) == FilePath::standardizedUrl(model->currentURL());
    // Search results reach below the folder: the selection is counted among the results shown,
    // never against the folder's own entries (which read "48 of 8 selected").
    const bool showsSearchResults = !describesSelectedFolder && model->isSearchMode();
    if (folderIsListed || showsSearchResults) {
        // The model's listing of the shown folder is the count, hidden files as it shows them.
        m_statusCountPending = false;
        applyStatusCounts(selected, model->items().size());
    } else {
        // Counting another folder may hang on a dead mount: a worker counts it, the bar keeps its
        // last text until the newest answer arrives.
        m_statusCountPending = true;
        const QByteArray path = FilePath::fromUrl(folder);
        const bool includeHidden = model->showHiddenFiles();
        const QPointer<MainWindowController> controller = this;
        StatusLookups::pool().start([controller, path, includeHidden, selected, generation] {
            const qint64 total = StatusLookups::countEntries(path, includeHidden);
            MainQueue::async(nullptr, [controller, total, selected, generation] {
                if (!controller || generation != controller->m_statusCountGeneration)
                    return;
                controller->m_statusCountPending = false;
                controller->applyStatusCounts(selected, total);
            });
        });
    }
    m_statusBarView->updateCapacity(folder);

    m_statusBarView->iconSizeSlider()->hide();
    IconViewController *iconView = pane->iconViewController();
    m_iconSizeSliderOverlay->setVisible(iconView != nullptr);
    updateStatusBarLabelTrailingInset();
    if (iconView) {
        const double size = iconView->iconDisplaySize();
        m_statusBarView->setIconSizeSliderValue(size);
        m_isSettingIconSizeSliderOverlay = true;
        m_iconSizeSliderOverlay->setValue(qRound(size));
        m_isSettingIconSizeSliderOverlay = false;
    }
}

void MainWindowController::applyStatusCounts(qint64 selected, qint64 total)
{
    m_statusBarView->updateItemCounts(selected, total);
}

void MainWindowController::updateStatusBarLeadingInset()
{
    if (!m_rootView || !m_splitViewController)
        return;
    QSplitter *split = m_splitViewController->splitView();
    QWidget *sidebar = m_splitViewController->sidebarViewController();
    int edge = 0;
    if (split && split->count() > 0 && sidebar && !sidebar->isHidden() && split->sizes().value(0) > 0)
        edge = sidebar->mapTo(m_rootView, QPoint(sidebar->width(), 0)).x();
    edge = std::clamp(edge, 0, std::max(0, m_rootView->width()));
    if (std::abs(edge - m_statusBarLeading) > 0) {
        m_statusBarLeading = edge;
        layoutRootView();
    }
}

void MainWindowController::updateStatusBarLabelTrailingInset()
{
    const int reserve = m_iconSizeSliderOverlay->isHidden() ? 16 : 126;
    m_statusBarView->setLabelTrailingConstant(-8 - reserve);
}

bool MainWindowController::isNewItemCommandAllowed() const
{
    if (!m_splitViewController)
        return false;
    WindowPane *pane = activePane();
    return !pane->isDropZoneMode() && !pane->isShowingTrash();
}

void MainWindowController::updateToolbarButtonsEnabled()
{
    // Through the toolbar item: the toolbar hands the item's state on to its button whenever
    // the item changes, so a state set on the button alone would not last.
    const auto apply = [this](const QString &identifier, QToolButton *button, bool enabled) {
        if (QAction *item = toolbarItem(identifier))
            item->setEnabled(enabled);
        if (button)
            button->setEnabled(enabled);
    };
    apply(MainToolbarItems::action, m_actionToolbarButton, true);
    const bool newItems = isNewItemCommandAllowed();
    apply(MainToolbarItems::newFolder, m_newFolderToolbarButton, newItems);
    apply(MainToolbarItems::newFile, m_newFileToolbarButton, newItems);
    const bool selection = hasSelectedItems();
    apply(MainToolbarItems::tag, m_tagToolbarButton, selection);
    apply(MainToolbarItems::smartRename, m_smartRenameToolbarButton, selection);
    apply(MainToolbarItems::share, m_shareToolbarButton, selection);
}

void MainWindowController::handleStatusBarIconSizeSliderOverlayChanged(double value)
{
    Settings::shared().setGlobalIconDisplaySize(value);
    m_statusBarView->setIconSizeSliderValue(value);
    if (IconViewController *iconView = activePane()->iconViewController())
        iconView->applyIconDisplaySize(value);
    const bool near = std::abs(value - Settings::defaultIconDisplaySize) <= 0.5;
    if (near && !m_iconSizeSliderWasNearDefault) {
        m_haptics->performAlignmentFeedback();
        m_iconSizeSliderWasNearDefault = true;
    } else {
        m_iconSizeSliderWasNearDefault = near;
    }
}

void MainWindowController::setHapticFeedbackPerformer(std::unique_ptr<HapticFeedbackPerformer> performer)
{
    m_haptics = performer ? std::move(performer) : std::make_unique<HapticFeedbackPerformer>();
}

bool MainWindowController::hasSelectedItems() const
{
    return m_splitViewController && activePane()->viewModel()->selectedItemCount() > 0;
}

bool MainWindowController::showsHiddenFiles() const
{
    return activePane()->viewModel()->showHiddenFiles();
}

QList<QUrl> MainWindowController::selectedURLsOfActivePane() const
{
    const BrowserViewModel *model = activePane()->viewModel();
    const FileItemSet &selected = model->selectedItems();
    QList<QUrl> urls;
    QSet<QUrl> listed;
    for (const FileItemPtr &item : model->items()) {
        if (selected.contains(item)) {
            urls.append(item->url());
            listed.insert(item->url());
        }
    }
    // Selected items of other levels (outline rows, deeper columns) follow in path order.
    QList<QUrl> others;
    for (const FileItemPtr &item : selected.items()) {
        if (!listed.contains(item->url()))
            others.append(item->url());
    }
    std::sort(others.begin(), others.end(),
              [](const QUrl &a, const QUrl &b) { return FilePath::fromUrl(a) < FilePath::fromUrl(b); });
    return urls + others;
}

bool MainWindowController::openExternalURLs(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(FilePath::standardizedUrl(url));
    }
    if (files.isEmpty())
        return false;
    QList<QUrl> present;
    for (const QUrl &url : files) {
        if (somethingExistsAt(url))
            present.append(url);
    }
    if (present.isEmpty())
        return false;
    // A pane in the drop zone leaves it first, as the Go menu does: a folder shown with the drop
    // zone's bar and menus is neither.
    WindowPane *pane = activePaneForNavigation();
    BrowserViewModel *model = pane->viewModel();
    if (present.size() == 1) {
        model->navigate(parentURL(present.first()), true);
        pane->scheduleSelection(present);
    } else {
        const QHash<QUrl, QList<QUrl>> groups = groupURLsByParentFolder(present);
        if (groups.size() == 1) {
            model->navigate(groups.constBegin().key(), true);
            pane->scheduleSelection(groups.constBegin().value());
        } else {
            const QUrl first = present.first();
            if (!somethingExistsAt(first))
                return false;
            if (isFolder(first)) {
                model->navigate(first, true);
            } else {
                model->navigate(parentURL(first), true);
                pane->scheduleSelection({first});
            }
        }
    }
    updateWindowTitle();
    refreshStatusBar();
    return true;
}

void MainWindowController::navigateToPathMenuItem(QAction *item)
{
    const QVariant data = item ? item->data() : QVariant();
    if (data.typeId() != QMetaType::QUrl)
        return;
    // A pane in the drop zone leaves it first, as for the Go menu: a folder shown under the drop
    // zone's header, bar and menus would be taken for the drop zone.
    activePaneForNavigation()->viewModel()->navigate(data.toUrl(), true);
}


// Progress popover.

void MainWindowController::setProgressToolbarView(ProgressToolbarItemView *view)
{
    m_progressToolbarView = view;
    if (!view)
        return;
    const QPointer<MainWindowController> controller = this;
    view->onClicked = [controller](QWidget *clicked) {
        if (controller)
            controller->toggleProgressPopover(clicked);
    };
}

bool MainWindowController::isProgressPopoverVisible() const
{
    return m_window->isVisible() && !m_window->isMinimized() && m_progressPopover && m_progressPopover->isShown();
}

void MainWindowController::toggleProgressPopover(QWidget *anchorView)
{
    if (m_progressPopover && m_progressPopover->isShown()) {
        m_progressPopover->close();
        m_progressPopover->deleteLater();
        m_progressPopover = nullptr;
        return;
    }
    ProgressPopoverViewController::Services services = ProgressPopoverViewController::Services::standard();
    services.retry = [](const FailedFileInfo &failure, std::function<void(bool)> completion) {
        FileOperationManager::shared().retryFailedItems(failure, std::move(completion));
    };
    auto *content = new ProgressPopoverViewController(std::move(services));
    const QPointer<MainWindowController> controller = this;
    content->openRelatedTarget = [controller](const OperationRelatedTarget &target) {
        return controller ? controller->revealRelatedTarget(target) : false;
    };
    if (m_progressPopover)
        m_progressPopover->deleteLater();
    m_progressPopover = new ProgressPopoverHost(content, m_window);
    m_progressPopover->showBelow(anchorView ? anchorView : m_window);
}

void MainWindowController::showResultInProgressPopover(const QUuid &resultID, bool focusOnResult,
                                                       const std::optional<OperationRelatedTarget> &unavailableTarget)
{
    if (!m_progressToolbarView)
        return;
    if (!m_progressPopover || !m_progressPopover->isShown())
        toggleProgressPopover(m_progressToolbarView);
    ProgressPopoverViewController *content = m_progressPopover ? m_progressPopover->contentViewController() : nullptr;
    if (!content)
        return;
    if (focusOnResult)
        content->focusResult(resultID);
    else
        content->showResultUnavailable();
    if (unavailableTarget) {
        content->setRelatedTargetUnavailable(unavailableTarget);
        content->appendFolderUnavailableNotice();
        content->updateLayoutAnimated();
    }
}

void MainWindowController::revealOperationResult(const QUuid &resultID, bool isKnownResult)
{
    if (isKnownResult) {
        for (const FileOperationResult &result : FileOperationProgressTracker::shared().results().value()) {
            if (result.id != resultID)
                continue;
            if (result.relatedTargets.size() != 1) {
                showResultInProgressPopover(resultID, true, std::nullopt);
                return;
            }
            const OperationRelatedTarget target = result.relatedTargets.first();
            const bool available = target.isAvailable();
            const bool navigated = available && revealRelatedTarget(target);
            if (navigated && result.failedCount <= 0)
                return;
            if (isFolder(target.folderURL) && (navigated || !available))
                showResultInProgressPopover(resultID, true, std::nullopt);
            else
                showResultInProgressPopover(resultID, true, target);
            return;
        }
    }
    showResultInProgressPopover(resultID, false, std::nullopt);
}

bool MainWindowController::revealRelatedTarget(const OperationRelatedTarget &target)
{
    WindowPane *pane = activePane();
    const QPointer<WindowPane> guard = pane;
    const bool went = pane->viewModel()->navigate(target.folderURL, true, [guard] {
        if (guard)
            guard->leaveDropZoneMode(std::nullopt, false);
    });
    if (!went)
        return false;
    QList<QUrl> present;
    for (const QUrl &item : target.itemURLs) {
        if (somethingExistsAt(item))
            present.append(item);
    }
    if (!present.isEmpty())
        pane->scheduleSelection(present);
    return true;
}

// A torn-off tab's window.

void MainWindowController::showWindowWithFadeIn(const TabItem &tab, const std::optional<QPoint> &screenPoint)
{
    m_splitViewController->contentTabsViewController()->replaceAllTabs(tab);
    updateWindowTitle();
    refreshStatusBar();
    if (!screenPoint) {
        showWindow();
        m_window->activateWindow();
        return;
    }
    const QRect frame = m_window->geometry();
    const QSize minimum = m_window->minimumSize();
    // Wayland lets no client place or grow its window by itself: there the window only fades in.
    const bool grows = QGuiApplication::platformName() != QLatin1String("wayland");
    m_isAnimatingFadeIn = true;
    auto *group = new QParallelAnimationGroup(m_window);
    if (grows) {
        m_window->setMinimumSize(1, 1);
        const QRect start(screenPoint->x() - 8, screenPoint->y() - 8, 16, 16);
        m_window->setGeometry(start);
        auto *growth = new QPropertyAnimation(m_window, "geometry", group);
        growth->setDuration(fadeInDurationMs);
        growth->setEasingCurve(QEasingCurve::OutCubic);
        growth->setStartValue(start);
        growth->setEndValue(frame);
        group->addAnimation(growth);
    }
    m_window->setWindowOpacity(0.5);
    auto *fade = new QPropertyAnimation(m_window, "windowOpacity", group);
    fade->setDuration(fadeInDurationMs);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setStartValue(0.5);
    fade->setEndValue(1.0);
    group->addAnimation(fade);
    showWindow();
    m_window->activateWindow();
    const QPointer<MainWindowController> controller = this;
    connect(group, &QAbstractAnimation::finished, this, [controller, frame, minimum, grows] {
        if (!controller)
            return;
        VellumarchWindow *window = controller->m_window;
        if (grows) {
            window->setMinimumSize(minimum);
            window->setGeometry(frame);
        }
        window->setWindowOpacity(1.0);
        controller->m_isAnimatingFadeIn = false;
        controller->saveWindowState();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindowController::windowDidBecomeKey()
{
    if (WindowPane *pane = activePane(); pane && pane->isActivePane())
        pane->windowDidBecomeKey();
}

void MainWindowController::windowDidMove()
{
    if (m_isAnimatingFadeIn)
        return;
    saveWindowState();
}

void MainWindowController::windowDidResize()
{
    if (m_isAnimatingFadeIn)
        return;
    const QRect frame = m_window->geometry();
    Settings::shared().setLastResizedWindowSize(WindowSize{double(frame.width()), double(frame.height())});
    saveWindowState();
}

bool MainWindowController::windowShouldClose(bool closeButton)
{
    const int tabCount = int(m_splitViewController->contentTabsViewController()->tabs().size());
    if (tabCount < 2)
        return true;
    if (closeButton)
        return WindowAlerts::shared().confirmCloseWindowWithTabs(m_window, tabCount);
    m_splitViewController->closeSelectedWorkspaceTab();
    updateWindowTitle();
    refreshStatusBar();
    return false;
}

void MainWindowController::windowWillClose()
{
    saveWindowState();
    m_closed = true;
    emit windowClosing(this);
}

bool MainWindowController::isKeyWindow() const
{
    return QApplication::activeWindow() == m_window;
}

bool MainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_searchField
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_searchField->clear();
        searchFieldDidEndSearching();
        return true;
    }
    if (m_splitViewController && watched == m_splitViewController->sidebarViewController()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        MainQueue::async(this, [this] { updateStatusBarLeadingInset(); });
    if (event->type() == QEvent::PaletteChange)
        retintToolbarSymbol(watched);
    if (event->type() == QEvent::MouseButtonPress)
        handleLocalMouseDown(watched, event);
    else if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
        handleMenuDidBeginTracking();
    return false;
}

void MainWindowController::handleLocalMouseDown(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!widget || widget->window() != m_window
        || (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton))
        return;
    // A press above the content (menu bar and toolbar band) ends a rename in progress.
    const QPoint inWindow = widget->mapTo(m_window, mouse->position().toPoint());
    if (inWindow.y() < m_window->centralWidget()->geometry().top()) {
        activePane()->cancelInlineRename();
        return;
    }
    // A press in the visible status bar ends it too.
    if (isStatusBarShown() && !m_statusBarView->isHidden()
        && m_statusBarView->rect().contains(m_statusBarView->mapFrom(m_window, inWindow)))
        activePane()->cancelInlineRename();
}

void MainWindowController::handleMenuDidBeginTracking()
{
    if (isKeyWindow())
        activePane()->cancelInlineRename();
}
