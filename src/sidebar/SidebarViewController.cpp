#include "sidebar/SidebarViewController.h"

#include "platform/L10n.h"
#include "browser/UrlHelpers.h"
#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarItemDelegate.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarNotification.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarServices.h"
#include "sidebar/SidebarTreeBuilder.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QVBoxLayout>

SidebarViewController::Environment SidebarViewController::systemEnvironment()
{
    return {&Settings::shared(), &WorkspaceLibrary::shared(), &FavoritesManager::shared(),
            &SystemSidebarServices::shared(), &Scheduler::system()};
}

SidebarViewController::SidebarViewController(QWidget *parent)
    : SidebarViewController(systemEnvironment(), parent)
{
}

SidebarViewController::SidebarViewController(const Environment &environment, QWidget *parent)
    : QWidget(parent)
    , m_env(environment)
    , m_builder(std::make_unique<SidebarTreeBuilder>(*environment.settings, *environment.library,
                                                     *environment.favorites,
                                                     [services = environment.services] { return services->mountedVolumes(); }))
{
    setUpOutlineView();
    reloadSidebar();
    observeNotifications();
}

SidebarViewController::~SidebarViewController()
{
    cancelPendingSingleClick();
}

void SidebarViewController::setDelegate(SidebarViewControllerDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_delegateGuard = guard;
}

SidebarViewControllerDelegate *SidebarViewController::delegate() const
{
    return m_delegateGuard ? m_delegate : nullptr;
}

const QList<SidebarItemPtr> &SidebarViewController::items() const
{
    return m_model->items();
}

void SidebarViewController::setUpOutlineView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new SidebarItemModel(this);
    m_outline = new SidebarOutlineView(this, this);
    m_outline->setAccessibleName(L10n::text(QStringLiteral("sidebar.accessibleName")));
    m_itemDelegate = new SidebarItemDelegate(m_outline);
    m_outline->setModel(m_model);
    m_outline->setItemDelegate(m_itemDelegate);
    m_outline->setHeaderHidden(true);
    m_outline->setIndentation(14);
    m_outline->setRootIsDecorated(false);
    m_outline->setUniformRowHeights(false);
    m_outline->setExpandsOnDoubleClick(false);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setFrameShape(QFrame::NoFrame);
    m_outline->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outline->setDragEnabled(false); // the outline starts its drags itself (headers too)
    m_outline->setAcceptDrops(true);
    m_outline->viewport()->setAcceptDrops(true);
    m_outline->setDragDropMode(QAbstractItemView::DragDrop);
    m_outline->setDropIndicatorShown(false); // the outline draws its own
    m_outline->setAutoFillBackground(true);
    m_outline->setBackgroundRole(QPalette::AlternateBase);
    m_outline->viewport()->setBackgroundRole(QPalette::AlternateBase);
    layout->addWidget(m_outline);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { handleSelectionChange(m_outline->isHandlingMousePress()); });
    // Section headers stay expanded.
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (SidebarItem *item = m_model->itemAt(index); item && item->type == SidebarItemType::header)
            m_outline->expand(index);
    });
    connect(m_outline, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { activateItem(m_model->itemAt(index)); });
    connect(m_outline, &QAbstractItemView::doubleClicked, this, [this] { performWorkspaceDoubleClick(); });
}

void SidebarViewController::observeNotifications()
{
    auto &center = NotificationCenter::shared();
    center.addObserver(SidebarNotification::favoritesDidChange, this, [this](const Notification &) { buildFavoritesSection(); });
    center.addObserver(SidebarNotification::networkBrowserServersDidChange, this,
                       [this](const Notification &) { reloadNetworkServers(); });
    center.addObserver(AppNotification::sidebarVisibilityChanged, this, [this](const Notification &) {
        buildFavoritesSection();
        buildLocationsSection();
        reloadPreservingState();
    });
    center.addObserver(AppNotification::workspaceLibraryDidChange, this,
                       [this](const Notification &) { reloadPreservingState(); });
    m_env.services->observeVolumes(this, [this] { reloadVolumes(); });
    m_env.services->startBrowsingServers();
}

// Reloads.

void SidebarViewController::expandTopLevel()
{
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_outline->expand(m_model->index(row, 0));
}

void SidebarViewController::reloadSidebar()
{
    QList<SidebarItemPtr> items = m_builder->buildSidebarItems();
    applySectionOrder(items);
    m_model->setShowsWorkspaceSetCount(m_env.settings->showWorkspaceSetItemCount());
    m_model->setItems(items);
    expandTopLevel();
    reloadNetworkServers();
}

void SidebarViewController::reloadPreservingState()
{
    QSet<QString> expandedSets;
    for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
        const SidebarItem *item = m_model->itemAt(index);
        if (item->type == SidebarItemType::workspaceSet && item->workspaceSetID && m_outline->isExpanded(index))
            expandedSets.insert(*item->workspaceSetID);
    }
    std::optional<QString> workspaceID;
    std::optional<QString> setID;
    std::optional<QString> parentSetID;
    if (const SidebarItem *selected = m_outline->selectedItem()) {
        workspaceID = selected->workspaceID;
        setID = selected->workspaceSetID;
        parentSetID = selected->workspaceParentSetID;
    }
    reloadSidebar();
    if (!expandedSets.isEmpty()) {
        for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
            const SidebarItem *item = m_model->itemAt(index);
            if (item->type == SidebarItemType::workspaceSet && item->workspaceSetID
                && expandedSets.contains(*item->workspaceSetID))
                m_outline->expand(index);
        }
    }
    if (workspaceID)
        selectWorkspaceRow(workspaceID, std::nullopt, parentSetID);
    else if (setID)
        selectWorkspaceRow(std::nullopt, setID, std::nullopt);
}

SidebarItem *SidebarViewController::topLevelHeader(SidebarSection section) const
{
    for (const SidebarItemPtr &item : m_model->items()) {
        if (SidebarSections::isHeader(item.get(), section))
            return item.get();
    }
    return nullptr;
}

SidebarItem *SidebarViewController::findWorkspaceItem(const QString &workspaceID,
                                                      const std::optional<QString> &parentSetID) const
{
    const SidebarItem *header = topLevelHeader(SidebarSection::workspaces);
    if (!header)
        return nullptr;
    if (parentSetID) {
        for (const SidebarItemPtr &set : header->children) {
            if (set->type != SidebarItemType::workspaceSet || set->workspaceSetID != parentSetID)
                continue;
            for (const SidebarItemPtr &child : set->children) {
                if (child->type == SidebarItemType::workspace && child->workspaceID == workspaceID)
                    return child.get();
            }
            return nullptr;
        }
    }
    for (const SidebarItemPtr &child : header->children) {
        if (child->type == SidebarItemType::workspace && child->workspaceID == workspaceID && !child->workspaceParentSetID)
            return child.get();
    }
    return nullptr;
}

void SidebarViewController::selectExactly(SidebarItem *item)
{
    const QModelIndex index = m_model->indexOf(item);
    if (index.isValid())
        m_outline->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SidebarViewController::deselectAll()
{
    m_outline->selectionModel()->clearSelection();
}

void SidebarViewController::selectWorkspaceRow(const std::optional<QString> &workspaceID,
                                               const std::optional<QString> &setID,
                                               const std::optional<QString> &parentSetID)
{
    SidebarItem *header = topLevelHeader(SidebarSection::workspaces);
    if (workspaceID) {
        if (SidebarItem *item = findWorkspaceItem(*workspaceID, parentSetID)) {
            if (parentSetID && header) {
                for (const SidebarItemPtr &set : header->children) {
                    if (set->workspaceSetID == parentSetID) {
                        m_outline->expand(m_model->indexOf(set.get()));
                        break;
                    }
                }
            }
            if (m_model->indexOf(item).isValid()) {
                selectExactly(item);
                return;
            }
        }
    }
    if (setID && header) {
        for (const SidebarItemPtr &set : header->children) {
            if (set->type == SidebarItemType::workspaceSet && set->workspaceSetID == setID) {
                selectExactly(set.get());
                return;
            }
        }
    }
    for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
        SidebarItem *item = m_model->itemAt(index);
        const bool matchesWorkspace = workspaceID && item->workspaceID == workspaceID
            && item->workspaceParentSetID == parentSetID;
        const bool matchesSet = setID && item->workspaceSetID == setID;
        if (matchesWorkspace || matchesSet) {
            selectExactly(item);
            return;
        }
    }
}

void SidebarViewController::applySectionOrder(QList<SidebarItemPtr> &items) const
{
    const QStringList order = m_env.settings->sidebarSectionOrder();
    if (order.isEmpty())
        return;
    QHash<QString, SidebarItemPtr> byKey;
    QList<SidebarItemPtr> unplaced;
    for (const SidebarItemPtr &item : items) {
        if (const std::optional<QString> key = SidebarSections::sectionKey(item->name))
            byKey.insert(*key, item);
        else
            unplaced.append(item);
    }
    QList<SidebarItemPtr> ordered;
    for (const QString &key : order) {
        if (const SidebarItemPtr header = byKey.value(key))
            ordered.append(header);
    }
    ordered += unplaced;
    if (ordered.size() == items.size())
        items = ordered;
}

void SidebarViewController::saveSectionOrder() const
{
    QStringList keys;
    for (const SidebarItemPtr &item : m_model->items()) {
        if (const std::optional<QString> key = SidebarSections::sectionKey(item->name))
            keys.append(*key);
    }
    if (!keys.isEmpty())
        m_env.settings->setSidebarSectionOrder(keys);
}

void SidebarViewController::replaceSectionChildren(SidebarItem *header, QList<SidebarItemPtr> children)
{
    m_model->setShowsWorkspaceSetCount(m_env.settings->showWorkspaceSetItemCount());
    m_model->replaceChildren(header, std::move(children));
    m_outline->expand(m_model->indexOf(header));
}

QList<QUrl> SidebarViewController::loadFavoriteURLs() const
{
    QList<QUrl> urls;
    for (const SidebarItemPtr &item : m_env.favorites->loadFavorites()) {
        if (item->hasURL())
            urls.append(item->url);
    }
    return urls;
}

void SidebarViewController::buildFavoritesSection()
{
    std::optional<QUrl> selectedURL;
    if (const SidebarItem *selected = m_outline->selectedItem())
        selectedURL = selected->url;
    const QList<SidebarItemPtr> users = m_env.favorites->loadFavorites();
    if (SidebarItem *header = topLevelHeader(SidebarSection::favorites)) {
        replaceSectionChildren(header, m_builder->systemFavoriteRows() + users);
        if (selectedURL) {
            for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
                SidebarItem *item = m_model->itemAt(index);
                if (item->url == *selectedURL) {
                    selectExactly(item);
                    break;
                }
            }
        }
    }
    m_lastFavoriteURLs.clear();
    for (const SidebarItemPtr &item : users) {
        if (item->hasURL())
            m_lastFavoriteURLs.append(item->url);
    }
}

void SidebarViewController::buildLocationsSection()
{
    SidebarItem *header = topLevelHeader(SidebarSection::locations);
    if (!header)
        return;
    QList<SidebarItemPtr> children = m_builder->systemLocationRows();
    for (const SidebarItemPtr &child : header->children) {
        if (child->isVolume())
            children.append(child);
    }
    replaceSectionChildren(header, children);
}

void SidebarViewController::reloadVolumes()
{
    SidebarItem *header = topLevelHeader(SidebarSection::locations);
    if (!header)
        return;
    QList<SidebarItemPtr> children;
    for (const SidebarItemPtr &child : header->children) {
        if (child->type == SidebarItemType::folder || child->type == SidebarItemType::device)
            children.append(child);
    }
    replaceSectionChildren(header, children + m_builder->mountedVolumeItems());
}

void SidebarViewController::reloadNetworkServers()
{
    SidebarItem *header = topLevelHeader(SidebarSection::network);
    if (!header)
        return;
    QList<SidebarItemPtr> children;
    for (const SidebarItemPtr &child : header->children) {
        if (child->type == SidebarItemType::connectToServer) {
            children.append(child);
            break;
        }
    }
    replaceSectionChildren(header, children + m_env.services->serverItems());
}

bool SidebarViewController::isItemInSection(const SidebarItem *item, SidebarSection section) const
{
    return SidebarSections::isHeader(m_model->parentOf(item), section);
}

// Following the active pane.

bool SidebarViewController::rowMatchesPath(const SidebarItem *item, const QString &normalizedPath) const
{
    if (!item || !item->hasURL())
        return false;
    switch (item->type) {
    case SidebarItemType::folder:
    case SidebarItemType::device:
    case SidebarItemType::internalVolume:
    case SidebarItemType::externalVolume:
    case SidebarItemType::networkVolume:
        return normalizedURLPath(item->url) == normalizedPath;
    default:
        return false;
    }
}

QUrl SidebarViewController::selectedURL() const
{
    const SidebarItem *item = m_outline->selectedItem();
    return item ? item->url : QUrl();
}

void SidebarViewController::selectItemMatchingURL(const QUrl &url)
{
    const auto synchronize = [this](const std::function<void()> &change) {
        m_isSynchronizingSelection = true;
        change();
        m_isSynchronizingSelection = false;
    };
    if (url.isValid()) {
        const QString path = normalizedURLPath(url);
        SidebarItem *selected = m_outline->selectedItem();
        if (selected && rowMatchesPath(selected, path))
            return;
        for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
            SidebarItem *item = m_model->itemAt(index);
            if (!rowMatchesPath(item, path))
                continue;
            if (item != selected)
                synchronize([this, item] { selectExactly(item); });
            return;
        }
    }
    if (m_outline->selectionModel()->hasSelection())
        synchronize([this] { deselectAll(); });
}

// Selection, clicks and keys.

void SidebarViewController::handleSelectionChange(bool byMouse)
{
    if (m_isSynchronizingSelection)
        return;
    SidebarItem *item = m_outline->selectedItem();
    if (!item)
        return;
    switch (item->type) {
    case SidebarItemType::networkServer:
        // Connecting is for a click, never for a row passed over with the arrow keys.
        if (byMouse && item->hasURL()) {
            connectToServer(*item);
            deselectAll();
            return;
        }
        if (item->hasURL())
            return;
        break;
    case SidebarItemType::connectToServer:
        deselectAll();
        return;
    case SidebarItemType::workspace:
    case SidebarItemType::workspaceSet:
    case SidebarItemType::header:
        return;
    default:
        break;
    }
    if (SidebarViewControllerDelegate *owner = delegate())
        owner->openSidebarItem(*item);
}

void SidebarViewController::activateItem(SidebarItem *clicked)
{
    SidebarItem *previous = m_outline->clickedPreviouslySelectedItem();
    if (!previous || !clicked || clicked != previous)
        return;
    if (!clicked->hasURL() || clicked->type == SidebarItemType::networkServer)
        return;
    if (SidebarViewControllerDelegate *owner = delegate())
        owner->openSidebarItem(*clicked);
}

void SidebarViewController::cancelPendingSingleClick()
{
    if (m_pendingSingleClick)
        m_env.scheduler->cancel(*m_pendingSingleClick);
    m_pendingSingleClick.reset();
}

void SidebarViewController::handleMouseDown(SidebarItem *item, int clickCount)
{
    if (!item)
        return;
    if (item->type == SidebarItemType::workspace && clickCount == 1)
        scheduleWorkspaceSingleClick(item);
    else
        cancelPendingSingleClick();
    if (isItemInSection(item, SidebarSection::favorites)) {
        const QList<QUrl> urls = loadFavoriteURLs();
        if (urls != m_lastFavoriteURLs)
            buildFavoritesSection();
    }
}

void SidebarViewController::scheduleWorkspaceSingleClick(SidebarItem *item)
{
    cancelPendingSingleClick();
    const std::weak_ptr<SidebarItem> weakItem = m_model->sharedItem(item);
    m_pendingSingleClick = m_env.scheduler->after(QApplication::doubleClickInterval(), this, [this, weakItem] {
        if (const SidebarItemPtr row = weakItem.lock())
            performWorkspaceSingleClick(row.get());
    });
}

void SidebarViewController::performWorkspaceSingleClick(SidebarItem *item)
{
    if (m_outline->selectedItem() != item)
        return; // the selection moved meanwhile
    applyClickBehavior(item, false);
}

void SidebarViewController::applyClickBehavior(SidebarItem *item, bool doubleClick)
{
    const WorkspaceExpansionBehavior behavior = doubleClick ? m_env.settings->workspaceDoubleClickBehavior()
                                                            : m_env.settings->workspaceSingleClickBehavior();
    SidebarViewControllerDelegate *owner = delegate();
    if (!owner)
        return;
    if (behavior == WorkspaceExpansionBehavior::replaceCurrentTab)
        owner->performWorkspaceItemAction(*item, SidebarWorkspaceAction::open);
    else if (behavior == WorkspaceExpansionBehavior::newTab)
        owner->performWorkspaceItemAction(*item, SidebarWorkspaceAction::openInNewTab);
}

void SidebarViewController::performWorkspaceDoubleClick()
{
    SidebarItem *item = m_outline->selectedItem();
    if (!item)
        return;
    cancelPendingSingleClick();
    if (item->type == SidebarItemType::workspaceSet) {
        if (SidebarViewControllerDelegate *owner = delegate())
            owner->openWorkspaceItem(*item);
    } else if (item->type == SidebarItemType::workspace) {
        applyClickBehavior(item, true);
    }
}

void SidebarViewController::openSelectedWorkspace()
{
    SidebarItem *item = m_outline->selectedItem();
    if (!item || (item->type != SidebarItemType::workspace && item->type != SidebarItemType::workspaceSet))
        return;
    cancelPendingSingleClick();
    if (SidebarViewControllerDelegate *owner = delegate())
        owner->openWorkspaceItem(*item);
}
