#include "preferences/PreferencesStore.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

#include <QPointer>

PreferencesStore::PreferencesStore(UserFavoritesSource *favorites, QObject *parent)
    : QObject(parent),
      m_clock(&Clock::system()),
      m_favorites(favorites)
{
    Settings &settings = Settings::shared();
    m_showDevelopmentSupport = settings.showDevelopmentSupport();
    m_showErrorToasts = settings.showErrorToasts();
    m_showCompletionToasts = settings.showCompletionToasts();
    m_completionNotificationThreshold = settings.completionNotificationThreshold();
    m_notificationFolderDestination = settings.notificationFolderDestination();
    m_initialPaneSettings = InitialPaneSettings::makeDefault();
    reload();
    installObservers();
}

PreferencesStore::~PreferencesStore()
{
    for (NotificationCenter::Token token : m_observers)
        NotificationCenter::shared().removeObserver(token);
}

void PreferencesStore::installObservers()
{
    NotificationCenter &center = NotificationCenter::shared();
    // The observations die with the store, so the handlers may use this.
    m_observers.push_back(center.addObserver(AppNotification::developmentSupportVisibilityChanged, this,
                                             [this](const Notification &) { syncShowDevelopmentSupport(); }));
    for (const QString &name :
         {AppNotification::sidebarVisibilityChanged, UserFavoritesSource::didChangeNotification,
          AppNotification::workspaceLibraryDidChange}) {
        m_observers.push_back(center.addObserver(name, this, [this](const Notification &) { scheduleReload(); }));
    }
}

void PreferencesStore::syncShowDevelopmentSupport()
{
    setShowDevelopmentSupport(Settings::shared().showDevelopmentSupport());
}

void PreferencesStore::scheduleReload()
{
    // One reload for a burst: a library edit posts while the sidebar posts, and every reload
    // makes every page redraw.
    if (m_isReloadScheduled)
        return;
    m_isReloadScheduled = true;
    MainQueue::async(this, [this] {
        m_isReloadScheduled = false;
        reload();
    });
}

std::optional<int> PreferencesStore::clampedIndex(std::optional<int> index, qsizetype count)
{
    if (!index || *index < count)
        return index;
    if (count == 0)
        return std::nullopt;
    return int(count - 1);
}

void PreferencesStore::reload()
{
    Settings &settings = Settings::shared();
    UserDefaults &defaults = settings.defaults();
    publish(m_appLanguage, loadAppLanguage(defaults), &PreferencesStore::appLanguageChanged);
    publish(m_appAppearance, loadAppAppearance(defaults), &PreferencesStore::appAppearanceChanged);
    publish(m_showDevelopmentSupport, settings.showDevelopmentSupport(), &PreferencesStore::showDevelopmentSupportChanged);
    publish(m_initialPaneSettings, settings.initialPaneSettings(), &PreferencesStore::initialPaneSettingsChanged);
    publish(m_dropZoneCleanupMode, settings.dropZoneCleanupMode(), &PreferencesStore::dropZoneCleanupModeChanged);
    publish(m_searchInRightPane, settings.searchInRightPane(), &PreferencesStore::searchInRightPaneChanged);
    publish(m_showWorkspaceSetItemCount, settings.showWorkspaceSetItemCount(),
            &PreferencesStore::showWorkspaceSetItemCountChanged);
    publish(m_enterKeyBehavior, settings.enterKeyBehavior(), &PreferencesStore::enterKeyBehaviorChanged);
    publish(m_workspaceSingleClickBehavior, settings.workspaceSingleClickBehavior(),
            &PreferencesStore::workspaceSingleClickBehaviorChanged);
    publish(m_workspaceDoubleClickBehavior, settings.workspaceDoubleClickBehavior(),
            &PreferencesStore::workspaceDoubleClickBehaviorChanged);
    publish(m_showPaneHeader, settings.showPaneHeader(), &PreferencesStore::showPaneHeaderChanged);
    publish(m_showDropZoneToolbarBadgeCount, settings.showDropZoneToolbarBadgeCount(),
            &PreferencesStore::showDropZoneToolbarBadgeCountChanged);
    publish(m_favoriteSystemIDs, settings.sidebarFavoriteOrder(), &PreferencesStore::favoriteSystemIDsChanged);
    publish(m_locationSystemIDs, settings.sidebarLocationOrder(), &PreferencesStore::locationSystemIDsChanged);
    publish(m_userFavorites, m_favorites ? m_favorites->loadFavorites() : QList<UserFavorite>(),
            &PreferencesStore::userFavoritesChanged);
    QStringList names;
    for (const UserFavorite &favorite : m_userFavorites)
        names.append(favorite.name);
    publish(m_userFavoriteNames, names, &PreferencesStore::userFavoriteNamesChanged);
    const std::optional<int> favoriteIndex = clampedIndex(m_selectedUserFavoriteIndex, m_userFavoriteNames.size());
    if (favoriteIndex != m_selectedUserFavoriteIndex)
        setSelectedUserFavoriteIndex(favoriteIndex);
    publish(m_showWorkspaceSidebarSection, settings.showWorkspaceSidebarSection(),
            &PreferencesStore::showWorkspaceSidebarSectionChanged);
    publish(m_showWorkspaceSetSidebarSection, settings.showWorkspaceSetSidebarSection(),
            &PreferencesStore::showWorkspaceSetSidebarSectionChanged);
    // The library writes back a list that normalising changed, without a notification, and
    // never over a list it could not read.
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    publish(m_workspaces, library.workspaces(), &PreferencesStore::workspacesChanged);
    publish(m_workspaceSets, library.workspaceSets(), &PreferencesStore::workspaceSetsChanged);
    syncSelectedWorkspaceIDs();
    publish(m_fileTemplates, settings.fileTemplates(), &PreferencesStore::fileTemplatesChanged);
    const std::optional<int> templateIndex = clampedIndex(m_selectedTemplateIndex, m_fileTemplates.size());
    if (templateIndex != m_selectedTemplateIndex)
        setSelectedTemplateIndex(templateIndex);
}

void PreferencesStore::setAppLanguage(AppLanguage language)
{
    Settings::shared().setAppLanguage(language);
    publish(m_appLanguage, language, &PreferencesStore::appLanguageChanged);
}

void PreferencesStore::setNotificationFolderDestination(NotificationFolderDestination destination)
{
    Settings::shared().setNotificationFolderDestination(destination);
    publish(m_notificationFolderDestination, destination, &PreferencesStore::notificationFolderDestinationChanged);
}

// Workspace tree selection.

std::optional<WorkspaceTreeSelection> PreferencesStore::workspaceTreeSelection() const
{
    return WorkspaceTreeSelection::parse(m_selectedWorkspaceTreeItemID);
}

void PreferencesStore::syncSelectedWorkspaceIDs()
{
    const std::optional<WorkspaceTreeSelection> selection = workspaceTreeSelection();
    std::optional<QString> workspaceID;
    std::optional<QString> workspaceSetID;
    if (selection && selection->kind == WorkspaceTreeSelection::Kind::workspace)
        workspaceID = selection->id;
    else if (selection && selection->kind == WorkspaceTreeSelection::Kind::workspaceSet)
        workspaceSetID = selection->id;
    setSelectedWorkspaceID(workspaceID);
    setSelectedWorkspaceSetID(workspaceSetID);
}

// Published properties.

void PreferencesStore::setSelectedTab(PreferencesTab tab)
{
    publish(m_selectedTab, tab, &PreferencesStore::selectedTabChanged);
}

void PreferencesStore::setAppAppearance(AppAppearance appearance)
{
    publish(m_appAppearance, appearance, &PreferencesStore::appAppearanceChanged);
}

void PreferencesStore::setShowDevelopmentSupport(bool show)
{
    publish(m_showDevelopmentSupport, show, &PreferencesStore::showDevelopmentSupportChanged);
}

void PreferencesStore::setShowErrorToasts(bool show)
{
    publish(m_showErrorToasts, show, &PreferencesStore::showErrorToastsChanged);
}

void PreferencesStore::setShowCompletionToasts(bool show)
{
    publish(m_showCompletionToasts, show, &PreferencesStore::showCompletionToastsChanged);
}

void PreferencesStore::setCompletionNotificationThreshold(CompletionNotificationThreshold threshold)
{
    publish(m_completionNotificationThreshold, threshold, &PreferencesStore::completionNotificationThresholdChanged);
}

void PreferencesStore::setInitialPaneSettings(const InitialPaneSettings &settings)
{
    publish(m_initialPaneSettings, settings, &PreferencesStore::initialPaneSettingsChanged);
}

void PreferencesStore::setAlertMessage(const std::optional<AlertMessage> &message)
{
    publish(m_alertMessage, message, &PreferencesStore::alertMessageChanged);
}

void PreferencesStore::setDropZoneCleanupMode(DropZoneCleanupMode mode)
{
    publish(m_dropZoneCleanupMode, mode, &PreferencesStore::dropZoneCleanupModeChanged);
}

void PreferencesStore::setSearchInRightPane(bool on)
{
    publish(m_searchInRightPane, on, &PreferencesStore::searchInRightPaneChanged);
}

void PreferencesStore::setShowWorkspaceSetItemCount(bool show)
{
    publish(m_showWorkspaceSetItemCount, show, &PreferencesStore::showWorkspaceSetItemCountChanged);
}

void PreferencesStore::setEnterKeyBehavior(EnterKeyBehavior behavior)
{
    publish(m_enterKeyBehavior, behavior, &PreferencesStore::enterKeyBehaviorChanged);
}

void PreferencesStore::setWorkspaceSingleClickBehavior(WorkspaceExpansionBehavior behavior)
{
    publish(m_workspaceSingleClickBehavior, behavior, &PreferencesStore::workspaceSingleClickBehaviorChanged);
}

void PreferencesStore::setWorkspaceDoubleClickBehavior(WorkspaceExpansionBehavior behavior)
{
    publish(m_workspaceDoubleClickBehavior, behavior, &PreferencesStore::workspaceDoubleClickBehaviorChanged);
}

void PreferencesStore::setShowPaneHeader(bool show)
{
    publish(m_showPaneHeader, show, &PreferencesStore::showPaneHeaderChanged);
}

void PreferencesStore::setShowDropZoneToolbarBadgeCount(bool show)
{
    publish(m_showDropZoneToolbarBadgeCount, show, &PreferencesStore::showDropZoneToolbarBadgeCountChanged);
}

void PreferencesStore::setFavoriteSystemIDs(const QList<SystemSidebarItemID> &ids)
{
    publish(m_favoriteSystemIDs, ids, &PreferencesStore::favoriteSystemIDsChanged);
}

void PreferencesStore::setLocationSystemIDs(const QList<SystemSidebarItemID> &ids)
{
    publish(m_locationSystemIDs, ids, &PreferencesStore::locationSystemIDsChanged);
}

void PreferencesStore::setUserFavorites(const QList<UserFavorite> &favorites)
{
    publish(m_userFavorites, favorites, &PreferencesStore::userFavoritesChanged);
}

void PreferencesStore::setUserFavoriteNames(const QStringList &names)
{
    publish(m_userFavoriteNames, names, &PreferencesStore::userFavoriteNamesChanged);
}

void PreferencesStore::setSelectedUserFavoriteIndex(std::optional<int> index)
{
    publish(m_selectedUserFavoriteIndex, index, &PreferencesStore::selectedUserFavoriteIndexChanged);
}

void PreferencesStore::setShowWorkspaceSidebarSection(bool show)
{
    publish(m_showWorkspaceSidebarSection, show, &PreferencesStore::showWorkspaceSidebarSectionChanged);
}

void PreferencesStore::setShowWorkspaceSetSidebarSection(bool show)
{
    publish(m_showWorkspaceSetSidebarSection, show, &PreferencesStore::showWorkspaceSetSidebarSectionChanged);
}

void PreferencesStore::setWorkspaces(const QList<WorkspaceSnapshot> &workspaces)
{
    publish(m_workspaces, workspaces, &PreferencesStore::workspacesChanged);
}

void PreferencesStore::setWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets)
{
    publish(m_workspaceSets, sets, &PreferencesStore::workspaceSetsChanged);
}

void PreferencesStore::setSelectedWorkspaceTreeItemID(const std::optional<QString> &id)
{
    publish(m_selectedWorkspaceTreeItemID, id, &PreferencesStore::selectedWorkspaceTreeItemIDChanged);
}

void PreferencesStore::setSelectedWorkspaceID(const std::optional<QString> &id)
{
    publish(m_selectedWorkspaceID, id, &PreferencesStore::selectedWorkspaceIDChanged);
}

void PreferencesStore::setSelectedWorkspaceSetID(const std::optional<QString> &id)
{
    publish(m_selectedWorkspaceSetID, id, &PreferencesStore::selectedWorkspaceSetIDChanged);
}

void PreferencesStore::setFileTemplates(const QList<FileTemplate> &templates)
{
    publish(m_fileTemplates, templates, &PreferencesStore::fileTemplatesChanged);
}

void PreferencesStore::setSelectedTemplateIndex(std::optional<int> index)
{
    publish(m_selectedTemplateIndex, index, &PreferencesStore::selectedTemplateIndexChanged);
}

void PreferencesStore::setEditingWorkspace(const std::optional<WorkspaceSnapshot> &workspace)
{
    publish(m_editingWorkspace, workspace, &PreferencesStore::editingWorkspaceChanged);
}

void PreferencesStore::setEditingWorkspaceSet(const std::optional<WorkspaceSetSnapshot> &set)
{
    publish(m_editingWorkspaceSet, set, &PreferencesStore::editingWorkspaceSetChanged);
}

void PreferencesStore::setEditingWorkspaceTabIndex(std::optional<int> index)
{
    publish(m_editingWorkspaceTabIndex, index, &PreferencesStore::editingWorkspaceTabIndexChanged);
}
