#include "views/IconViewController.h"

#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/DropImportPasteboard.h"
#include "browser/FileItemThumbnails.h"
#include "platform/PathKeySet.h"
#include "platform/FilePath.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"
#include "browser/InlineRenameRange.h"
#include "platform/ui/PreviewView.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewControllerDelegate.h"
#include "views/FocusSelectionLook.h"
#include "views/EnteredFolderKeys.h"
#include "views/FileViewKeyMap.h"
#include "views/FileViewIdentity.h"
#include "views/InlineQuickLookPreviewHostView.h"
#include "views/IconGridItemDelegate.h"
#include "views/IconGridView.h"
#include "views/IconItemModel.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinimumRenameDelayMs = 150;

// The inline Quick Look host, whose movie or sound waits for the user to start it.
IconViewController::PreviewOverlay makeQuickLookOverlay(QWidget *parent)
{
    auto *host = new InlineQuickLookPreviewHostView(parent);
    if (host->previewView())
        host->previewView()->setAutostarts(false);
    return {host, [host](const QUrl &url) { host->showPreview(url); }, [host] { host->clearPreview(); }};
}

} // namespace

IconViewController::IconViewController(QWidget *parent)
    : IconViewController(Services(), parent)
{
}

IconViewController::IconViewController(Services services, QWidget *parent)
    : QWidget(parent)
    , m_scheduler(services.scheduler ? *services.scheduler : Scheduler::system())
    , m_iconDisplaySize(Settings::shared().globalIconDisplaySize())
    , m_dropHandler(FileViewDropHandler::Flavor::grid,
                    services.volumeProbe ? services.volumeProbe : DragVolumes::systemProbe(),
                    services.dragSourceIsOwnView)
{
    m_springLoading = new SpringLoadingController(m_scheduler, this);
    m_springLoading->setDelegate(this, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new IconGridView(this);
    m_enteredFolderKeys = new EnteredFolderKeys(m_scheduler, m_grid, [this] { return awaitedFolder(); }, this);
    m_model = new IconItemModel(services.cellSources, this);
    m_model->setIconSize(m_iconDisplaySize);
    m_grid->setIconSize(m_iconDisplaySize);
    m_grid->setModel(m_model);
    m_grid->setKeyDelegate(this);
    m_grid->setDropDelegate(this);
    m_grid->setAcceptDrops(true);
    m_grid->viewport()->setAcceptDrops(true);
    m_grid->setMarqueeOverlayHost(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_grid);

    connect(m_grid, &IconGridView::userSelectionChanged, this, &IconViewController::handleUserSelectionChanged);
    connect(m_grid, &IconGridView::visibleRowsChanged, m_model, &IconItemModel::setVisibleRows);
    connect(m_grid, &IconGridView::rowEntered, this, &IconViewController::requestMediaPreview);
    connect(m_grid, &IconGridView::relaidOut, this, &IconViewController::updateMediaPreviewFrame);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &IconViewController::scheduleMediaPreviewScrollCheck);
    connect(m_grid, &IconGridView::editingEnded, this,
            [this](int row, const QString &text, bool committed) {
                if (committed)
                    handleRenameCommitted(row, text);
                runReloadDeferredForRename();
            });
    // A refresh that moved rows: the previewed item's place is no longer known.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &IconViewController::dismissMediaPreview);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        const std::unique_ptr<QMenu> menu = makeContextMenu(point);
        menu->exec(FileViewContextMenu::popupPoint(*m_grid->viewport(), point));
    });

    setupObservers();

    const auto makeOverlay = services.makePreviewOverlay ? services.makePreviewOverlay : makeQuickLookOverlay;
    m_overlay = makeOverlay(m_grid->viewport());
    m_overlay.widget->hide();
    m_overlay.widget->raise();
}

IconViewController::~IconViewController()
{
    // Told while this view is whole: the clear reaches a live grid.
    m_springLoading->cancel();
    m_grid->setDropDelegate(nullptr);
    dismissMediaPreview();
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
}

void IconViewController::setViewModel(BrowserViewModel *model)
{
    m_viewModel = model;
}

void IconViewController::setDelegate(FileViewControllerDelegate *delegate, QObject *lifetime)
{
    m_delegate = delegate;
    m_delegateLifetime = lifetime;
    m_hasDelegateLifetime = lifetime != nullptr;
}

FileViewControllerDelegate *IconViewController::pane() const
{
    if (m_hasDelegateLifetime && !m_delegateLifetime)
        return nullptr;
    return m_delegate;
}

void IconViewController::setupObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    center.addObserver(AppNotification::cutStateChanged, this, [this](const Notification &) {
        handleCutStateChanged();
    });
    center.addObserver(AppNotification::transferStateChanged, this, [this](const Notification &) {
        handleTransferStateChanged();
    });
    center.addObserver(AppNotification::iconDisplaySizeChanged, this,
                       [this](const Notification &notification) { handleGlobalIconDisplaySizeChanged(notification); });
}

void IconViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void IconViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    dismissMediaPreview();
}

void IconViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMediaPreviewFrame();
}

// Sizes and reloads ---------------------------------------------------------------------------

void IconViewController::applyIconDisplaySize(qreal size)
{
    const qreal clamped = std::max(kMinimumIconSize, std::min(size, kMaximumIconSize));
    if (std::abs(clamped - m_iconDisplaySize) <= 0.01)
        return;
    m_selectionPathsForNextReload = selectedStandardizedPaths();
    dismissMediaPreview();
    m_iconDisplaySize = clamped;
    m_grid->setIconSize(clamped);
    m_model->setIconSize(clamped);
    reloadItems();
}

void IconViewController::handleGlobalIconDisplaySizeChanged(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QStringLiteral("size"));
    bool isNumber = false;
    const double size = value.toDouble(&isNumber);
    const bool numeric = value.isValid() && isNumber && value.typeId() != QMetaType::QString;
    applyIconDisplaySize(numeric ? size : Settings::shared().globalIconDisplaySize());
}

void IconViewController::scheduleReload()
{
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    MainQueue::async(this, [this] {
        m_reloadScheduled = false;
        reloadItems();
    });
}

void IconViewController::setSelectionURLsForNextReload(const QList<QUrl> &urls)
{
    QSet<QByteArray> paths;
    for (const QUrl &url : urls)
        paths.insert(FileViewIdentity::pathKey(url));
    m_selectionPathsForNextReload = paths;
}

// A rename being typed is never thrown away by a listing of the same folder: the listing is
// shown once the editing ends (committed or not). Another folder, or search results, end it.
bool IconViewController::mustWaitForRename() const
{
    if (!m_grid->isEditing() || !m_viewModel)
        return false;
    return m_viewModel->isSearchMode() == m_shownSearchMode
           && FilePath::standardizedUrl(m_viewModel->currentURL()) == m_shownFolder;
}

void IconViewController::runReloadDeferredForRename()
{
    if (!m_hasDeferredReloadWhileRenaming)
        return;
    QPointer<IconViewController> self(this);
    MainQueue::async(this, [self] {
        if (self && self->m_hasDeferredReloadWhileRenaming && !self->m_grid->isEditing())
            self->reloadItems();
    });
}

// The program selects items it made or renamed itself, which only a listing that waits for a
// rename shows: the name being edited gives way (without commit, as it does to the window's
// commands) and that listing is shown first.
void IconViewController::showListingWaitingForRename()
{
    if (!m_hasDeferredReloadWhileRenaming)
        return;
    cancelInlineRename();
    reloadItems();
}

void IconViewController::refreshItems()
{
    if (m_viewModel && !m_hasDeferredReloadWhileRenaming && m_model->refreshItems(m_viewModel->items()))
        return;
    reloadItems();
}

void IconViewController::reloadItems()
{
    const auto shown = qScopeGuard([this] { m_enteredFolderKeys->rowsShown(); });
    if (mustWaitForRename()) {
        m_hasDeferredReloadWhileRenaming = true;
        return;
    }
    m_hasDeferredReloadWhileRenaming = false;
    if (showListingChangesInPlace())
        return;
    m_mustReloadFully = false;
    if (m_viewModel) {
        m_shownFolder = FilePath::standardizedUrl(m_viewModel->currentURL());
        m_shownSearchMode = m_viewModel->isSearchMode();
    }
    dismissMediaPreview();
    // A new grid starts from the selection the pane's model holds (made in the view the pane
    // showed before); every later reload keeps the grid's own.
    const bool firstShow = !std::exchange(m_hasShownItems, true) && !m_selectionPathsForNextReload;
    const QSet<QByteArray> keep =
        firstShow ? QSet<QByteArray>() : m_selectionPathsForNextReload.value_or(selectedStandardizedPaths());
    m_selectionPathsForNextReload.reset();
    m_model->setItems(m_viewModel ? m_viewModel->items() : FileItemList(),
                      m_viewModel && m_viewModel->isSearchMode());
    if (firstShow) {
        showModelSelection();
        return;
    }
    if (keep.isEmpty())
        return;
    // A key or click that selects before this runs has the last word: the rows it chose are what
    // the grid draws and the pane acts on.
    ++m_pendingReselects;
    MainQueue::async(this, [this, keep, madeBefore = m_personSelections] {
        --m_pendingReselects;
        if (m_personSelections == madeBefore)
            reselect(keep);
    });
}

// While a job empties or fills a large folder, its listing comes again several times a second:
// rebuilding every cell and selecting thousands again each time would keep the window from
// answering. Rows that left take their selection with them, unreported one run at a time; the
// pane hears of the smaller selection once per listing.
bool IconViewController::showListingChangesInPlace()
{
    if (!m_viewModel || !m_hasShownItems || m_mustReloadFully || m_pendingReselects > 0
        || m_selectionPathsForNextReload || m_viewModel->isSearchMode() != m_shownSearchMode
        || FilePath::standardizedUrl(m_viewModel->currentURL()) != m_shownFolder)
        return false;
    const int selectedBefore = m_grid->selectedRowCount();
    const bool wasMuted = std::exchange(m_muteSelectionReports, true);
    const bool updated = m_model->updateItems(m_viewModel->items());
    m_muteSelectionReports = wasMuted;
    if (!updated)
        return false;
    dismissMediaPreview();
    if (m_grid->selectedRowCount() == selectedBefore)
        return true;
    // A click on the one selected item may have asked for a rename of an item that left.
    cancelPendingRename();
    FileViewControllerDelegate *delegate = pane();
    const std::shared_ptr<void> programmatic = delegate ? delegate->programmaticSelection() : nullptr;
    reportSelection(selectedFileItems());
    return true;
}

void IconViewController::showModelSelection()
{
    if (!m_viewModel || m_viewModel->selectedItems().isEmpty())
        return;
    const FileItemList &items = m_model->items();
    const FileViewIdentity::SelectionMatch match =
        FileViewIdentity::matchSelection(m_viewModel->selectedItems().items(), items);
    QSet<int> rows;
    rows.reserve(match.positions.size());
    for (const qsizetype position : match.positions)
        rows.insert(int(position));
    // The model holds this selection already, and the window shows it: the grid selects it
    // without a report, so the pane neither becomes active nor publishes it again.
    m_grid->selectRows(rows);
    if (!match.missing.isEmpty()) {
        // Items the grid does not show (in the list's open folders) leave the model's
        // selection, as the program's change, so that the commands act only on what is shown
        // selected.
        FileViewControllerDelegate *delegate = pane();
        const std::shared_ptr<void> programmatic = delegate ? delegate->programmaticSelection() : nullptr;
        FileItemList found;
        for (const qsizetype position : match.positions)
            found.append(items[position]);
        reportSelection(found);
    }
    if (rows.isEmpty())
        return;
    // The grid is laid out at its width once the pane has shown it, a turn later.
    const int first = int(match.positions.constFirst());
    QPointer<IconViewController> self(this);
    MainQueue::async(this, [self, first] {
        if (self && first < self->m_model->rowCount())
            self->m_grid->scrollTo(self->m_model->index(first), QAbstractItemView::EnsureVisible);
    });
}

void IconViewController::reselect(const QSet<QByteArray> &paths)
{
    if (!m_viewModel)
        return;
    QSet<int> rows;
    FileItemList kept; // in grid order
    // Standard sets made at their full size: a paste selects thousands.
    ByteArraySet keptPaths;
    keptPaths.reserve(std::size_t(paths.size()));
    const FileItemList &items = m_model->items();
    for (int row = 0; row < items.size(); ++row) {
        QByteArray key = FileViewIdentity::pathKey(*items[row]);
        if (paths.contains(key)) {
            rows.insert(row);
            kept.append(items[row]);
            keptPaths.insert(std::move(key));
        }
    }
    // Not reported to the pane as a user's change. Files that are gone since leave the model's
    // selection too, so that the grid and the model always select the same items; when every
    // one is gone, the grid keeps what it draws (what the program selected meanwhile, else
    // nothing), and that is what the model hears.
    if (!rows.isEmpty()) {
        m_grid->selectRows(rows);
    } else {
        kept = selectedFileItems();
        for (const FileItemPtr &item : std::as_const(kept))
            keptPaths.insert(FileViewIdentity::pathKey(*item));
    }
    ByteArraySet modelPaths;
    modelPaths.reserve(std::size_t(m_viewModel->selectedItems().size()));
    for (const FileItemPtr &item : m_viewModel->selectedItems().items())
        modelPaths.insert(FileViewIdentity::pathKey(*item));
    if (modelPaths != keptPaths && (modelPaths.empty() || keptPaths.size() < modelPaths.size())) {
        // Through the pane, as the program's change: the window's status bar and menus follow
        // the smaller selection, or the one the grid kept where a navigation emptied the model's
        // (leaving search results goes back to the folder), and the pane does not become active.
        FileViewControllerDelegate *delegate = pane();
        const std::shared_ptr<void> programmatic = delegate ? delegate->programmaticSelection() : nullptr;
        reportSelection(kept);
    }
}

// Rows whose cut or transfer state changed look different with the same items: every cell is
// drawn again from a full reload.
void IconViewController::handleCutStateChanged()
{
    m_mustReloadFully = true;
    scheduleReload();
}

void IconViewController::handleTransferStateChanged()
{
    const QSet<QByteArray> paths = FileOperationProgressTracker::shared().presentationDestinationPaths();
    if (paths != m_lastPresentationPaths) {
        m_lastPresentationPaths = paths;
        m_mustReloadFully = true;
        scheduleReload();
        return;
    }
    const auto [first, last] = m_grid->visibleRows();
    m_model->refreshRows(first, last);
}

// Selection --------------------------------------------------------------------------------------

FileItemList IconViewController::itemsAtRows(const QSet<int> &rows) const
{
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    FileItemList items;
    items.reserve(qsizetype(sorted.size()));
    for (const int row : sorted) {
        if (FileItemPtr item = m_model->itemAt(row))
            items.append(item);
    }
    return items;
}

FileItemList IconViewController::selectedFileItems() const
{
    return itemsAtRows(m_grid->selectedRows());
}

QSet<QByteArray> IconViewController::selectedStandardizedPaths() const
{
    const FileItemList selected = selectedFileItems();
    QSet<QByteArray> paths;
    paths.reserve(selected.size());
    for (const FileItemPtr &item : selected)
        paths.insert(FileViewIdentity::pathKey(*item));
    return paths;
}

std::optional<int> IconViewController::firstSelectedRow() const
{
    const QSet<int> rows = m_grid->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return *std::min_element(rows.begin(), rows.end());
}

void IconViewController::reportSelection(const FileItemList &items)
{
    if (FileViewControllerDelegate *delegate = pane())
        delegate->fileViewSelectionDidChange(items);
}

void IconViewController::handleUserSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_muteSelectionReports)
        return;
    ++m_personSelections;
    cancelPendingRename();
    if (m_previewTarget) {
        const int previewed = m_previewTarget->row;
        const bool previewedNewlySelected = selected.contains(m_model->index(previewed));
        const bool previewedDeselected = deselected.contains(m_model->index(previewed));
        if ((!selected.isEmpty() && !previewedNewlySelected) || previewedDeselected)
            scheduleMediaPreviewDismissal();
    }
    if (!selected.isEmpty()) {
        if (FileViewControllerDelegate *delegate = pane())
            delegate->fileViewDidBecomeActive();
    }
    reportSelection(selectedFileItems());
}

void IconViewController::selectItems(const QList<QUrl> &urls, bool focus, bool animated)
{
    showListingWaitingForRename();
    if (!m_viewModel)
        return;
    // One sorted array rather than a node per key: a paste's result selects thousands.
    QList<QByteArray> keys;
    keys.reserve(urls.size());
    for (const QUrl &url : urls)
        keys.append(FileViewIdentity::pathKey(url));
    const PathKeySet wanted(std::move(keys));
    QSet<int> rows;
    const FileItemList &items = m_model->items();
    rows.reserve(std::min(wanted.size(), items.size()));
    for (int row = 0; row < items.size(); ++row) {
        if (wanted.contains(items[row]->pathKey()))
            rows.insert(row);
    }
    if (rows.isEmpty())
        return;
    m_grid->selectRows(rows);
    scrollItemToMiddle(*std::min_element(rows.begin(), rows.end()), animated);
    reportSelection(selectedFileItems());
    if (focus && mayTakeKeys())
        m_grid->setFocus(Qt::OtherFocusReason);
}

void IconViewController::selectItem(const QUrl &url, bool animated, bool focus)
{
    showListingWaitingForRename();
    if (!m_viewModel)
        return;
    const FileItemList &items = m_model->items();
    for (int row = 0; row < items.size(); ++row) {
        if (items[row]->path() != FileViewIdentity::plainKey(url))
            continue;
        m_grid->selectRows({row});
        scrollItemToMiddle(row, animated);
        reportSelection({items[row]});
        if (focus && mayTakeKeys())
            m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void IconViewController::selectAllItems()
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // The program's selection: reported once, here, and it asks nothing of the pane's activity.
    QSet<int> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.insert(row);
    m_grid->selectRows(rows);
    reportSelection(m_model->items());
}

void IconViewController::scrollItemToMiddle(int row, bool animated)
{
    const QRectF frame = m_grid->contentFrame(row);
    if (frame.isNull())
        return;
    QScrollBar *bar = m_grid->verticalScrollBar();
    const qreal visibleHeight = m_grid->viewport()->height();
    const qreal contentHeight = m_grid->gridLayout().contentSize().height();
    const qreal target = std::min(std::max(frame.center().y() - visibleHeight * 0.5, 0.0),
                                  std::max(contentHeight - visibleHeight, 0.0));
    if (!animated || std::abs(target - bar->value()) <= 1.0) {
        m_grid->scrollRowToCenter(row);
        return;
    }
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(kScrollAnimationMs);
    animation->setStartValue(bar->value());
    animation->setEndValue(int(std::round(target)));
    connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &value) {
        bar->setValue(value.toInt());
    });
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRect IconViewController::windowRectOfRow(int row) const
{
    const QRectF frame = m_grid->contentFrame(row);
    if (frame.isNull())
        return QRect();
    return FileViewContextMenu::toWindow(*m_grid->viewport(), frame.translated(-m_grid->contentOffset()).toAlignedRect());
}

std::optional<QRect> IconViewController::selectionAnchorRect(const QList<QUrl> &urls) const
{
    if (!urls.isEmpty() && m_viewModel) {
        QSet<QByteArray> wanted;
        for (const QUrl &url : urls)
            wanted.insert(FileViewIdentity::pathKey(url));
        const FileItemList &items = m_model->items();
        for (int row = 0; row < items.size(); ++row) {
            if (wanted.contains(FileViewIdentity::pathKey(*items[row]))) {
                const QRect rect = windowRectOfRow(row);
                if (!rect.isNull())
                    return rect;
            }
        }
    }
    if (const auto row = firstSelectedRow()) {
        const QRect rect = windowRectOfRow(*row);
        if (!rect.isNull())
            return rect;
    }
    return std::nullopt;
}

// Clicks, keys, pinch ------------------------------------------------------------------------------

void IconViewController::gridMouseDown(const QPointF &point)
{
    if (m_pendingPreview) {
        m_scheduler.cancel(m_pendingPreview);
        m_pendingPreview = 0;
    }
    if (m_previewTarget && !mediaPreviewContainsPoint(point))
        scheduleMediaPreviewDismissal();
}

void IconViewController::gridClickedEmptySpace()
{
    ++m_personSelections;
    cancelPendingRename();
    // The click's keys first: the pane hears of the person's click in the view that holds them.
    m_grid->setFocus(Qt::MouseFocusReason);
    if (FileViewControllerDelegate *delegate = pane()) {
        delegate->fileViewDidBecomeActive();
        delegate->fileViewSelectionDidChange({});
    }
}

void IconViewController::gridMarqueeSelectionChanged(const QSet<int> &rows)
{
    ++m_personSelections;
    reportSelection(itemsAtRows(rows));
}

void IconViewController::gridDoubleClicked(int row)
{
    cancelPendingRename();
    if (!m_viewModel)
        return;
    // A row beyond the current listing (a new list not yet shown) opens nothing.
    const FileItemPtr item = m_model->itemAt(row);
    FileViewControllerDelegate *delegate = pane();
    if (!item || !delegate)
        return;
    if (item->isDirectory() && !item->isPackage())
        delegate->navigateIntoItem(item);
    else
        delegate->openItem(item);
}

void IconViewController::gridClickOnSelectedItem()
{
    FileViewControllerDelegate *delegate = pane();
    if (delegate) {
        delegate->fileViewDidBecomeActive();
        if (!delegate->isActivePane()) {
            cancelPendingRename();
            return;
        }
    }
    scheduleClickRename();
}

bool IconViewController::gridMagnify(qreal magnification, const QPointF &point)
{
    if (m_overlay.widget->isVisible() && mediaPreviewContainsPoint(point))
        return false;
    const qreal size = std::max(kMinimumIconSize,
                                std::min(m_iconDisplaySize * std::exp(1.2 * magnification), kMaximumIconSize));
    if (std::abs(size - m_iconDisplaySize) > 0.1)
        Settings::shared().setGlobalIconDisplaySize(size);
    return true;
}

bool IconViewController::gridKeyDown(QKeyEvent *event)
{
    if (m_enteredFolderKeys->holds(*event))
        return true;
    switch (FileViewKeyMap::command(*event)) {
    case FileViewKeyMap::Command::quickLook:
        if (FileViewControllerDelegate *delegate = pane())
            delegate->toggleQuickLook();
        return true;
    case FileViewKeyMap::Command::enter:
        return handleEnterKey();
    case FileViewKeyMap::Command::openSelectedFolder: {
        const auto row = firstSelectedRow();
        const FileItemPtr item = row && m_viewModel ? m_model->itemAt(*row) : nullptr;
        if (!item || !item->isDirectory())
            return false;
        // The pane enters only navigable folders: a package is consumed and goes nowhere.
        if (FileViewControllerDelegate *delegate = pane())
            delegate->navigateIntoItem(item);
        return true;
    }
    case FileViewKeyMap::Command::moveToTrash:
        if (FileViewControllerDelegate *delegate = pane(); delegate && delegate->isShowingTrash())
            return false;
        moveSelectedItemsToTrash();
        return true;
    default:
        return false;
    }
}

bool IconViewController::handleEnterKey()
{
    const auto row = firstSelectedRow();
    const FileItemPtr item = row && m_viewModel ? m_model->itemAt(*row) : nullptr;
    if (!item)
        return false;
    switch (Settings::shared().enterKeyBehavior()) {
    case EnterKeyBehavior::rename:
        beginInlineRename();
        break;
    case EnterKeyBehavior::open:
        if (FileViewControllerDelegate *delegate = pane()) {
            if (item->isNavigableFolder())
                delegate->navigateIntoItem(item);
            else
                delegate->openItem(item);
        }
        break;
    case EnterKeyBehavior::nextRow: {
        const int target = std::min(*row + 1, std::max(m_model->rowCount() - 1, 0));
        m_grid->selectRows({target});
        m_grid->scrollRowToCenter(target);
        // The pane learns of it, so the grid and the model select the same item.
        reportSelection(selectedFileItems());
        break;
    }
    case EnterKeyBehavior::none:
        break;
    }
    return true;
}

void IconViewController::moveSelectedItemsToTrash()
{
    const FileItemList items = m_viewModel ? selectedFileItems() : FileItemList();
    if (items.isEmpty())
        return;
    QList<QUrl> urls;
    for (const FileItemPtr &item : items)
        urls.append(item->url());
    const QPointer<IconViewController> self(this);
    FileOperationManager::shared().moveItemsToTrash(urls, [self](bool success) {
        if (!success || !self || !self->m_viewModel)
            return;
        // Through the pane's own report, so the model's selection empties with its notice.
        self->m_grid->selectRows({});
        if (FileViewControllerDelegate *delegate = self->pane())
            delegate->fileViewSelectionDidChange({});
        else
            self->m_viewModel->setSelectedItems({});
        self->m_viewModel->reloadContents();
    });
}

// Context menu -----------------------------------------------------------------------------------

std::unique_ptr<QMenu> IconViewController::makeContextMenu(const QPoint &viewportPoint)
{
    auto menu = std::make_unique<QMenu>(this);
    QWidget *viewport = m_grid->viewport();
    const int hit = m_viewModel && FileViewContextMenu::namesPlace(*viewport, viewportPoint)
                        ? m_grid->rowAt(m_grid->toContent(viewportPoint))
                        : -1;
    QRect anchor;
    if (hit >= 0 && hit < m_model->rowCount()) {
        // An unselected item becomes the only selected one, visibly; the pane learns of it
        // through the menu request, which makes the items its model's selection.
        if (!m_grid->selectionModel()->isSelected(m_model->index(hit)))
            m_grid->selectRows({hit});
        anchor = windowRectOfRow(hit);
    } else if (const auto row = firstSelectedRow()) {
        anchor = windowRectOfRow(*row);
    }
    const FileItemList items = m_viewModel ? selectedFileItems() : FileItemList();
    if (anchor.isNull())
        anchor = FileViewContextMenu::pointerAnchor(*viewport);
    if (FileViewControllerDelegate *delegate = pane())
        FileViewContextMenu::fill(*menu, delegate->makeItemContextMenu(items, anchor));
    return menu;
}

// Inline rename -------------------------------------------------------------------------------------

bool IconViewController::isEditing() const
{
    return m_grid->isEditing();
}

void IconViewController::cancelPendingRename()
{
    if (m_pendingRename) {
        m_scheduler.cancel(m_pendingRename);
        m_pendingRename = 0;
    }
}

void IconViewController::scheduleClickRename()
{
    cancelPendingRename();
    const int delay = std::max(QApplication::styleHints()->mouseDoubleClickInterval(), kMinimumRenameDelayMs);
    m_pendingRename = m_scheduler.after(delay, this, [this] {
        m_pendingRename = 0;
        beginInlineRename();
    });
}

bool IconViewController::mayTakeKeys() const
{
    const FileViewControllerDelegate *delegate = pane();
    return !delegate || delegate->isActivePane();
}

void IconViewController::beginInlineRename()
{
    // Only the pane the person works in edits a name: the editor takes the keys.
    if (m_grid->isEditing() || !mayTakeKeys())
        return;
    const auto row = firstSelectedRow();
    const FileItemPtr item = row ? m_model->itemAt(*row) : nullptr;
    // Only an item on screen is edited (its cell exists).
    const auto [first, last] = m_grid->visibleRows();
    if (!item || *row < first || *row > last)
        return;
    const InlineRenameRange range = InlineRenameRange::forName(item->name(), item->isDirectory());
    m_renameOriginalName = item->name();
    m_renamePath = item->path();
    m_grid->beginEditing(*row, range.start, range.length);
}

void IconViewController::cancelInlineRename()
{
    cancelPendingRename();
    if (m_grid->isEditing())
        m_grid->endEditing(false);
    // A line edit of this view that still has the focus hands it to the grid; focus elsewhere
    // (another pane's view, a search field) stays where it is.
    QWidget *focused = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focused) && isAncestorOf(focused))
        m_grid->setFocus(Qt::OtherFocusReason);
}

void IconViewController::selectItemAndBeginRename(const QUrl &url)
{
    showListingWaitingForRename();
    if (!m_viewModel)
        return;
    // In a pane the person has left meanwhile the item is only selected: the rename would take
    // the keys, and the name the person types next, from the pane they chose.
    if (!mayTakeKeys()) {
        selectItem(url, false, false);
        return;
    }
    const QByteArray wanted = FileViewIdentity::plainKey(url);
    const FileItemList &items = m_model->items();
    for (int row = 0; row < items.size(); ++row) {
        if (items[row]->path() != wanted)
            continue;
        m_grid->selectRows({row});
        m_grid->scrollRowToCenter(row);
        m_scheduler.after(kRenameAfterCreationDelayMs, this, [this, wanted] { beginRenameOfNewItem(wanted); });
        return;
    }
}

void IconViewController::beginRenameOfNewItem(const QByteArray &path)
{
    const std::optional<int> row = firstSelectedRow();
    const FileItemPtr item = row ? m_model->itemAt(*row) : nullptr;
    if (!item || item->path() != path || !mayTakeKeys())
        return;
    QPointer<IconViewController> self(this);
    FileViewControllerDelegate *delegate = pane();
    if (delegate && !delegate->mayMoveKeysIntoViewNow(this, [self, path] {
            if (self && self->keysStillBelongHere())
                self->beginRenameOfNewItem(path);
        }))
        return;
    beginInlineRename();
}

bool IconViewController::keysStillBelongHere() const
{
    return mayTakeKeys() && FocusSelectionLook::windowKeysInOrNowhere(*this);
}

void IconViewController::handleRenameCommitted(int row, const QString &text)
{
    const QString name = text.trimmed();
    // The row the editor ended on: the same entry as when the editing began, wherever a refresh
    // of the folder has moved it meanwhile.
    const FileItemPtr item = m_model->itemAt(row);
    if (!item || item->path() != m_renamePath || name.isEmpty() || name == m_renameOriginalName)
        return;
    if (FileViewControllerDelegate *delegate = pane())
        delegate->commitInlineRename(item, name);
}

// Hover preview ----------------------------------------------------------------------------------

bool IconViewController::isMediaPreviewShowing() const
{
    return m_overlay.widget && m_overlay.widget->isVisibleTo(m_grid->viewport()) && m_previewTarget;
}

std::optional<int> IconViewController::previewedRow() const
{
    if (!m_previewTarget)
        return std::nullopt;
    return m_previewTarget->row;
}

bool IconViewController::previewTargetIsCurrent(const PreviewTarget &target) const
{
    if (!m_previewTarget || !(*m_previewTarget == target))
        return false;
    const FileItemPtr shown = m_model->itemAt(target.row);
    return shown && shown->url() == target.file->url();
}

void IconViewController::requestMediaPreview(int row)
{
    const FileItemPtr item = m_model->itemAt(row);
    if (!item || !FileItemThumbnails::isMovieOrAudio(*item))
        return;
    const PreviewTarget target{row, item};
    if (m_previewTarget && *m_previewTarget == target)
        return;
    if (m_pendingPreview) {
        m_scheduler.cancel(m_pendingPreview);
        m_pendingPreview = 0;
    }
    m_overlay.widget->hide();
    m_previewTarget = target;
    const QPointer<IconViewController> self(this);
    m_pendingPreview = m_scheduler.after(kHoverPreviewDelayMs, this, [this, target] {
        m_pendingPreview = 0;
        showPreviewStage(target, false);
    });
}

void IconViewController::showPreviewStage(const PreviewTarget &target, bool second)
{
    if (!previewTargetIsCurrent(target))
        return;
    if (!second) {
        m_overlay.clearPreview();
        MainQueue::async(this, [this, target] { showPreviewStage(target, true); });
        return;
    }
    updateMediaPreviewFrame();
    m_overlay.showPreview(target.file->url());
    m_overlay.widget->show();
    m_overlay.widget->raise();
}

void IconViewController::dismissMediaPreview()
{
    if (m_pendingPreview) {
        m_scheduler.cancel(m_pendingPreview);
        m_pendingPreview = 0;
    }
    if (m_overlay.widget)
        m_overlay.widget->hide();
    m_previewTarget.reset();
}

void IconViewController::scheduleMediaPreviewDismissal()
{
    if (!m_previewTarget)
        return;
    const PreviewTarget captured = *m_previewTarget;
    MainQueue::async(this, [this, captured] {
        if (!m_previewTarget || *m_previewTarget == captured)
            dismissMediaPreview();
    });
}

void IconViewController::scheduleMediaPreviewScrollCheck()
{
    MainQueue::async(this, [this] {
        if (!m_previewTarget)
            return;
        const auto [first, last] = m_grid->visibleRows();
        if (m_previewTarget->row >= first && m_previewTarget->row <= last)
            updateMediaPreviewFrame();
        else
            dismissMediaPreview();
    });
}

void IconViewController::updateMediaPreviewFrame()
{
    if (!m_previewTarget)
        return;
    const QRectF cell = m_grid->contentFrame(m_previewTarget->row);
    if (cell.isNull())
        return;
    const QRectF icon = IconGridItemDelegate::iconRect(cell, m_iconDisplaySize);
    m_overlay.widget->setGeometry(icon.translated(-m_grid->contentOffset()).toAlignedRect());
}

bool IconViewController::mediaPreviewContainsPoint(const QPointF &contentPoint) const
{
    if (!m_overlay.widget || m_overlay.widget->isHidden())
        return false;
    return QRectF(m_overlay.widget->geometry()).contains(contentPoint - m_grid->contentOffset());
}

// Drag and drop

std::unique_ptr<QMimeData> IconViewController::makeDragData() const
{
    return FileViewDropHandler::dragData(selectedFileItems());
}

void IconViewController::gridStartDrag()
{
    std::unique_ptr<QMimeData> data = makeDragData();
    if (!data)
        return;
    cancelPendingRename();
    dismissMediaPreview();
    const FileItemList selected = selectedFileItems();
    auto *drag = new QDrag(m_grid);
    drag->setMimeData(data.release());
    if (!selected.isEmpty())
        drag->setPixmap(selected.constFirst()->largeIcon().pixmap(64, 64));
    // Spring loading may navigate the pane while the drag runs; this view may be gone after it.
    QPointer<IconViewController> self(this);
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
    if (!self)
        return;
    resetDropTarget();
}

std::optional<int> IconViewController::dropTargetRow(const QPointF &contentPoint) const
{
    const auto [first, last] = m_grid->visibleRows();
    std::optional<int> best;
    qreal bestDistance = std::numeric_limits<qreal>::max();
    for (int row = first; row <= last; ++row) {
        const QRectF frame = m_grid->contentFrame(row);
        if (frame.isNull())
            continue;
        if (frame.contains(contentPoint))
            return row;
        const QPointF offset = contentPoint - frame.center();
        const qreal distance = std::hypot(offset.x(), offset.y());
        if (distance < kDropTargetReach && distance < bestDistance) {
            best = row;
            bestDistance = distance;
        }
    }
    return best;
}

void IconViewController::setDropTargetHighlight(std::optional<int> row)
{
    if (m_highlightedDropTargetRow && m_highlightedDropTargetRow != row)
        m_grid->setDropTargetState(*m_highlightedDropTargetRow, DropTargetState::none);
    if (row)
        m_grid->setDropTargetState(*row, DropTargetState::highlighted);
    m_highlightedDropTargetRow = row;
}

void IconViewController::resetDropTarget()
{
    m_springLoading->cancel();
    setDropTargetHighlight(std::nullopt);
    m_currentDropTargetFolder.reset();
}

QUrl IconViewController::dropDestination() const
{
    if (const FileItemPtr &folder = m_currentDropTargetFolder) {
        if (folder->isAlias())
            if (const std::optional<QUrl> resolved = folder->resolvedURL())
                return *resolved;
        return folder->url();
    }
    return m_viewModel ? m_viewModel->currentURL() : QUrl();
}

Qt::DropAction IconViewController::collectionViewDraggingUpdated(QDragMoveEvent *event)
{
    if (event->type() == QEvent::DragEnter)
        m_dropHandler.beginDrag();
    const QMimeData &data = *event->mimeData();
    if (!m_viewModel || !FileViewDropHandler::isAcceptable(data)) {
        m_currentDropTargetFolder.reset();
        setDropTargetHighlight(std::nullopt);
        return Qt::IgnoreAction;
    }
    const QList<QUrl> dragged = DropImportResolver::fileURLs(data);
    const std::optional<int> row = dropTargetRow(m_grid->toContent(event->position()));
    const FileItemList &items = m_model->items();
    FileItemPtr target;
    if (row && *row < items.size()) {
        const FileItemPtr &item = items[*row];
        // A folder that is itself dragged is no target: its drop goes to the pane's folder.
        if (item->isNavigableFolder() && !dragged.contains(item->url()))
            target = item;
    }
    m_currentDropTargetFolder = target;
    setDropTargetHighlight(target ? row : std::nullopt);
    m_springLoading->updateHoverFolder(target, dragged);
    const Qt::DropAction action = DropDecision::dropAction(m_dropHandler.decide(*event, dropDestination(), m_viewModel));
    if (action == Qt::IgnoreAction && event->type() == QEvent::DragEnter)
        event->accept(); // another place of the grid may take the drop
    return action;
}

void IconViewController::collectionViewDraggingExited()
{
    resetDropTarget();
}

bool IconViewController::collectionViewPerformDragOperation(QDropEvent *event)
{
    // The target remembered during the drag is used once, and its mark goes at once.
    const QUrl destination = dropDestination();
    resetDropTarget();
    if (!m_viewModel)
        return false;
    const DropDecision::Operation operation = m_dropHandler.decide(*event, destination, m_viewModel);
    if (operation == DropDecision::Operation::none || !m_dropHandler.perform(*event, destination, m_viewModel, this))
        return false;
    // This view carries out the move itself, and removes the items only once they are safe at
    // their new place: the drag's source must remove nothing.
    event->setDropAction(operation == DropDecision::Operation::move ? Qt::CopyAction
                                                                     : DropDecision::dropAction(operation));
    event->accept();
    return true;
}

void IconViewController::springLoadingBlink(bool on)
{
    if (m_highlightedDropTargetRow)
        m_grid->setDropTargetState(*m_highlightedDropTargetRow, on ? DropTargetState::blinkOn : DropTargetState::blinkOff);
}

void IconViewController::springLoadingClear()
{
    // The item stays marked as the target; the drag's exit and end remove the mark.
    if (m_highlightedDropTargetRow)
        m_grid->setDropTargetState(*m_highlightedDropTargetRow, DropTargetState::highlighted);
}

void IconViewController::springLoadingActivate(const FileItemPtr &folder)
{
    setDropTargetHighlight(std::nullopt);
    m_currentDropTargetFolder.reset();
    if (FileViewControllerDelegate *delegate = pane())
        delegate->navigateIntoItem(folder);
}

void IconViewController::selectItemsAfterOperation(const QList<QUrl> &urls)
{
    if (FileViewControllerDelegate *delegate = pane())
        delegate->selectItemsAfterOperation(urls);
}

std::optional<QUrl> IconViewController::awaitedFolder() const
{
    // Until the view shows the rows of the pane's folder, not only while the folder is read: the
    // model publishes the rows as it stops loading, and the view shows them a turn later.
    if (!m_viewModel || !m_hasShownItems || m_viewModel->isSearchMode())
        return std::nullopt;
    const QUrl folder = FilePath::standardizedUrl(m_viewModel->currentURL());
    return folder != m_shownFolder ? std::optional(folder) : std::nullopt;
}
