#pragma once

#include "model/AppAppearance.h"
#include "model/AppLanguage.h"
#include "model/CompletionNotificationThreshold.h"
#include "model/DropZoneCleanupMode.h"
#include "model/EnterKeyBehavior.h"
#include "model/FileTemplate.h"
#include "model/InitialPaneSettings.h"
#include "model/InitialPaneTarget.h"
#include "model/NotificationFolderDestination.h"
#include "model/SystemSidebarItemID.h"
#include "model/WorkspaceExpansionBehavior.h"
#include "model/WorkspaceSetSnapshot.h"
#include "model/WorkspaceSnapshot.h"
#include "platform/NotificationCenter.h"
#include "preferences/PreferencesTab.h"
#include "preferences/UserFavoritesSource.h"
#include "preferences/WorkspaceTreeNode.h"
#include "preferences/WorkspaceTreeSelection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class FolderChooser;
class WorkspaceManagerPrompter;
class WorkspaceOpener;

// The model behind one Preferences or workspace manager window: a copy of every setting the
// pages edit, the saved workspaces and sets, the workspace tree selection, the editing drafts,
// the file templates and a pending alert. Each window creates its own store; two windows never
// share one and learn of each other's edits only through the app notifications.
//
// Every published property has a getter, a setter and a signal. Every assignment emits the
// property's signal and then changed(), also when the value is equal to the old one, so views
// always redraw from what was assigned last.
//
// The store observes developmentSupportVisibilityChanged (copies one value at once) and
// sidebarVisibilityChanged, favoritesDidChange and workspaceLibraryDidChange (one reload of
// everything in a later turn of the main queue, however many arrive in one turn). Main thread
// only.
class PreferencesStore : public QObject
{
    Q_OBJECT
public:
    // A refused change waiting to be shown: the view presents text under "common.cannotSet".
    struct AlertMessage
    {
        QUuid id = QUuid::createUuid();
        QString text;

        bool operator==(const AlertMessage &) const = default;
    };

    using WorkspaceTreeSelection = ::WorkspaceTreeSelection;

    // favorites: the keeper of the user's favourite folders (not owned); without one the store
    // shows none and its favourite operations do nothing.
    explicit PreferencesStore(UserFavoritesSource *favorites = nullptr, QObject *parent = nullptr);
    ~PreferencesStore() override;

    // The folder chooser of the operations that ask for a folder; without one they do nothing.
    // Not owned.
    void setFolderChooser(FolderChooser *chooser) { m_folderChooser = chooser; }
    // The workspace manager's questions; without one a pending draft is never given up (the
    // question counts as cancelled) and the empty-set notice is not shown. Not owned.
    void setPrompter(WorkspaceManagerPrompter *prompter) { m_prompter = prompter; }
    // Opens stored entries in a browser window; without one Open does nothing. Not owned.
    void setWorkspaceOpener(WorkspaceOpener *opener) { m_opener = opener; }
    // The time stamped into drafts and new entries; the wall clock unless set.
    void setClock(const Clock &clock) { m_clock = &clock; }

    // Re-reads every stored value the store mirrors, keeps the tree selection and re-derives
    // the selected ids. Leaves alone: selectedTab, the alert, the four notification settings,
    // the drafts and their originals, and the two selected indices unless they are out of range.
    void reload();

    // Write-throughs of this store's own keys; they post nothing.
    void setAppLanguage(AppLanguage language);
    void setNotificationFolderDestination(NotificationFolderDestination destination);

    // Workspace tree selection.
    std::optional<WorkspaceTreeSelection> workspaceTreeSelection() const;
    void syncSelectedWorkspaceIDs();
    // The saved workspaces, then the sets with their workspaces as children.
    QList<WorkspaceTreeNode> workspaceTreeNodes() const;
    // The drafts are read from the library as stored now, not from workspaces()/workspaceSets().
    // A selection whose entry is not stored leaves the previous drafts as they are.
    void loadEditingDraftForSelection();
    void loadEditingWorkspace();
    void loadEditingWorkspaceSet();
    void loadEditingWorkspaceInSet(const QString &setID, const QString &workspaceID);

    // Library editing (the workspace manager). A draft is pending when it differs in any field,
    // its time stamp included, from the snapshot it was loaded from.
    bool hasPendingChanges() const;
    // Asks whether to save or discard a pending draft before actionText (already localised);
    // false means the caller gives up its action. Asks nothing without a pending draft.
    bool confirmPendingChanges(const QString &actionText);
    // The tree's selection: asks about a pending draft first; a cancel keeps row and draft.
    void selectWorkspaceTreeItem(const std::optional<QString> &id);
    void renameEditingWorkspace(const QString &name);
    void renameEditingWorkspaceSet(const QString &name);
    // A save that stores nothing (the entry is gone, the list cannot be written) keeps the
    // draft pending and says why through the alert.
    void saveEditingWorkspace();
    void saveEditingWorkspaceSet();
    void saveEditingWorkspaceInSet();
    void discardPendingChanges();
    void createWorkspace();
    void createWorkspaceSet();
    void duplicateSelectedItem();
    void deleteSelectedItem();
    void moveWorkspaceIntoSet(const QString &workspaceID, const QString &setID, std::optional<qint64> position);
    void moveWorkspaceOutOfSet(const QString &setID, const QString &workspaceID, std::optional<qint64> position);
    // Opens the stored entry of the selection (never the draft) in a browser window.
    void openSelectedWorkspaceItem();
    QString uniqueNewWorkspaceName() const;
    QString uniqueNewWorkspaceSetName() const;
    QString uniqueCopyName(const QString &name) const;
    WorkspaceSnapshot makeNewWorkspaceSnapshot(const QString &name) const;
    // base, else base + " " + the first free number from 2.
    static QString uniqueName(const QString &base, const QStringList &taken);

    // The panes of the workspace draft. Every edit that reaches the draft stamps its updatedAt.
    InitialPaneMode editingPaneMode(InitialPaneTarget pane) const;
    // The mode a pane shows: the drop zone when flagged, else its view mode (list when unknown).
    static InitialPaneMode paneMode(const WorkspacePaneSnapshot &pane);
    // The first position (skipping skip) whose shown pane is the drop zone; bottom counts even
    // in two-pane mode.
    std::optional<InitialPaneTarget> otherEditingDropZonePane(std::optional<InitialPaneTarget> skip) const;
    // The position of the first tab in drop-zone mode other than tab skipTabID of pane.
    std::optional<InitialPaneTarget> editingDropZoneTabPane(InitialPaneTarget pane,
                                                            const std::optional<QString> &skipTabID) const;
    void setEditingPaneMode(InitialPaneMode mode, InitialPaneTarget pane, const QString &tabID);
    void chooseEditingPaneFolder(InitialPaneTarget pane, const QString &tabID);
    void addEditingPaneTab(InitialPaneTarget pane);
    void appendPaneTab(WorkspaceSnapshot &workspace, InitialPaneTarget pane) const;
    void removeEditingPaneTab(InitialPaneTarget pane, const QString &tabID);
    // destination is an insertion position counted before the tab is taken out.
    void moveEditingPaneTab(InitialPaneTarget pane, int source, int destination);
    using PaneTabsEdit = std::function<void(WorkspaceSnapshot::PaneTabs &, std::optional<QString> &)>;
    void updateEditingPaneTabs(InitialPaneTarget pane, const PaneTabsEdit &edit);
    // The editor's layout controls.
    void setEditingActivePane(WorkspaceActivePane pane);
    void setEditingThreePaneMode(bool on);

    // Initial panes of a new window. Every change is published, then the whole setting saved.
    InitialPaneMode initialPaneMode(InitialPaneTarget target) const;
    // The first pane other than excluded, in the order left, right, bottom, that starts as the
    // drop zone (a hidden bottom pane counts too).
    std::optional<InitialPaneTarget> otherDropZonePane(InitialPaneTarget excluded) const;
    // Refuses, with an alert naming the other pane, to make a second pane the drop zone.
    void setInitialPaneMode(InitialPaneMode mode, InitialPaneTarget target);
    void setInitialPaneFolderPath(const QString &path, InitialPaneTarget target);
    void chooseInitialPaneFolder(InitialPaneTarget target);
    // The target's built-in folder under the home folder (Desktop, Downloads, Documents).
    void resetInitialPaneFolder(InitialPaneTarget target);
    static QString defaultInitialPaneFolder(InitialPaneTarget target);

    // User favourites. Adding asks for a folder, appends it (a folder that is a favourite
    // already is not added twice) and selects it; removing takes the selected one out and
    // selects the row that moved into its place, or the new last row.
    void addUserFavorite();
    void removeSelectedUserFavorite();
    // Moves the favourite at sourceRow into gap dropRow, both counted before it is taken out.
    void moveUserFavorite(int sourceRow, int dropRow);

    // File templates. Each change stores the whole list and posts fileTemplatesChanged.
    void addTemplate();
    void removeSelectedTemplate();
    void restoreDefaultTemplates();
    // An absent argument keeps the stored field; one leading "." of the extension is dropped.
    // Returns false, storing nothing, when the extension cannot be part of a file name (see
    // templateExtensionProblem); true otherwise, also when nothing changed.
    bool updateSelectedTemplate(const std::optional<QString> &name, const std::optional<QString> &fileExtension,
                                const std::optional<QString> &content);
    // Why an extension (as typed, a leading "." allowed) cannot be stored: the localisation key
    // of the reason, or nothing when it can. A "/" would put the new file into another folder,
    // NUL cannot be in a name, and control characters make names nobody can type.
    static std::optional<QString> templateExtensionProblem(const QString &fileExtension);

    // Published properties.
    PreferencesTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(PreferencesTab tab);
    AppLanguage appLanguage() const { return m_appLanguage; }
    AppAppearance appAppearance() const { return m_appAppearance; }
    void setAppAppearance(AppAppearance appearance);
    bool showDevelopmentSupport() const { return m_showDevelopmentSupport; }
    void setShowDevelopmentSupport(bool show);
    bool showErrorToasts() const { return m_showErrorToasts; }
    void setShowErrorToasts(bool show);
    bool showCompletionToasts() const { return m_showCompletionToasts; }
    void setShowCompletionToasts(bool show);
    CompletionNotificationThreshold completionNotificationThreshold() const { return m_completionNotificationThreshold; }
    void setCompletionNotificationThreshold(CompletionNotificationThreshold threshold);
    NotificationFolderDestination notificationFolderDestination() const { return m_notificationFolderDestination; }
    const InitialPaneSettings &initialPaneSettings() const { return m_initialPaneSettings; }
    void setInitialPaneSettings(const InitialPaneSettings &settings);
    const std::optional<AlertMessage> &alertMessage() const { return m_alertMessage; }
    void setAlertMessage(const std::optional<AlertMessage> &message);
    DropZoneCleanupMode dropZoneCleanupMode() const { return m_dropZoneCleanupMode; }
    void setDropZoneCleanupMode(DropZoneCleanupMode mode);
    bool searchInRightPane() const { return m_searchInRightPane; }
    void setSearchInRightPane(bool on);
    bool showWorkspaceSetItemCount() const { return m_showWorkspaceSetItemCount; }
    void setShowWorkspaceSetItemCount(bool show);
    EnterKeyBehavior enterKeyBehavior() const { return m_enterKeyBehavior; }
    void setEnterKeyBehavior(EnterKeyBehavior behavior);
    WorkspaceExpansionBehavior workspaceSingleClickBehavior() const { return m_workspaceSingleClickBehavior; }
    void setWorkspaceSingleClickBehavior(WorkspaceExpansionBehavior behavior);
    WorkspaceExpansionBehavior workspaceDoubleClickBehavior() const { return m_workspaceDoubleClickBehavior; }
    void setWorkspaceDoubleClickBehavior(WorkspaceExpansionBehavior behavior);
    bool showPaneHeader() const { return m_showPaneHeader; }
    void setShowPaneHeader(bool show);
    bool showDropZoneToolbarBadgeCount() const { return m_showDropZoneToolbarBadgeCount; }
    void setShowDropZoneToolbarBadgeCount(bool show);
    const QList<SystemSidebarItemID> &favoriteSystemIDs() const { return m_favoriteSystemIDs; }
    void setFavoriteSystemIDs(const QList<SystemSidebarItemID> &ids);
    const QList<SystemSidebarItemID> &locationSystemIDs() const { return m_locationSystemIDs; }
    void setLocationSystemIDs(const QList<SystemSidebarItemID> &ids);
    const QList<UserFavorite> &userFavorites() const { return m_userFavorites; }
    void setUserFavorites(const QList<UserFavorite> &favorites);
    const QStringList &userFavoriteNames() const { return m_userFavoriteNames; }
    void setUserFavoriteNames(const QStringList &names);
    std::optional<int> selectedUserFavoriteIndex() const { return m_selectedUserFavoriteIndex; }
    void setSelectedUserFavoriteIndex(std::optional<int> index);
    bool showWorkspaceSidebarSection() const { return m_showWorkspaceSidebarSection; }
    void setShowWorkspaceSidebarSection(bool show);
    bool showWorkspaceSetSidebarSection() const { return m_showWorkspaceSetSidebarSection; }
    void setShowWorkspaceSetSidebarSection(bool show);
    const QList<WorkspaceSnapshot> &workspaces() const { return m_workspaces; }
    void setWorkspaces(const QList<WorkspaceSnapshot> &workspaces);
    const QList<WorkspaceSetSnapshot> &workspaceSets() const { return m_workspaceSets; }
    void setWorkspaceSets(const QList<WorkspaceSetSnapshot> &sets);
    const std::optional<QString> &selectedWorkspaceTreeItemID() const { return m_selectedWorkspaceTreeItemID; }
    void setSelectedWorkspaceTreeItemID(const std::optional<QString> &id);
    const std::optional<QString> &selectedWorkspaceID() const { return m_selectedWorkspaceID; }
    void setSelectedWorkspaceID(const std::optional<QString> &id);
    const std::optional<QString> &selectedWorkspaceSetID() const { return m_selectedWorkspaceSetID; }
    void setSelectedWorkspaceSetID(const std::optional<QString> &id);
    const QList<FileTemplate> &fileTemplates() const { return m_fileTemplates; }
    void setFileTemplates(const QList<FileTemplate> &templates);
    std::optional<int> selectedTemplateIndex() const { return m_selectedTemplateIndex; }
    void setSelectedTemplateIndex(std::optional<int> index);
    const std::optional<WorkspaceSnapshot> &editingWorkspace() const { return m_editingWorkspace; }
    void setEditingWorkspace(const std::optional<WorkspaceSnapshot> &workspace);
    const std::optional<WorkspaceSetSnapshot> &editingWorkspaceSet() const { return m_editingWorkspaceSet; }
    void setEditingWorkspaceSet(const std::optional<WorkspaceSetSnapshot> &set);
    std::optional<int> editingWorkspaceTabIndex() const { return m_editingWorkspaceTabIndex; }
    void setEditingWorkspaceTabIndex(std::optional<int> index);

    // The snapshots the drafts were loaded from; plain fields that signal nothing.
    const std::optional<WorkspaceSnapshot> &originalEditingWorkspace() const { return m_originalEditingWorkspace; }
    void setOriginalEditingWorkspace(const std::optional<WorkspaceSnapshot> &workspace)
    {
        m_originalEditingWorkspace = workspace;
    }
    const std::optional<WorkspaceSetSnapshot> &originalEditingWorkspaceSet() const
    {
        return m_originalEditingWorkspaceSet;
    }
    void setOriginalEditingWorkspaceSet(const std::optional<WorkspaceSetSnapshot> &set)
    {
        m_originalEditingWorkspaceSet = set;
    }

    bool isReloadScheduled() const { return m_isReloadScheduled; }

signals:
    // After every assignment of any published property.
    void changed();

    void selectedTabChanged();
    void appLanguageChanged();
    void appAppearanceChanged();
    void showDevelopmentSupportChanged();
    void showErrorToastsChanged();
    void showCompletionToastsChanged();
    void completionNotificationThresholdChanged();
    void notificationFolderDestinationChanged();
    void initialPaneSettingsChanged();
    void alertMessageChanged();
    void dropZoneCleanupModeChanged();
    void searchInRightPaneChanged();
    void showWorkspaceSetItemCountChanged();
    void enterKeyBehaviorChanged();
    void workspaceSingleClickBehaviorChanged();
    void workspaceDoubleClickBehaviorChanged();
    void showPaneHeaderChanged();
    void showDropZoneToolbarBadgeCountChanged();
    void favoriteSystemIDsChanged();
    void locationSystemIDsChanged();
    void userFavoritesChanged();
    void userFavoriteNamesChanged();
    void selectedUserFavoriteIndexChanged();
    void showWorkspaceSidebarSectionChanged();
    void showWorkspaceSetSidebarSectionChanged();
    void workspacesChanged();
    void workspaceSetsChanged();
    void selectedWorkspaceTreeItemIDChanged();
    void selectedWorkspaceIDChanged();
    void selectedWorkspaceSetIDChanged();
    void fileTemplatesChanged();
    void selectedTemplateIndexChanged();
    void editingWorkspaceChanged();
    void editingWorkspaceSetChanged();
    void editingWorkspaceTabIndexChanged();

private:
    template <typename T>
    void publish(T &field, T value, void (PreferencesStore::*signal)())
    {
        field = std::move(value);
        emit(this->*signal)();
        emit changed();
    }

    void installObservers();
    void scheduleReload();
    void syncShowDevelopmentSupport();
    void storeTemplates();
    static InitialPaneMode &modeOf(InitialPaneSettings &settings, InitialPaneTarget target);
    static QString &folderOf(InitialPaneSettings &settings, InitialPaneTarget target);
    // The index clamped against count: out of range becomes the last index (none when empty).
    static std::optional<int> clampedIndex(std::optional<int> index, qsizetype count);
    QDateTime now() const;
    // Says through the alert why a save stored nothing.
    void reportUnsavedDraft(int replaceResult, const QString &name);
    void selectAndLoad(const QString &identifier);
    void moveAndSelect(const std::function<void()> &libraryMove, const QString &identifier);
    void showEmptyWorkspaceSetAlert(const QString &name);

    PreferencesTab m_selectedTab = PreferencesTab::general;
    AppLanguage m_appLanguage = AppLanguage::system;
    AppAppearance m_appAppearance = AppAppearance::automatic;
    bool m_showDevelopmentSupport = true;
    bool m_showErrorToasts = true;
    bool m_showCompletionToasts = true;
    CompletionNotificationThreshold m_completionNotificationThreshold = CompletionNotificationThreshold::tenSeconds;
    NotificationFolderDestination m_notificationFolderDestination = NotificationFolderDestination::existing;
    InitialPaneSettings m_initialPaneSettings;
    std::optional<AlertMessage> m_alertMessage;
    DropZoneCleanupMode m_dropZoneCleanupMode = DropZoneCleanupMode::keep;
    bool m_searchInRightPane = true;
    bool m_showWorkspaceSetItemCount = true;
    EnterKeyBehavior m_enterKeyBehavior = EnterKeyBehavior::rename;
    WorkspaceExpansionBehavior m_workspaceSingleClickBehavior = WorkspaceExpansionBehavior::newTab;
    WorkspaceExpansionBehavior m_workspaceDoubleClickBehavior = WorkspaceExpansionBehavior::none;
    bool m_showPaneHeader = true;
    bool m_showDropZoneToolbarBadgeCount = true;
    QList<SystemSidebarItemID> m_favoriteSystemIDs;
    QList<SystemSidebarItemID> m_locationSystemIDs;
    QList<UserFavorite> m_userFavorites;
    QStringList m_userFavoriteNames;
    std::optional<int> m_selectedUserFavoriteIndex;
    bool m_showWorkspaceSidebarSection = true;
    bool m_showWorkspaceSetSidebarSection = true;
    QList<WorkspaceSnapshot> m_workspaces;
    QList<WorkspaceSetSnapshot> m_workspaceSets;
    std::optional<QString> m_selectedWorkspaceTreeItemID;
    std::optional<QString> m_selectedWorkspaceID;
    std::optional<QString> m_selectedWorkspaceSetID;
    QList<FileTemplate> m_fileTemplates;
    std::optional<int> m_selectedTemplateIndex;
    std::optional<WorkspaceSnapshot> m_editingWorkspace;
    std::optional<WorkspaceSetSnapshot> m_editingWorkspaceSet;
    std::optional<int> m_editingWorkspaceTabIndex;

    std::vector<NotificationCenter::Token> m_observers;
    std::optional<WorkspaceSnapshot> m_originalEditingWorkspace;
    std::optional<WorkspaceSetSnapshot> m_originalEditingWorkspaceSet;
    bool m_isReloadScheduled = false;
    FolderChooser *m_folderChooser = nullptr;
    WorkspaceManagerPrompter *m_prompter = nullptr;
    WorkspaceOpener *m_opener = nullptr;
    const Clock *m_clock;
    UserFavoritesSource *m_favorites;
};
