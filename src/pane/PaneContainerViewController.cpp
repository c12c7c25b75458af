#include "pane/PaneContainerViewController.h"

#include "archive/ui/DialogPasswordPrompter.h"
#include "browser/BrowserViewModel.h"
#include "browser/FilePath.h"
#include "browser/ui/MessageBoxTrashAccessAlertPresenter.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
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
#include "pane/PathBarView.h"
#include "pane/RenameReselection.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QVBoxLayout>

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
      m_opener([this](const QString &name) { return confirmOpeningProgram(name); })
{
    setFocusPolicy(Qt::ClickFocus);
    BrowserViewModelServices services;
    services.trashAccessAlertPresenter = m_trashAlert.get();
    QPointer<PaneContainerViewController> self(this);
    services.openWithDefaultApplication = [self](const QUrl &url) {
        if (self)
            self->m_opener.open(url);
    };
    m_viewModel = std::make_unique<BrowserViewModel>(m_initialURL, std::move(services));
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
    setupBindings();
    setupObservers();
    m_viewModel->changeViewMode(ViewMode::list);
    m_tabs->ensureInitialPaneTab();
    m_tabs->refreshPaneTabHeader();
}

PaneContainerViewController::~PaneContainerViewController()
{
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

void PaneContainerViewController::enterDropZoneMode()
{
    if (m_isDropZoneMode)
        return;
    m_savedNormalURL = m_viewModel->currentURL();
    m_savedNormalViewMode = m_viewModel->viewMode();
    m_dropZone.ensureDropZoneFolder();
    setIsDropZoneMode(true);
    m_viewModel->navigate(m_dropZone.dropZoneFolderURL(), true);
    updateActiveIndicator();
    updateHeaderFolderButton(displayedDirectoryURL());
    applyPaneHeaderVisibility();
}

void PaneContainerViewController::exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation)
{
    if (!m_isDropZoneMode)
        return;
    const std::optional<QUrl> saved = m_savedNormalURL;
    const ViewMode mode = viewModeOverride.value_or(m_savedNormalViewMode.value_or(m_viewModel->viewMode()));
    m_savedNormalURL.reset();
    m_savedNormalViewMode.reset();
    setIsDropZoneMode(false);
    m_viewModel->changeViewMode(mode);
    if (restoreLocation && saved)
        m_viewModel->navigate(*saved, true);
    updateActiveIndicator();
    updateHeaderFolderButton(displayedDirectoryURL());
    applyPaneHeaderVisibility();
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
    if (m_fileView)
        m_fileView->focus();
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
    if (m_fileView && m_fileView->mode() == ViewMode::column)
        m_fileView->rebuildFromCurrentDirectory();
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
    if (m_fileView)
        m_fileView->reloadItems();
}

// File view hosting ------------------------------------------------------------------------------

void PaneContainerViewController::switchViewMode(ViewMode mode)
{
    if (m_isDropZoneMode)
        return;
    if (m_fileView && m_fileView->mode() == mode)
        return;
    removeFileView();
    m_fileView = makeFileView(mode);
    m_contentContainer->layout()->addWidget(m_fileView->widget());
    // Our views list the model's items when asked; the new view shows them at once.
    m_fileView->reloadItems();
    if (m_isActivePane)
        NotificationCenter::shared().post(AppNotification::activePaneViewModeChanged, QVariant(),
                                          {{AppNotification::Key::viewMode, int(mode)}});
}

std::unique_ptr<PaneFileView> PaneContainerViewController::makeFileView(ViewMode mode)
{
    switch (mode) {
    case ViewMode::list: {
        ListViewEnvironment environment;
        environment.scheduler = &m_scheduler;
        environment.cellServices.fileOperations = &m_fileOperations;
        environment.cellServices.dropZone = &m_dropZone;
        auto *view = new ListViewController(m_contentContainer, environment);
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<ListPaneFileView>(view);
    }
    case ViewMode::icon: {
        IconViewController::Services services;
        services.scheduler = &m_scheduler;
        services.cellSources.fileOperations = &m_fileOperations;
        services.cellSources.dropZone = &m_dropZone;
        auto *view = new IconViewController(services, m_contentContainer);
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<IconPaneFileView>(view);
    }
    case ViewMode::column: {
        ColumnViewEnvironment environment;
        environment.scheduler = &m_scheduler;
        environment.cellServices.fileOperations = &m_fileOperations;
        environment.cellServices.dropZone = &m_dropZone;
        auto *view = new ColumnViewController(m_contentContainer, environment);
        view->setSuppressTableSelectionDidChangeCallbacks(
            m_tabs->suppressColumnTableSelectionDidChangeCallbacksDuringPaneTabRestore());
        view->setViewModel(m_viewModel.get());
        view->setDelegate(this, this);
        return std::make_unique<ColumnPaneFileView>(view);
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
    const DropZoneManager::Metadata metadata = m_dropZone.metadata();
    const QString folder = m_dropZone.dropZoneFolderPath();
    QPointer<PaneContainerViewController> self(this);
    QThreadPool::globalInstance()->start([self, generation, metadata, folder] {
        DropZoneManager probe(folder);
        probe.setMetadata(metadata);
        const QStringList orphans = probe.orphanedFileNames();
        MainQueue::async(nullptr, [self, generation, orphans] {
            if (!self || generation != self->m_orphanCountGeneration || !self->m_isDropZoneMode)
                return;
            self->m_dropZone.setCachedOrphanedFiles(QSet<QString>(orphans.begin(), orphans.end()));
            self->m_dropZoneOrphanCount = int(orphans.size());
        });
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
    center.addObserver(AppNotification::newPaneTabRequested, this, [this](const Notification &) {
        if (m_isActivePane && !m_tabs->newPaneTab())
            QApplication::beep();
    });
    center.addObserver(AppNotification::tagsChanged, this, [this](const Notification &) { refreshTagDisplay(); });
    center.addObserver(AppNotification::paneHeaderVisibilityChanged, this,
                       [this](const Notification &) { applyPaneHeaderVisibility(); });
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
