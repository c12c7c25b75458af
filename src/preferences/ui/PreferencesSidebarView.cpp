#include "preferences/ui/PreferencesSidebarView.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "preferences/PreferencesStore.h"
#include "preferences/ui/PreferencesText.h"
#include "preferences/ui/SystemSidebarItemsTable.h"
#include "preferences/ui/UserFavoritesTable.h"
#include "preferences/ui/WorkspaceTreeList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void postSidebarVisibilityChanged()
{
    NotificationCenter::shared().post(AppNotification::sidebarVisibilityChanged);
}

} // namespace

PreferencesSidebarView::PreferencesSidebarView(PreferencesStore &store, WorkspaceEditorOpener openWorkspaceEditor,
                                               QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_openWorkspaceEditor(std::move(openWorkspaceEditor))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(makeSystemColumn(), 1);
    layout->addWidget(makeUserFavoritesColumn(), 1);
    layout->addWidget(makeWorkspaceColumn(), 1);

    connect(&m_store, &PreferencesStore::favoriteSystemIDsChanged, this, &PreferencesSidebarView::refreshSystemTables);
    connect(&m_store, &PreferencesStore::locationSystemIDsChanged, this, &PreferencesSidebarView::refreshSystemTables);
    connect(&m_store, &PreferencesStore::userFavoritesChanged, this, &PreferencesSidebarView::refreshUserFavorites);
    connect(&m_store, &PreferencesStore::selectedUserFavoriteIndexChanged, this,
            &PreferencesSidebarView::refreshUserFavorites);
    connect(&m_store, &PreferencesStore::showWorkspaceSidebarSectionChanged, this,
            &PreferencesSidebarView::refreshWorkspaceSwitch);
    connect(&m_store, &PreferencesStore::workspacesChanged, this, &PreferencesSidebarView::refreshWorkspaceTree);
    connect(&m_store, &PreferencesStore::workspaceSetsChanged, this, &PreferencesSidebarView::refreshWorkspaceTree);
    connect(&m_store, &PreferencesStore::selectedWorkspaceTreeItemIDChanged, this,
            &PreferencesSidebarView::refreshWorkspaceTree);
    refreshSystemTables();
    refreshWorkspaceTree();
    refreshUserFavorites();
    refreshWorkspaceSwitch();
}

QWidget *PreferencesSidebarView::makeSystemSection(const QString &titleKey, SystemSidebarItemsTable *table,
                                                   QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(PreferencesText::sectionTitle(L10n::text(titleKey), section));
    table->setMinimumHeight(0);
    layout->addWidget(table, 1);
    return section;
}

QWidget *PreferencesSidebarView::makeSystemColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_favorites = new SystemSidebarItemsTable(column);
    m_locations = new SystemSidebarItemsTable(column);
    // Equal stretch gives the two sections the column's height in equal halves.
    layout->addWidget(makeSystemSection(QStringLiteral("prefs.sidebar.favoritesSystem"), m_favorites, column), 1);
    layout->addWidget(makeSystemSection(QStringLiteral("prefs.sidebar.locations"), m_locations, column), 1);
    return column;
}

QWidget *PreferencesSidebarView::makeUserFavoritesColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(PreferencesText::sectionTitle(L10n::text(QStringLiteral("prefs.sidebar.favoritesUser")), column));
    m_userFavorites = new UserFavoritesTable(column);
    m_userFavorites->setMinimumHeight(0);
    layout->addWidget(m_userFavorites, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_addFavorite = new QPushButton(QStringLiteral("+"), column);
    m_removeFavorite = new QPushButton(QStringLiteral("\u2212"), column);
    buttons->addWidget(m_addFavorite);
    buttons->addWidget(m_removeFavorite);
    layout->addLayout(buttons);
    connect(m_addFavorite, &QPushButton::clicked, &m_store, &PreferencesStore::addUserFavorite);
    connect(m_removeFavorite, &QPushButton::clicked, &m_store, &PreferencesStore::removeSelectedUserFavorite);
    return column;
}

QWidget *PreferencesSidebarView::makeWorkspaceColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->addWidget(PreferencesText::sectionTitle(L10n::text(QStringLiteral("menu.workspace")), column));
    header->addStretch(1);
    m_workspaceSwitch = new QCheckBox(column);
    m_workspaceSwitch->setAccessibleName(L10n::text(QStringLiteral("menu.workspace")));
    header->addWidget(m_workspaceSwitch);
    layout->addLayout(header);

    // The slot takes the column's free height even while it is empty, so the header stays at
    // the top and Edit… at the bottom.
    auto *treeHost = new QWidget(column);
    treeHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_treeSlot = new QVBoxLayout(treeHost);
    m_treeSlot->setContentsMargins(0, 0, 0, 0);
    m_workspaceTree = new WorkspaceTreeList(treeHost);
    m_workspaceTree->setAccessibleName(L10n::text(QStringLiteral("menu.workspace"))); // the title above it
    m_workspaceTree->setMinimumHeight(0);
    m_treeSlot->addWidget(m_workspaceTree);
    layout->addWidget(treeHost, 1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_edit = new QPushButton(L10n::text(QStringLiteral("common.editEllipsis")), column);
    footer->addWidget(m_edit);
    layout->addLayout(footer);

    // One switch stands for both workspace sections of the sidebar. The write waits one turn,
    // until the click that delivered it has finished.
    connect(m_workspaceSwitch, &QCheckBox::clicked, this, [this](bool on) {
        QPointer<PreferencesStore> store = &m_store;
        MainQueue::async(store, [store, on] {
            Settings &settings = Settings::shared();
            store->setShowWorkspaceSidebarSection(on);
            settings.setShowWorkspaceSidebarSection(on); // posts sidebarVisibilityChanged
            store->setShowWorkspaceSetSidebarSection(on);
            settings.setShowWorkspaceSetSidebarSection(on); // and again
        });
    });
    connect(m_edit, &QPushButton::clicked, this, &PreferencesSidebarView::editSelectedWorkspaceItem);
    return column;
}

void PreferencesSidebarView::editSelectedWorkspaceItem()
{
    if (m_openWorkspaceEditor)
        m_openWorkspaceEditor(WorkspaceTreeSelection::editorMode(m_store.workspaceTreeSelection()));
}

void PreferencesSidebarView::refreshSystemTables()
{
    // Visibility is read from the defaults each time a box is drawn; the page keeps no copy.
    auto visible = [](SystemSidebarItemID id) { return Settings::shared().isSidebarItemVisible(id); };
    auto toggle = [](SystemSidebarItemID id, bool shown) {
        Settings::shared().setSidebarItemHidden(id, !shown);
        postSidebarVisibilityChanged();
    };
    m_favorites->itemsModel()->update(m_store.favoriteSystemIDs(), visible, toggle, [](int source, int drop) {
        Settings::shared().moveSidebarFavorite(source, drop);
        postSidebarVisibilityChanged();
    });
    m_locations->itemsModel()->update(m_store.locationSystemIDs(), visible, toggle, [](int source, int drop) {
        Settings::shared().moveSidebarLocation(source, drop);
        postSidebarVisibilityChanged();
    });
}

void PreferencesSidebarView::refreshUserFavorites()
{
    QPointer<PreferencesStore> store = &m_store;
    m_userFavorites->update(
        m_store.userFavorites(), m_store.selectedUserFavoriteIndex(),
        [store](std::optional<int> index) {
            if (store)
                store->setSelectedUserFavoriteIndex(index);
        },
        [store](int source, int drop) {
            if (store)
                store->moveUserFavorite(source, drop);
        });
    m_removeFavorite->setEnabled(m_store.selectedUserFavoriteIndex().has_value());
}

void PreferencesSidebarView::refreshWorkspaceSwitch()
{
    m_workspaceSwitch->setChecked(m_store.showWorkspaceSidebarSection());
}

void PreferencesSidebarView::refreshWorkspaceTree()
{
    QPointer<PreferencesStore> store = &m_store;
    QPointer<PreferencesSidebarView> self(this);
    WorkspaceTreeList::Callbacks callbacks;
    // The page selects without the pending-changes question: it edits no drafts.
    callbacks.writeSelection = [store](const std::optional<QString> &id) {
        MainQueue::async(store, [store, id] {
            store->setSelectedWorkspaceTreeItemID(id);
            store->syncSelectedWorkspaceIDs();
        });
    };
    callbacks.onActivateSelection = [self] {
        if (self)
            self->editSelectedWorkspaceItem();
    };
    callbacks.onMoveWorkspace = [store](qint64 from, qint64 to) {
        WorkspaceLibrary::shared().moveWorkspace(from, to);
        if (store)
            store->reload();
    };
    callbacks.onMoveWorkspaceSet = [store](qint64 from, qint64 to) {
        WorkspaceLibrary::shared().moveWorkspaceSet(from, to);
        if (store)
            store->reload();
    };
    callbacks.onMoveWorkspaceToSet = [store](const QString &workspaceID, const QString &setID,
                                             std::optional<qint64> position) {
        if (store)
            store->moveWorkspaceIntoSet(workspaceID, setID, position);
    };
    callbacks.onExtractWorkspaceFromSet = [store](const QString &setID, const QString &workspaceID,
                                                  std::optional<qint64> position) {
        if (store)
            store->moveWorkspaceOutOfSet(setID, workspaceID, position);
    };
    callbacks.onMoveWorkspaceBetweenSets = [store](const QString &sourceSetID, const QString &workspaceID,
                                                   const QString &destinationSetID, std::optional<qint64> position) {
        WorkspaceLibrary::shared().moveWorkspaceBetweenSets(sourceSetID, workspaceID, destinationSetID, position);
        if (!store)
            return;
        store->setSelectedWorkspaceTreeItemID(QStringLiteral("set:") + destinationSetID);
        store->syncSelectedWorkspaceIDs();
        store->reload();
    };
    m_workspaceTree->update(m_store.workspaceTreeNodes(), m_store.selectedWorkspaceTreeItemID(), std::move(callbacks));
}
