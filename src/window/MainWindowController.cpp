#include "window/MainWindowController.h"

#include "progress/OriginWindow.h"

#include "browser/BrowserViewModel.h"
#include "browser/FileSystemRoot.h"
#include "browser/UrlHelpers.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "pane/PaneContainerViewController.h"
#include "platform/FileIconProvider.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SymbolIcon.h"
#include "platform/UserDefaults.h"
#include "platform/ui/SharingServicePicker.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/ui/ProgressPopoverViewController.h"
#include "progress/ui/ProgressToolbarItemView.h"
#include "sidebar/SidebarViewController.h"
#include "tags/TagColor.h"
#include "tags/TagManager.h"
#include "tags/ui/TagEditorPopover.h"
#include "tags/ui/TagEditorPopoverPresenter.h"
#include "views/IconViewController.h"
#include "window/ContentSplitViewController.h"
#include "window/ContentTabsViewController.h"
#include "window/DropZoneToolbarContainerView.h"
#include "window/HapticFeedbackPerformer.h"
#include "window/MainSplitViewController.h"
#include "window/MainToolbarItems.h"
#include "window/PaneContainerWindowPane.h"
#include "window/ProgressPopoverHost.h"
#include "window/SegmentedControl.h"
#include "window/StatusBarView.h"
#include "window/StatusLookups.h"
#include "window/ToolbarCustomizationDialog.h"
#include "window/TopPanesSplitViewController.h"
#include "window/VellumarchWindow.h"
#include "window/WindowAlerts.h"
#include "window/WindowGeometry.h"
#include "window/WindowPane.h"

#include <QAction>
#include <QApplication>
#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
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

constexpr int toolbarButtonWidth = 36;
constexpr int toolbarButtonHeight = 24;
constexpr int sliderOverlayWidth = 110;
constexpr int sliderOverlayTrailing = 16;
constexpr int sliderOverlayBottom = 2;
constexpr int viewModeItemWidth = 160;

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

// The symbol in one colour (the platform's template images take the label colour).
QIcon tintedSymbol(const QIcon &icon, const QColor &color)
{
    if (icon.isNull())
        return icon;
    QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

QIcon firstAvailableSymbol(const QStringList &names)
{
    for (const QString &name : names) {
        const QIcon icon = SymbolIcon::named(name);
        if (!icon.isNull())
            return icon;
    }
    return {};
}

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
    if (pane && pane == searchTargetPane() && m_searchField)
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
    if (folderIsListed) {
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
    activePane()->viewModel()->navigate(data.toUrl(), true);
}


// Accessors of the controls the toolbar built last (none while an item is not in the toolbar).

SegmentedControl *MainWindowController::viewModeControl() const
{
    return m_viewModeControl;
}

SegmentedControl *MainWindowController::navigationControl() const
{
    return m_navigationControl;
}

DropZoneToolbarContainerView *MainWindowController::dropZoneToolbarContainer() const
{
    return m_dropZoneToolbarContainer;
}

QToolButton *MainWindowController::threePaneModeButton() const
{
    return m_threePaneModeButton;
}

QToolButton *MainWindowController::hiddenFilesToolbarButton() const
{
    return m_hiddenFilesToolbarButton;
}

QToolButton *MainWindowController::actionToolbarButton() const
{
    return m_actionToolbarButton;
}

QToolButton *MainWindowController::newFolderToolbarButton() const
{
    return m_newFolderToolbarButton;
}

QToolButton *MainWindowController::newFileToolbarButton() const
{
    return m_newFileToolbarButton;
}

QToolButton *MainWindowController::tagToolbarButton() const
{
    return m_tagToolbarButton;
}

QToolButton *MainWindowController::smartRenameToolbarButton() const
{
    return m_smartRenameToolbarButton;
}

QToolButton *MainWindowController::shareToolbarButton() const
{
    return m_shareToolbarButton;
}

QLineEdit *MainWindowController::searchField() const
{
    return m_searchField;
}

ProgressToolbarItemView *MainWindowController::progressToolbarView() const
{
    return m_progressToolbarView;
}

ProgressPopoverHost *MainWindowController::progressPopover() const
{
    return m_progressPopover;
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

// Toolbar.

void MainWindowController::setupToolbar()
{
    m_toolbar = new QToolBar(m_window);
    m_toolbar->setObjectName(MainToolbarItems::defaultsKey);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->toggleViewAction()->setVisible(false);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    rebuildToolbar();
}

void MainWindowController::rebuildToolbar()
{
    const QList<QAction *> old = m_toolbar->actions();
    for (QAction *action : old) {
        m_toolbar->removeAction(action);
        action->deleteLater();
    }
    m_toolbarItems.clear();
    m_toolbarItemIdentifiers = MainToolbarItems::storedItemIdentifiers(UserDefaults::shared());
    for (const QString &identifier : std::as_const(m_toolbarItemIdentifiers)) {
        if (MainToolbarItems::isSpace(identifier)) {
            auto *spacer = new QWidget;
            if (identifier == MainToolbarItems::flexibleSpace)
                spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            else
                spacer->setFixedWidth(16);
            m_toolbar->addWidget(spacer);
            continue;
        }
        QString label;
        QString toolTip;
        QWidget *view = makeToolbarItemView(identifier, &label, &toolTip);
        if (!view)
            continue;
        QAction *item = m_toolbar->addWidget(view);
        item->setText(label);
        item->setToolTip(toolTip);
        item->setObjectName(identifier);
        m_toolbarItems.insert(identifier, item);
        if (identifier == MainToolbarItems::viewMode && m_dropZoneToolbarContainer) {
            m_dropZoneToolbarContainer->setToolbarItem(m_toolbar, item);
            m_dropZoneToolbarContainer->setOwnerWindow(m_window);
            updateDropZoneBadgeCount();
        }
        if (identifier == MainToolbarItems::threePaneMode)
            updateThreePaneModeButton();
        if (identifier == MainToolbarItems::hiddenFiles)
            updateHiddenFilesToolbarButton();
    }
    // The new buttons start with the state their rules give now.
    updateToolbarButtonsEnabled();
}

QAction *MainWindowController::toolbarItem(const QString &identifier) const
{
    return m_toolbarItems.value(identifier);
}

void MainWindowController::showToolbarCustomization()
{
    auto *dialog = new ToolbarCustomizationDialog(m_toolbarItemIdentifiers, m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (m_dropZoneToolbarContainer)
        m_dropZoneToolbarContainer->scheduleBadgeLayout();
    const QPointer<MainWindowController> controller = this;
    connect(dialog, &QDialog::accepted, this, [dialog] {
        MainToolbarItems::storeItemIdentifiers(UserDefaults::shared(), dialog->itemIdentifiers());
        NotificationCenter::shared().post(MainToolbarItems::configurationChanged);
    });
    connect(dialog, &QObject::destroyed, this, [controller] {
        if (controller && controller->m_dropZoneToolbarContainer)
            controller->m_dropZoneToolbarContainer->scheduleBadgeLayout();
    });
    dialog->open();
}

QToolButton *MainWindowController::makeToolbarButton(const QString &symbol, const QString &accessibilityKey,
                                                     void (MainWindowController::*action)())
{
    auto *button = new QToolButton;
    button->setFixedSize(toolbarButtonWidth, toolbarButtonHeight);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    if (!symbol.isEmpty())
        button->setIcon(firstAvailableSymbol(symbol.split(QLatin1Char('|'))));
    if (!accessibilityKey.isEmpty())
        button->setAccessibleName(L10n::text(accessibilityKey));
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    return button;
}

QWidget *MainWindowController::makeToolbarItemView(const QString &identifier, QString *label, QString *toolTip)
{
    namespace Items = MainToolbarItems;
    const auto text = [](const char *key) { return L10n::text(QString::fromLatin1(key)); };
    if (identifier == Items::navigation) {
        *label = text("toolbar.navigation");
        return makeNavigationItem();
    }
    if (identifier == Items::viewMode) {
        *label = text("menu.view");
        *toolTip = text("toolbar.viewMode.toggle");
        return makeViewModeItem();
    }
    if (identifier == Items::threePaneMode) {
        *label = text("toolbar.threePane.short");
        *toolTip = text("toolbar.threePane.toggleShortcut");
        return makeThreePaneModeItem();
    }
    if (identifier == Items::hiddenFiles) {
        *label = text("toolbar.hiddenFiles");
        return makeHiddenFilesItem();
    }
    if (identifier == Items::action) {
        *label = *toolTip = text("toolbar.action");
        m_actionToolbarButton = makeToolbarButton(QStringLiteral("ellipsis"), QStringLiteral("toolbar.action"),
                                                  &MainWindowController::actionMenuToolbarAction);
        m_actionToolbarButton->setToolTip(*toolTip);
        return m_actionToolbarButton;
    }
    if (identifier == Items::newFolder) {
        *label = *toolTip = text("menu.newFolder");
        m_newFolderToolbarButton = makeToolbarButton(QStringLiteral("folder.badge.plus"), QStringLiteral("menu.newFolder"),
                                                     &MainWindowController::newFolderToolbarAction);
        m_newFolderToolbarButton->setToolTip(*toolTip);
        return m_newFolderToolbarButton;
    }
    if (identifier == Items::newFile) {
        *label = *toolTip = text("menu.newFile");
        m_newFileToolbarButton =
            makeToolbarButton(QStringLiteral("rectangle.portrait.badge.plus|doc.badge.plus"),
                              QStringLiteral("menu.newFile"), &MainWindowController::newFileToolbarAction);
        m_newFileToolbarButton->setToolTip(*toolTip);
        return m_newFileToolbarButton;
    }
    if (identifier == Items::tag) {
        *label = text("menu.tag");
        *toolTip = text("toolbar.tag.applyToSelection");
        m_tagToolbarButton =
            makeToolbarButton(QStringLiteral("tag"), QStringLiteral("menu.tag"), &MainWindowController::tagAction);
        m_tagToolbarButton->setToolTip(*toolTip);
        return m_tagToolbarButton;
    }
    if (identifier == Items::smartRename) {
        *label = text("menu.smartRename");
        *toolTip = text("toolbar.smartRename.tooltip");
        m_smartRenameToolbarButton =
            makeToolbarButton(QStringLiteral("list.bullet.badge.ellipsis|list.bullet|pencil"),
                              QStringLiteral("menu.smartRename"), &MainWindowController::smartRenameAction);
        m_smartRenameToolbarButton->setToolTip(*toolTip);
        return m_smartRenameToolbarButton;
    }
    if (identifier == Items::progress) {
        *label = text("toolbar.progress");
        return makeProgressItem();
    }
    if (identifier == Items::search) {
        return makeSearchItem();
    }
    if (identifier == Items::share) {
        *label = text("menu.share");
        m_shareToolbarButton = makeToolbarButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("menu.share"),
                                                 &MainWindowController::shareAction);
        return m_shareToolbarButton;
    }
    return nullptr;
}

QWidget *MainWindowController::makeNavigationItem()
{
    auto *control = new SegmentedControl(2, SegmentedControl::Tracking::momentary, toolbarButtonWidth);
    control->setSegmentIcon(0, SymbolIcon::named(QStringLiteral("chevron.left")), L10n::text(QStringLiteral("menu.go.back")));
    control->setSegmentIcon(1, SymbolIcon::named(QStringLiteral("chevron.right")),
                            L10n::text(QStringLiteral("menu.go.forward")));
    connect(control, &SegmentedControl::segmentClicked, this, &MainWindowController::navigationAction);
    m_navigationControl = control;
    return control;
}

QWidget *MainWindowController::makeViewModeItem()
{
    auto *control = new SegmentedControl(4, SegmentedControl::Tracking::selectOne, viewModeItemWidth / 4 - 2);
    const char *symbols[] = {"list.bullet", "square.grid.2x2", "rectangle.split.3x1", "tray.and.arrow.down"};
    const char *keys[] = {"paneMode.list", "paneMode.icon", "paneMode.column", "paneMode.dropZone"};
    for (int segment = 0; segment < 4; ++segment) {
        const QString text = L10n::text(QString::fromLatin1(keys[segment]));
        control->setSegmentIcon(segment, SymbolIcon::named(QString::fromLatin1(symbols[segment])), text);
        control->setSegmentToolTip(segment, text);
    }
    control->setSelectedSegment(int(std::min<qint64>(Settings::shared().windowState().viewMode, 2)));
    connect(control, &SegmentedControl::segmentClicked, this, &MainWindowController::viewModeChanged);
    m_viewModeControl = control;

    auto *container = new DropZoneToolbarContainerView;
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control);
    container->setFixedSize(viewModeItemWidth, toolbarButtonHeight);
    m_dropZoneToolbarContainer = container;
    return container;
}

QWidget *MainWindowController::makeThreePaneModeItem()
{
    auto *button = makeToolbarButton(QString(), QStringLiteral("toolbar.threePane.short"), &MainWindowController::threePaneModeAction);
    button->setCheckable(true);
    button->setChecked(Settings::shared().windowState().isThreePaneMode);
    button->setToolTip(L10n::text(QStringLiteral("toolbar.threePane.toggleShortcut")));
    // A click leaves the state to the window's answer, not to the button's own toggling.
    connect(button, &QToolButton::clicked, this, [this] { updateThreePaneModeButton(); });
    m_threePaneModeButton = button;
    return button;
}

QWidget *MainWindowController::makeHiddenFilesItem()
{
    m_hiddenFilesToolbarButton =
        makeToolbarButton(QString(), QString(), &MainWindowController::toggleHiddenFilesFromToolbar);
    return m_hiddenFilesToolbarButton;
}

QWidget *MainWindowController::makeSearchItem()
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(L10n::text(QStringLiteral("toolbar.search.placeholder")));
    // The placeholder goes once text is typed; screen readers keep the field's name.
    field->setAccessibleName(L10n::text(QStringLiteral("toolbar.search.placeholder")));
    field->setClearButtonEnabled(true);
    field->setFixedWidth(200);
    connect(field, &QLineEdit::textEdited, this, &MainWindowController::searchFieldTextChanged);
    m_searchField = field;
    return field;
}

QWidget *MainWindowController::makeProgressItem()
{
    auto *view = new ProgressToolbarItemView;
    view->setFixedSize(toolbarButtonWidth, toolbarButtonHeight);
    setProgressToolbarView(view);
    return view;
}

QIcon MainWindowController::threePaneToolbarImage(bool isThreePaneMode)
{
    if (isThreePaneMode) {
        const QIcon on = SymbolIcon::named(QStringLiteral("rectangle.split.2x1"));
        if (!on.isNull())
            return on;
    }
    const QIcon off = SymbolIcon::named(QStringLiteral("uiwindow.split.2x1"));
    if (off.isNull())
        return {};
    return QIcon(QPixmap::fromImage(verticallyFlippedTemplateImage(off.pixmap(QSize(32, 32)).toImage())));
}

QImage MainWindowController::verticallyFlippedTemplateImage(const QImage &image)
{
    return image.mirrored(false, true);
}

void MainWindowController::updateThreePaneModeButton()
{
    if (!m_threePaneModeButton)
        return;
    const bool on = m_splitViewController ? m_splitViewController->isThreePaneMode()
                                          : Settings::shared().windowState().isThreePaneMode;
    m_threePaneModeButton->setChecked(on);
    const QPalette palette = m_threePaneModeButton->palette();
    m_threePaneModeButton->setIcon(
        tintedSymbol(threePaneToolbarImage(on), on ? palette.color(QPalette::Highlight) : palette.color(QPalette::ButtonText)));
    const QString toolTip = L10n::text(on ? QStringLiteral("toolbar.threePane.switchToTwoPane")
                                          : QStringLiteral("toolbar.threePane.switchToThreePane"));
    m_threePaneModeButton->setToolTip(toolTip);
    if (QAction *item = toolbarItem(MainToolbarItems::threePaneMode))
        item->setToolTip(toolTip);
}

void MainWindowController::updateHiddenFilesToolbarButton()
{
    if (!m_hiddenFilesToolbarButton)
        return;
    const bool showing = m_splitViewController && showsHiddenFiles();
    const QPalette palette = m_hiddenFilesToolbarButton->palette();
    m_hiddenFilesToolbarButton->setIcon(tintedSymbol(SymbolIcon::named(showing ? QStringLiteral("eye.fill")
                                                                               : QStringLiteral("eye")),
                                                     showing ? palette.color(QPalette::Highlight)
                                                             : palette.color(QPalette::ButtonText)));
    m_hiddenFilesToolbarButton->setAccessibleName(L10n::text(QStringLiteral("menu.showHiddenFiles")));
    const QString toolTip = L10n::text(showing ? QStringLiteral("toolbar.hiddenFiles.hide")
                                               : QStringLiteral("toolbar.hiddenFiles.show"));
    m_hiddenFilesToolbarButton->setToolTip(toolTip);
    if (QAction *item = toolbarItem(MainToolbarItems::hiddenFiles))
        item->setToolTip(toolTip);
}

void MainWindowController::syncToolbarWithActivePane()
{
    WindowPane *pane = activePane();
    if (m_viewModeControl)
        m_viewModeControl->setSelectedSegment(pane->isDropZoneMode() ? 3 : int(pane->viewModel()->viewMode()));
    updateThreePaneModeButton();
    updateWindowTitle();
}

void MainWindowController::updateDropZoneBadgeCount()
{
    if (!m_dropZoneToolbarContainer)
        return;
    const quint64 generation = ++m_badgeCountGeneration;
    if (!Settings::shared().showDropZoneToolbarBadgeCount()) {
        m_dropZoneToolbarContainer->setBadgeCount(0);
        return;
    }
    const QByteArray folder = QFile::encodeName(DropZoneManager::shared().dropZoneFolderPath());
    const QPointer<MainWindowController> controller = this;
    StatusLookups::pool().start([controller, folder, generation] {
        const int count = StatusLookups::dropZoneItemCount(folder);
        MainQueue::async(nullptr, [controller, count, generation] {
            if (controller && generation == controller->m_badgeCountGeneration && controller->m_dropZoneToolbarContainer)
                controller->m_dropZoneToolbarContainer->setBadgeCount(count);
        });
    });
}

// Search field.

WindowPane *MainWindowController::searchTargetPane() const
{
    return Settings::shared().searchInRightPane() ? m_splitViewController->rightPaneContainer() : activePane();
}

void MainWindowController::searchFieldTextChanged(const QString &text)
{
    if (text.isEmpty())
        searchTargetPane()->exitSearchMode();
    else
        searchTargetPane()->updateSearchQuery(text);
}

void MainWindowController::searchFieldDidEndSearching()
{
    searchTargetPane()->exitSearchMode();
}

// Toolbar and window commands.

void MainWindowController::navigationAction(int segment)
{
    activePane()->cancelInlineRename();
    if (segment == 0)
        activePane()->viewModel()->goBack();
    else
        activePane()->goForward();
}

void MainWindowController::viewModeChanged(int segment)
{
    WindowPane *pane = activePane();
    pane->cancelInlineRename();
    WindowPane *dropZonePane = m_splitViewController->dropZonePaneContainer();
    if (segment >= 0 && segment <= 2) {
        const ViewMode mode = ViewMode(segment);
        if (pane->isDropZoneMode()) {
            if (dropZonePane)
                dropZonePane->leaveDropZoneMode(mode, true);
        } else {
            pane->viewModel()->changeViewMode(mode);
        }
    } else if (segment == 3 && !pane->isDropZoneMode()) {
        if (dropZonePane && dropZonePane != pane)
            dropZonePane->exitDropZoneMode();
        pane->enterDropZoneMode();
        m_splitViewController->assignDropZonePane(pane);
    }
    saveWindowState();
}

void MainWindowController::threePaneModeAction()
{
    activePane()->cancelInlineRename();
    NotificationCenter::shared().post(AppNotification::threePaneModeToggled, this);
}

void MainWindowController::toggleHiddenFilesFromToolbar()
{
    activePane()->cancelInlineRename();
    NotificationCenter::shared().post(AppNotification::toggleHiddenFiles);
}

void MainWindowController::newFolderToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->createNewFolderAndRename();
}

void MainWindowController::newFileToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->showNewFileMenu(m_newFileToolbarButton);
}

void MainWindowController::actionMenuToolbarAction()
{
    activePane()->cancelInlineRename();
    activePane()->showItemActionMenu(m_actionToolbarButton);
}

void MainWindowController::shareAction()
{
    activePane()->cancelInlineRename();
    const QList<QUrl> urls = selectedURLsOfActivePane();
    if (urls.isEmpty() || !m_shareToolbarButton)
        return;
    QMenu *menu = SharingServicePicker::makeMenu(urls, m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_shareToolbarButton->mapToGlobal(QPoint(0, m_shareToolbarButton->height() + 2)));
}

void MainWindowController::tagAction()
{
    activePane()->cancelInlineRename();
    const QList<QUrl> urls = selectedURLsOfActivePane();
    if (urls.isEmpty() || !m_tagToolbarButton)
        return;
    QMenu *menu = makeTagToolbarMenu(urls).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_tagToolbarButton->mapToGlobal(QPoint(0, m_tagToolbarButton->height() + 2)));
}

void MainWindowController::smartRenameAction()
{
    activePane()->cancelInlineRename();
    activePane()->openSmartRename(m_smartRenameToolbarButton);
}

void MainWindowController::toggleWorkspaceTabBarVisibility()
{
    ContentTabsViewController *tabs = m_splitViewController->contentTabsViewController();
    if (tabs->tabs().size() >= 2)
        return;
    tabs->userTabBarVisible = !tabs->userTabBarVisible;
    tabs->updateTabBarVisibility(false);
}

// Tag menu.

std::unique_ptr<QMenu> MainWindowController::makeTagToolbarMenu(const QList<QUrl> &urls)
{
    auto menu = std::make_unique<QMenu>(L10n::text(QStringLiteral("menu.tag")));
    const TagColorList current = urls.isEmpty() ? TagColorList() : TagManager::shared().tagColors(urls.first());
    const QPointer<MainWindowController> controller = this;
    QAction *editor = menu->addAction(SymbolIcon::named(QStringLiteral("text.badge.plus")),
                                      L10n::text(QStringLiteral("menu.addTagEllipsis")));
    connect(editor, &QAction::triggered, this, [controller, urls] {
        if (controller)
            controller->editTagNamesFromToolbar(urls);
    });
    menu->addSeparator();
    for (TagColor color : TagColors::all()) {
        if (color == TagColor::None)
            continue;
        QAction *entry = menu->addAction(makeTagColorDotImage(color), TagColors::localizedName(color));
        entry->setCheckable(true);
        entry->setChecked(current.contains(color));
        entry->setData(TagColors::rawValue(color));
        connect(entry, &QAction::triggered, this, [controller, color, urls] {
            if (controller)
                controller->toggleTagFromToolbar(color, urls);
        });
    }
    menu->addSeparator();
    QAction *removeAll = menu->addAction(L10n::text(QStringLiteral("menu.removeAllTags")));
    connect(removeAll, &QAction::triggered, this, [controller, urls] {
        if (controller)
            controller->removeAllTagsFromToolbar(urls);
    });
    return menu;
}

QIcon MainWindowController::makeTagColorDotImage(TagColor color)
{
    QPixmap pixmap(24, 24);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TagColors::displayColor(color));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    painter.end();
    return QIcon(pixmap);
}

void MainWindowController::editTagNamesFromToolbar(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    if (m_tagToolbarButton && m_tagToolbarButton->isVisible()) {
        TagEditorPopoverPresenter::shared().show(urls, m_tagToolbarButton->rect(), m_tagToolbarButton, Qt::BottomEdge);
        return;
    }
    QWidget *content = m_window->centralWidget();
    if (!content)
        return;
    const QRect middle(content->rect().center(), QSize(1, 1));
    TagEditorPopoverPresenter::shared().show(urls, middle, content, Qt::BottomEdge);
}

void MainWindowController::toggleTagFromToolbar(TagColor color, const QList<QUrl> &urls)
{
    // The first item in the view's order decides between adding and removing for all of them.
    const bool remove = !urls.isEmpty() && TagManager::shared().tagColors(urls.first()).contains(color);
    const auto completion = [](bool) { NotificationCenter::shared().post(AppNotification::tagsChanged); };
    if (remove)
        TagManager::shared().removeColorTagFromItems(color, urls, completion);
    else
        TagManager::shared().addColorTagToItems(color, urls, completion);
}

void MainWindowController::removeAllTagsFromToolbar(const QList<QUrl> &urls)
{
    // On the tag writer, between the other tag edits, and announced once when all are done.
    TagManager &tags = TagManager::shared();
    tags.writerQueue().start([urls, &tags] {
        for (const QUrl &url : urls)
            tags.setTags({}, url);
        MainQueue::async(nullptr, [] { NotificationCenter::shared().post(AppNotification::tagsChanged); });
    });
}
