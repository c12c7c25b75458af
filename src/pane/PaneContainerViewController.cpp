#include "pane/PaneContainerViewController.h"

#include "archive/ui/DialogPasswordPrompter.h"
#include "browser/BrowserViewModel.h"
#include "browser/SearchManager.h"
#include "platform/FilePath.h"
#include "browser/ui/MessageBoxTrashAccessAlertPresenter.h"
#include "dropzone/DropZoneManager.h"
#include "dropzone/OrphanListModel.h"
#include "dropzone/ui/DropZoneCleanupPopoverViewController.h"
#include "dropzone/ui/DropZoneEmptyStateView.h"
#include "dropzone/ui/DropZonePopover.h"
#include "dropzone/ui/DropZoneWarningPopoverViewController.h"
#include "dropzone/ui/DropZoneStatusBarView.h"
#include "fileops/FileOperationManager.h"
#include "info/ui/FileInfoWindowController.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/ui/AppearanceLayerView.h"
#include "column/ColumnViewController.h"
#include "pane/ColumnPaneFileView.h"
#include "pane/IconPaneFileView.h"
#include "pane/ListPaneFileView.h"
#include "pane/NewItemRenameRetry.h"
#include "pane/OperationResultSelection.h"
#include "pane/PaneArchiveHost.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "pane/PaneFileView.h"
#include "pane/PaneHeaderView.h"
#include "pane/PaneSearch.h"
#include "pane/PathBarView.h"
#include "pane/RenameReselection.h"
#include "pane/SearchFilterBarView.h"
#include "pane/ViewFocusGate.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/SteadyClock.h"
#include "progress/FileOperationProgressTracker.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QColor kDropZoneOrange(255, 149, 0);

DynamicColor separatorColor()
{
    return DynamicColor(QColor(0, 0, 0, 40), QColor(255, 255, 255, 40));
}

} // namespace

PaneContainerViewController::PaneContainerViewController(const std::optional<QUrl> &initialURL,
                                                         PaneEnvironment environment, QWidget *parent)
    : QWidget(parent),
      m_env(std::move(environment)),
      m_scheduler(m_env.scheduler ? *m_env.scheduler : Scheduler::system()),
      m_fileOperations(m_env.fileOperations ? *m_env.fileOperations : FileOperationManager::shared()),
      m_dropZone(m_env.dropZone ? *m_env.dropZone : DropZoneManager::shared()),
      m_paneDragSourceID(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_initialURL(initialURL),
      m_trashAlert(std::make_unique<MessageBoxTrashAccessAlertPresenter>(this)),
      m_opener([this](const QString &name) { return confirmOpeningProgram(name); }, m_env.itemCommands.launchFile)
{
    // The pane's frame draws no focus mark: a click on it, or on a header's background, leaves the
    // keys in a view.
    setFocusPolicy(Qt::NoFocus);
    BrowserViewModelServices services;
    services.operations = &FileOperationProgressTracker::shared();
    services.trashAccessAlertPresenter = m_trashAlert.get();
    // The drop zone's own files stay out of the listings of the pane's drop zone.
    services.dropZone = DropZoneFolder{FilePath::standardized(QFile::encodeName(m_dropZone.dropZoneFolderPath())),
                                       DropZoneManager::hiddenFileNames()};
    QPointer<PaneContainerViewController> self(this);
    services.openWithDefaultApplication = [self](const QUrl &url) {
        if (self)
            self->m_opener.open(url);
    };
    m_viewModel = std::make_unique<BrowserViewModel>(m_initialURL, std::move(services));
    // A move of the keys that waited for an open popup is made when it closes, if the pane is
    // still the one the person works in.
    m_viewFocusGate = new ViewFocusGate(
        [this] {
            if (m_isActivePane)
                focusFileView();
        },
        this);
    m_operationSelection = new OperationResultSelection(*this, m_scheduler, m_suppression, this);
    m_renameReselection = new RenameReselection(*this, m_scheduler, this);
    m_newItemRename = new NewItemRenameRetry(*this, m_scheduler, this);
    m_tabs = new PaneTabs(*this, m_scheduler, m_env.clock, m_fileOperations.undoManager());
    m_archiveHost = std::make_unique<PaneArchiveHost>(*this, m_fileOperations);
    PaneArchiveEnvironment archiveEnvironment = m_env.archive;
    if (!archiveEnvironment.passwordPrompter) {
        m_archivePrompter = std::make_unique<DialogPasswordPrompter>(this);
        archiveEnvironment.passwordPrompter = m_archivePrompter.get();
    }
    m_archive = std::make_unique<PaneArchiveController>(*m_archiveHost, std::move(archiveEnvironment));

    setupViews();
    m_search = new PaneSearch({*m_viewModel, m_scheduler,
                               m_env.searchManager ? *m_env.searchManager : SearchManager::shared(), m_layout,
                               m_layout->indexOf(m_contentContainer), m_env.searchBarSlideMs,
                               [this] { return m_isDropZoneMode; }, this},
                              this);
    setupBindings();
    setupObservers();
    m_viewModel->changeViewMode(ViewMode::list);
    m_tabs->ensureInitialPaneTab();
    m_tabs->refreshPaneTabHeader();
}

PaneContainerViewController::~PaneContainerViewController()
{
    // The application's focus and state signals would otherwise still reach this pane while its
    // QWidget part is torn down (a closing window moves the focus), after the pane itself is gone.
    disconnect(qApp, nullptr, this, nullptr);
    // No search result may arrive in a model that is going.
    delete m_search;
    m_search = nullptr;
    // The view goes while everything it may call on its way out still exists.
    removeFileView();
}

void PaneContainerViewController::extractArchive()
{
    m_archive->extractArchive();
}

void PaneContainerViewController::cleanExtractArchive()
{
    m_archive->cleanExtractArchive();
}

void PaneContainerViewController::setDelegate(PaneContainerViewControllerDelegate *delegate, QObject *lifetime)
{
    m_delegate = delegate;
    m_delegateLifetime = lifetime;
}

PaneContainerViewControllerDelegate *PaneContainerViewController::delegate() const
{
    return m_delegateLifetime ? m_delegate : nullptr;
}

QWidget *PaneContainerViewController::currentViewController() const
{
    return m_fileView ? m_fileView->widget() : nullptr;
}

UndoManager &PaneContainerViewController::undoManager() const
{
    return m_fileOperations.undoManager();
}

// Views ------------------------------------------------------------------------------------------

void PaneContainerViewController::setupViews()
{
    m_header = new PaneHeaderView(this, &m_scheduler, m_env.clock);
    m_header->setDelegate(m_tabs);
    m_header->setPaneDragSourceID(m_paneDragSourceID);
    m_header->setShowsBottomBorder(false);

    m_activeIndicator = new AppearanceLayerView(this);
    m_activeIndicator->setWantsLayer(true);
    m_activeIndicator->appearanceBackgroundColor = DynamicColor(QPalette::Highlight);
    m_activeIndicator->updateAppearanceColors();
    m_activeIndicator->setFixedHeight(kIndicatorHeight);
    // The strip's space stays while it is hidden, so the file view never jumps.
    QSizePolicy keepSpace = m_activeIndicator->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    m_activeIndicator->setSizePolicy(keepSpace);
    m_activeIndicator->hide();

    m_indicatorBorder = new AppearanceLayerView(this);
    m_indicatorBorder->setWantsLayer(true);
    m_indicatorBorder->appearanceBackgroundColor = separatorColor();
    m_indicatorBorder->setFixedHeight(kSeparatorHeight);

    m_contentContainer = new QWidget(this);
    m_contentContainer->installEventFilter(this); // the empty state follows its size
    auto *contentLayout = new QVBoxLayout(m_contentContainer);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    m_pathBar = new PathBarView(this);
    m_pathBar->setDelegate(m_tabs);
    m_pathBar->setFixedHeight(kPathBarHeight);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    m_layout->addWidget(m_indicatorBorder);
    m_layout->addWidget(m_activeIndicator);
    m_layout->addWidget(m_contentContainer, 1);
    m_layout->addWidget(m_pathBar);

    applyPaneHeaderVisibility();
    updateIndicatorBorderColor();
    updateHeaderFolderButton(displayedDirectoryURL());
    m_header->setIsActivePane(m_isActivePane);
}

void PaneContainerViewController::applyPaneHeaderVisibility()
{
    const bool shown = Settings::shared().showPaneHeader();
    m_header->setVisible(shown);
    m_header->setFixedHeight(shown ? kHeaderHeight : 0);
    m_layout->setContentsMargins(0, shown ? kHeaderTopInset : 0, 0, 0);
    m_header->applyHierarchyNavigationEnabled(!m_isDropZoneMode);
    m_layout->activate();
}

QUrl PaneContainerViewController::displayedDirectoryURL() const
{
    if (m_viewModel)
        return m_viewModel->activeDirectoryURL().isValid() ? m_viewModel->activeDirectoryURL()
                                                           : m_viewModel->currentURL();
    if (m_savedNormalURL)
        return *m_savedNormalURL;
    return m_initialURL.value_or(QUrl::fromLocalFile(QDir::homePath()));
}

void PaneContainerViewController::updateHeaderFolderButton(const QUrl &folder)
{
    m_header->updateFolderButton(folder, m_isDropZoneMode ? std::optional(L10n::text(QStringLiteral("paneMode.dropZone")))
                                                          : std::nullopt);
}

void PaneContainerViewController::updateActiveIndicator()
{
    m_activeIndicator->setVisible(m_isActivePane);
    m_activeIndicator->appearanceBackgroundColor =
        m_isDropZoneMode ? DynamicColor(kDropZoneOrange, kDropZoneOrange) : DynamicColor(QPalette::Highlight);
    m_activeIndicator->updateAppearanceColors();
    updateIndicatorBorderColor();
}

void PaneContainerViewController::updateIndicatorBorderColor()
{
    m_indicatorBorder->appearanceBackgroundColor = separatorColor();
    m_indicatorBorder->updateAppearanceColors();
}

void PaneContainerViewController::setIsDropZoneMode(bool dropZone)
{
    m_isDropZoneMode = dropZone;
    m_viewModel->setIsDropZoneMode(dropZone);
}

bool PaneContainerViewController::canShowDropZoneFolder()
{
    m_dropZone.ensureDropZoneFolder();
    // Without its folder the pane would call another folder the drop zone, and what is dropped
    // or renamed there would count as staged: checked before anything changes.
    const QByteArray path = QFile::encodeName(m_dropZone.dropZoneFolderPath());
    struct stat st;
    if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.constData(), R_OK | X_OK) == 0)
        return true;
    Log::write(QStringLiteral("PaneContainerViewController"), QStringLiteral("drop zone not entered"),
               {{QStringLiteral("reason"), QStringLiteral("holding folder unavailable")}});
    QApplication::beep();
    return false;
}

bool PaneContainerViewController::enterDropZoneMode()
{
    if (m_isDropZoneMode)
        return true;
    if (!canShowDropZoneFolder())
        return false;
    m_savedNormalURL = m_viewModel->currentURL();
    m_savedNormalViewMode = m_viewModel->viewMode();
    setIsDropZoneMode(true);
    applyPaneHeaderVisibility(); // no hierarchy navigation in the drop zone
    m_pathBar->hide();
    // The count of orphans reads other folders: it comes from a worker and updates the bar.
    installDropZoneStatusBar(0);
    refreshDropZoneOrphans();
    m_viewModel->setItems({});
    switchDropZoneViewMode(m_dropZoneViewMode);
    m_viewModel->navigate(m_dropZone.dropZoneFolderURL(), true);
    updateActiveIndicator();
    updateHeaderFolderButton(displayedDirectoryURL());
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, true}});
    return true;
}

void PaneContainerViewController::exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation)
{
    if (!m_isDropZoneMode)
        return;
    setIsDropZoneMode(false);
    applyPaneHeaderVisibility();
    ++m_orphanCountGeneration; // a count still under way is no longer wanted
    if (m_dropZoneStatusBar) {
        m_layout->removeWidget(m_dropZoneStatusBar);
        m_dropZoneStatusBar->hide();
        m_dropZoneStatusBar->deleteLater();
        m_dropZoneStatusBar.clear();
    }
    m_pathBar->show();
    updateDropZoneEmptyState(0);
    updateActiveIndicator();
    m_viewModel->setItems({});
    if (restoreLocation && m_savedNormalURL)
        m_viewModel->navigate(*m_savedNormalURL, true);
    // The view-mode subscription then replaces the drop-zone layout by the normal view.
    if (const std::optional<ViewMode> mode = viewModeOverride ? viewModeOverride : m_savedNormalViewMode)
        m_viewModel->changeViewMode(*mode);
    m_savedNormalURL.reset();
    m_savedNormalViewMode.reset();
    updateHeaderFolderButton(displayedDirectoryURL());
    NotificationCenter::shared().post(AppNotification::dropZoneStateChanged, this,
                                      {{AppNotification::Key::isDropZone, false}});
}

DropZoneStatusBarView *PaneContainerViewController::dropZoneStatusBar() const
{
    return m_dropZoneStatusBar;
}

DropZoneEmptyStateView *PaneContainerViewController::emptyStateView() const
{
    return m_emptyStateView;
}

void PaneContainerViewController::installDropZoneStatusBar(int orphanCount)
{
    auto *bar = new DropZoneStatusBarView(this);
    bar->setDelegate(this, this);
    QPointer<PaneContainerViewController> self(this);
    bar->onClick = [self] {
        if (self)
            self->activateFromDropZoneViews();
    };
    bar->setCurrentViewMode(m_dropZoneViewMode);
    bar->setOrphanCount(orphanCount);
    bar->setFixedHeight(kPathBarHeight);
    m_layout->insertWidget(m_layout->indexOf(m_pathBar), bar);
    m_dropZoneStatusBar = bar;
}

void PaneContainerViewController::updateDropZoneEmptyState(int itemCount)
{
    if (m_isDropZoneMode && itemCount == 0) {
        if (m_emptyStateView)
            return;
        auto *empty = new DropZoneEmptyStateView(m_contentContainer);
        QPointer<PaneContainerViewController> self(this);
        empty->onClick = [self] {
            if (self)
                self->activateFromDropZoneViews();
        };
        // Over the file view, on the container's four edges. It only shows: drags and clicks go
        // through to the file view below, which takes drops into the drop zone and makes the
        // pane active on a click (a view of its own in between would refuse every drop).
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
        empty->setGeometry(m_contentContainer->rect());
        empty->show();
        empty->raise();
        m_emptyStateView = empty;
        return;
    }
    if (m_emptyStateView) {
        m_emptyStateView->hide();
        m_emptyStateView->deleteLater();
        m_emptyStateView.clear();
    }
}

bool PaneContainerViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentContainer && event->type() == QEvent::Resize && m_emptyStateView)
        m_emptyStateView->setGeometry(m_contentContainer->rect());
    // The view's children are shown before the view hears of its own showing.
    if (event->type() == QEvent::Show && m_fileView && watched == m_fileView->widget()
        && std::exchange(m_focusFileViewWhenShown, false))
        m_fileView->focus();
    return QWidget::eventFilter(watched, event);
}

void PaneContainerViewController::activateFromDropZoneViews()
{
    if (PaneContainerViewControllerDelegate *owner = delegate())
        owner->paneContainerDidBecomeActive(this);
}

void PaneContainerViewController::switchDropZoneViewMode(int mode)
{
    m_dropZoneViewMode = mode == 0 ? 0 : 1;
    if (m_dropZoneStatusBar)
        m_dropZoneStatusBar->setCurrentViewMode(m_dropZoneViewMode);
    const ViewMode wanted = m_dropZoneViewMode == 0 ? ViewMode::list : ViewMode::icon;
    if (!m_isDropZoneMode || (m_fileView && m_fileView->mode() == wanted))
        return;
    hostFileView(makeFileView(wanted));
}

void PaneContainerViewController::showDropZoneCleanupPopover(QWidget *anchor)
{
    auto *popover = new DropZonePopover(new DropZoneCleanupPopoverViewController, this);
    popover->showAbove(anchor);
}

void PaneContainerViewController::showDropZoneWarningPopover(QWidget *anchor)
{
    QStringList names(m_dropZone.cachedOrphanedFiles().begin(), m_dropZone.cachedOrphanedFiles().end());
    std::sort(names.begin(), names.end());
    auto *controller = new DropZoneWarningPopoverViewController(m_dropZone, OrphanListModel::rowsFor(m_dropZone, names),
                                                                m_env.chooseOriginalLocation);
    controller->onRespecify = reloadCallback();
    auto *popover = new DropZonePopover(controller, this);
    popover->showAbove(anchor);
    controller->reloadOrphanedFiles();
}

void PaneContainerViewController::putBackSelected()
{
    QList<QUrl> urls;
    for (const FileItemPtr &item : m_viewModel->selectedItems().items())
        urls << item->url();
    m_dropZone.putBackItems(urls, this, reloadCallback());
}

void PaneContainerViewController::putBackAll()
{
    m_dropZone.putBackAll(this, reloadCallback());
}

void PaneContainerViewController::respecifyOriginalLocation()
{
    const FileItemSet &selection = m_viewModel->selectedItems();
    const FileItemList &items = m_viewModel->items();
    const auto first = std::find_if(items.begin(), items.end(),
                                    [&](const FileItemPtr &item) { return selection.contains(item); });
    if (first == items.end())
        return;
    QPointer<PaneContainerViewController> self(this);
    const bool respecified = OriginalLocationChooser::respecify(
        window(), m_dropZone, (*first)->name(), QStringLiteral("panel.chooseOriginalLocation.messageFormat"),
        m_env.chooseOriginalLocation);
    if (respecified && self)
        reloadContents();
}

void PaneContainerViewController::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // A click that no subview took (header background, the strips) makes the pane active.
    if (PaneContainerViewControllerDelegate *owner = delegate())
        owner->paneContainerDidBecomeActive(this);
}

void PaneContainerViewController::cancelInlineRename()
{
    if (m_fileView)
        m_fileView->cancelInlineRename();
}

void PaneContainerViewController::discardInlineTagEditing()
{
    if (m_fileView)
        m_fileView->discardInlineTagEditing();
}

void PaneContainerViewController::focusFileView()
{
    // The view is built a turn after the pane, and shown a turn after it joins a shown layout. A
    // hidden view cannot hold the focus: the window passes over it when it is next activated (as
    // it is when a question closes) and gives the focus to the first control of its chain, the
    // toolbar's search field. So the view takes the focus once it is there and shows.
    m_focusFileViewWhenShown = !m_fileView || !m_fileView->widget()->isVisible();
    if (!m_focusFileViewWhenShown) {
        m_fileView->focus();
        return;
    }
    // Meanwhile the window itself holds the keys when no shown control of it does: activated
    // with none (a new window, first shown), it would give them to the first control of its
    // chain, Back, which a screen reader announces before the view.
    QWidget *top = window();
    const QWidget *holder = top->focusWidget();
    if (top != this && (!holder || !holder->isVisible()))
        top->setFocus(Qt::OtherFocusReason);
}

bool PaneContainerViewController::isFileViewFocused() const
{
    QWidget *focused = QApplication::focusWidget();
    return m_fileView && focused && m_fileView->widget()->isAncestorOf(focused);
}

bool PaneContainerViewController::keysAreInFileViewItems() const
{
    // An item view or what it holds (a row's name editor), or the view itself, which holds the keys
    // for its items while it rebuilds them (the column view's new columns); not the view's own
    // controls beside its items (the column preview's tag balls and Remove All Tags), whose
    // sections come and go.
    if (!isFileViewFocused())
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (focused == m_fileView->widget())
        return true;
    for (QWidget *widget = focused; widget && widget != m_fileView->widget(); widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(widget))
            return true;
    }
    return false;
}

// Model subscriptions ----------------------------------------------------------------------------

void PaneContainerViewController::setupBindings()
{
    // Queued: a handler runs after the model has stored the value, one value per turn. Each
    // subscription first receives the value the model holds now, in the same order.
    BrowserViewModel *model = m_viewModel.get();
    connect(model, &BrowserViewModel::currentURLChanged, this, &PaneContainerViewController::handleCurrentURL,
            Qt::QueuedConnection);
    connect(model, &BrowserViewModel::activeDirectoryURLChanged, this,
            &PaneContainerViewController::handleActiveDirectoryURL, Qt::QueuedConnection);
    connect(model, &BrowserViewModel::itemsChanged, this, &PaneContainerViewController::handleItems,
            Qt::QueuedConnection);
    connect(model, &BrowserViewModel::itemsRefreshed, this, &PaneContainerViewController::handleRefreshedItems,
            Qt::QueuedConnection);
    connect(model, &BrowserViewModel::viewModeChanged, this, &PaneContainerViewController::switchViewMode,
            Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { handleCurrentURL(m_viewModel->currentURL()); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { handleActiveDirectoryURL(m_viewModel->activeDirectoryURL()); },
                              Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { handleItems(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { switchViewMode(m_viewModel->viewMode()); }, Qt::QueuedConnection);
}

void PaneContainerViewController::handleCurrentURL(const QUrl &url)
{
    const bool column = m_viewModel->viewMode() == ViewMode::column;
    if (!column) {
        m_pathBar->setCurrentURL(url);
        m_pathBar->updatePathComponents();
    }
    const QUrl &active = m_viewModel->activeDirectoryURL();
    updateHeaderFolderButton(column && active.isValid() ? active : url);
    m_tabs->syncActivePaneTabSnapshot(true, true);
    broadcastFolderChangeIfActive();
    if (m_fileView && m_fileView->mode() == ViewMode::column) {
        if (std::exchange(m_skipNextColumnReset, false))
            return; // the columns were rebuilt from a pane tab's memory for this folder
        m_fileView->rebuildFromCurrentDirectory();
    }
}

void PaneContainerViewController::setSkipNextColumnResetOnCurrentURLChange(bool skip)
{
    m_skipNextColumnReset = skip;
    const quint64 generation = ++m_skipNextColumnResetGeneration;
    if (!skip)
        return;
    QPointer<PaneContainerViewController> self(this);
    m_scheduler.after(kSkipNextColumnResetMs, this, [self, generation] {
        if (self && self->m_skipNextColumnResetGeneration == generation)
            self->m_skipNextColumnReset = false;
    });
}

void PaneContainerViewController::handleActiveDirectoryURL(const QUrl &url)
{
    if (!url.isValid())
        return;
    if (m_viewModel->viewMode() == ViewMode::column) {
        m_pathBar->setCurrentURL(url);
        m_pathBar->updatePathComponents();
    }
    updateHeaderFolderButton(url);
    m_tabs->syncActivePaneTabSnapshot(true, true);
    broadcastFolderChangeIfActive();
}

void PaneContainerViewController::broadcastFolderChangeIfActive()
{
    PaneContainerViewControllerDelegate *owner = delegate();
    if (!owner || !owner->isActivePaneContainer(this))
        return;
    owner->syncSidebarSelection();
    NotificationCenter::shared().post(AppNotification::activePaneURLChanged);
}

void PaneContainerViewController::handleItems()
{
    const Clock &clock = m_env.clock ? *m_env.clock : static_cast<Clock &>(SteadyClock::shared());
    const bool columnsJustRestored = m_fileView && m_fileView->mode() == ViewMode::column
                                  && m_viewModel->viewMode() == ViewMode::column
                                  && m_suppressColumnItemsReloadUntil.isValid()
                                  && clock.now() < m_suppressColumnItemsReloadUntil;
    if (m_fileView && !columnsJustRestored)
        m_fileView->reloadItems();
    updateDropZoneEmptyState(int(m_viewModel->items().size()));
    followReadItemsOutsideTheRows(m_viewModel->items());
}

// Entries read anew in place: the view updates those rows only; the number of items is the same.
void PaneContainerViewController::handleRefreshedItems()
{
    if (m_fileView)
        m_fileView->refreshItems();
    followReadItemsOutsideTheRows(m_viewModel->items());
}

void PaneContainerViewController::fileViewDidReadItemsAgain(const FileItemList &items)
{
    followReadItemsOutsideTheRows(items);
    if (PaneContainerViewControllerDelegate *owner = delegate())
        owner->paneContainerDidReadItemsAgain(this);
}

bool PaneContainerViewController::mayMoveKeysIntoViewNow(const QObject *context, std::function<void()> then)
{
    return m_viewFocusGate->mayFocusNow(context, std::move(then));
}

// The places that show an item apart from the rows learn that items were read again.
void PaneContainerViewController::followReadItemsOutsideTheRows(const FileItemList &items)
{
    refreshQuickLookItDrives();
    FileInfoWindowController::noteItemsRead(items);
}

// File view hosting ------------------------------------------------------------------------------

void PaneContainerViewController::switchViewMode(ViewMode mode)
{
    if (m_isDropZoneMode)
        return;
    if (m_fileView && m_fileView->mode() == mode)
        return;
    hostFileView(makeFileView(mode));
    if (m_isActivePane)
        NotificationCenter::shared().post(AppNotification::activePaneViewModeChanged, QVariant(),
                                          {{AppNotification::Key::viewMode, int(mode)}});
}

void PaneContainerViewController::hostFileView(std::unique_ptr<PaneFileView> view)
{
    // The view replaced may hold the window's keys while another window is active (a dialog
    // that has just closed, before the window is active again): its successor takes them, or
    // the window would hand them along its chain to the toolbar's search field.
    QWidget *windowKeys = window()->focusWidget();
    const bool takeFocus = std::exchange(m_focusFileViewWhenShown, false) || isFileViewFocused()
                           || (m_fileView && windowKeys && m_fileView->widget()->isAncestorOf(windowKeys));
    removeFileView();
    m_fileView = std::move(view);
    m_fileView->widget()->installEventFilter(this);
    m_contentContainer->layout()->addWidget(m_fileView->widget());
    // Our views list the model's items when asked; the new view shows them at once.
    m_fileView->reloadItems();
    // A widget just added to a shown layout is shown a turn later: the view takes the focus then.
    if (takeFocus)
        focusFileView();
    if (m_emptyStateView)
        m_emptyStateView->raise();
}

std::unique_ptr<PaneFileView> PaneContainerViewController::makeFileView(ViewMode mode)
{
    switch (mode) {
    case ViewMode::list: {
        ListViewEnvironment environment;
        environment.scheduler = &m_scheduler;
        environment.cellServices.fileOperations = &m_fileOperations;
        environment.cellServices.dropZone = &m_dropZone;
        environment.cellServices.thumbnails = m_env.thumbnails;
        auto *view = new ListViewController(m_contentContainer, environment);
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<ListPaneFileView>(view, m_viewFocusGate);
    }
    case ViewMode::icon: {
        IconViewController::Services services;
        services.scheduler = &m_scheduler;
        services.cellSources.fileOperations = &m_fileOperations;
        services.cellSources.dropZone = &m_dropZone;
        services.cellSources.thumbnails = m_env.thumbnails;
        auto *view = new IconViewController(services, m_contentContainer);
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<IconPaneFileView>(view, m_viewFocusGate);
    }
    case ViewMode::column: {
        ColumnViewEnvironment environment;
        environment.scheduler = &m_scheduler;
        environment.cellServices.fileOperations = &m_fileOperations;
        environment.cellServices.dropZone = &m_dropZone;
        environment.cellServices.thumbnails = m_env.thumbnails;
        auto *view = new ColumnViewController(m_contentContainer, environment);
        view->setSuppressTableSelectionDidChangeCallbacks(
            m_tabs->suppressColumnTableSelectionDidChangeCallbacksDuringPaneTabRestore());
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<ColumnPaneFileView>(view, m_viewFocusGate);
    }
    }
    return nullptr;
}

void PaneContainerViewController::removeFileView()
{
    if (!m_fileView)
        return;
    std::unique_ptr<PaneFileView> old = std::move(m_fileView);
    delete old->widget();
}

QUrl PaneContainerViewController::effectiveDirectoryURL() const
{
    if (!m_viewModel)
        return m_savedNormalURL.value_or(m_initialURL.value_or(QUrl::fromLocalFile(QDir::homePath())));
    if (m_isDropZoneMode)
        return m_savedNormalURL.value_or(m_viewModel->currentURL());
    return m_viewModel->currentURL();
}

void PaneContainerViewController::goForward()
{
    if (!m_viewModel->canGoForward())
        return;
    m_viewModel->setHistoryIndex(m_viewModel->historyIndex() + 1);
    m_viewModel->navigate(m_viewModel->navigationHistory().at(m_viewModel->historyIndex()), false);
}

void PaneContainerViewController::reloadContents()
{
    if (m_isDropZoneMode)
        refreshDropZoneOrphans();
    m_viewModel->reloadContents();
}

void PaneContainerViewController::refreshDropZoneOrphans()
{
    m_dropZone.pruneMissingEntries();
    m_dropZone.loadMetadata();
    m_dropZone.pruneMissingEntries();
    // Whether a folder of origin still exists may hang on a dead mount: asked on a worker, and
    // only the newest answer is applied, while the pane still shows the drop zone.
    const int generation = ++m_orphanCountGeneration;
    m_dropZone.findOrphanedFileNames(this, [this, generation](const QStringList &orphans) {
        if (generation != m_orphanCountGeneration || !m_isDropZoneMode)
            return;
        m_dropZone.setCachedOrphanedFiles(QSet<QString>(orphans.begin(), orphans.end()));
        m_dropZoneOrphanCount = int(orphans.size());
        if (m_dropZoneStatusBar)
            m_dropZoneStatusBar->setOrphanCount(int(orphans.size()));
    });
}

std::function<void()> PaneContainerViewController::reloadCallback()
{
    QPointer<PaneContainerViewController> self(this);
    return [self] {
        if (self)
            self->reloadContents();
    };
}

// Observers and commands -------------------------------------------------------------------------

void PaneContainerViewController::setupObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    center.addObserver(AppNotification::tagsChanged, this, [this](const Notification &) { refreshTagDisplay(); });
    center.addObserver(AppNotification::paneHeaderVisibilityChanged, this,
                       [this](const Notification &) { applyPaneHeaderVisibility(); });
    setupItemCommandObservers();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            cancelInlineRename();
    });
}

void PaneContainerViewController::refreshTagDisplay()
{
    if (m_fileView)
        m_fileView->refreshTagDisplay();
}

void PaneContainerViewController::makeAliasForSelection()
{
    // The first selected in the view's order: the selection keeps the order the view reported.
    const FileItemPtr item = m_viewModel->selectedItems().items().value(0);
    if (!item)
        return;
    const QUrl destination = m_viewModel->activeDirectoryURL().isValid() ? m_viewModel->activeDirectoryURL()
                                                                         : m_viewModel->currentURL();
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.makeAliases(item->url(), destination, [self](bool success, const std::optional<QUrl> &alias) {
        if (self && success && alias)
            self->selectItemsAfterOperation({*alias});
    });
}

// Search -----------------------------------------------------------------------------------------

void PaneContainerViewController::updateSearchQuery(const QString &query)
{
    m_search->updateSearchQuery(query);
}

void PaneContainerViewController::exitSearchMode()
{
    m_search->exitSearchMode();
}

SearchFilterBarView *PaneContainerViewController::searchFilterBarView() const
{
    return m_search->searchFilterBarView();
}

QList<QWidget *> PaneContainerViewController::keyboardControlsAboveFileView() const
{
    // A bar sliding out once the search has ended offers nothing: Tab would reach its buttons
    // unseen, clipped by the shrinking bar, and the pane would not become the active one.
    const SearchFilterBarView *bar = searchFilterBarView();
    return bar && !m_search->isBarSlidingOut() ? bar->keyboardControls() : QList<QWidget *>();
}

QList<QWidget *> PaneContainerViewController::keyboardControlsInFileView() const
{
    return m_fileView ? m_fileView->keyboardControls() : QList<QWidget *>();
}

// Questions --------------------------------------------------------------------------------------

bool PaneContainerViewController::confirmOpeningProgram(const QString &name)
{
    if (m_env.confirmOpeningProgram)
        return m_env.confirmOpeningProgram(name);
    QMessageBox box(QMessageBox::Warning, L10n::format(QStringLiteral("pane.openProgram.title"), {name}),
                    L10n::text(QStringLiteral("pane.openProgram.message")), QMessageBox::NoButton, window());
    QPushButton *open = box.addButton(L10n::text(QStringLiteral("pane.openProgram.open")), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == open;
}

void PaneContainerViewController::showNameProblem(const QString &message)
{
    if (m_env.showNameProblem) {
        m_env.showNameProblem(message);
        return;
    }
    QMessageBox::warning(window(), L10n::text(QStringLiteral("menu.rename")), message);
}
