#pragma once

#include "model/WorkspaceEditorMode.h"

#include <QWidget>
#include <functional>

class PreferencesStore;
class QCheckBox;
class QPushButton;
class QVBoxLayout;
class SystemSidebarItemsTable;
class UserFavoritesTable;
class WorkspaceTreeList;

// The Sidebar page, in three equal columns: the built-in items of the Favorites and Locations
// sections (shown or hidden, reordered), the user's favourite folders, and the saved workspaces
// with one switch for both workspace sections and an Edit… button. Every change is stored at
// once and announced, so every window's sidebar follows; the page follows the store.
//
// The workspace column holds the workspace tree list, which acts on the store's
// selectedWorkspaceTreeItemID; there workspaces and sets are reordered and regrouped by drag
// and drop, and a double-click opens the workspace manager on the row.
class PreferencesSidebarView : public QWidget
{
    Q_OBJECT
public:
    using WorkspaceEditorOpener = std::function<void(const WorkspaceEditorMode &)>;

    // openWorkspaceEditor opens the workspace manager on a mode; without one Edit… does nothing.
    PreferencesSidebarView(PreferencesStore &store, WorkspaceEditorOpener openWorkspaceEditor,
                           QWidget *parent = nullptr);

    SystemSidebarItemsTable *favoritesTable() const { return m_favorites; }
    SystemSidebarItemsTable *locationsTable() const { return m_locations; }
    UserFavoritesTable *userFavoritesTable() const { return m_userFavorites; }
    QPushButton *addFavoriteButton() const { return m_addFavorite; }
    QPushButton *removeFavoriteButton() const { return m_removeFavorite; }
    QCheckBox *workspaceSwitch() const { return m_workspaceSwitch; }
    QPushButton *editButton() const { return m_edit; }
    // Where the workspace tree list goes, between the header row and the Edit… button.
    QVBoxLayout *workspaceTreeSlot() const { return m_treeSlot; }
    WorkspaceTreeList *workspaceTree() const { return m_workspaceTree; }

    // The action of Edit… and of a double-click in the workspace tree.
    void editSelectedWorkspaceItem();

private:
    QWidget *makeSystemColumn();
    QWidget *makeUserFavoritesColumn();
    QWidget *makeWorkspaceColumn();
    QWidget *makeSystemSection(const QString &titleKey, SystemSidebarItemsTable *table, QWidget *parent);
    void refreshSystemTables();
    void refreshUserFavorites();
    void refreshWorkspaceSwitch();
    void refreshWorkspaceTree();

    PreferencesStore &m_store;
    WorkspaceEditorOpener m_openWorkspaceEditor;
    SystemSidebarItemsTable *m_favorites = nullptr;
    SystemSidebarItemsTable *m_locations = nullptr;
    UserFavoritesTable *m_userFavorites = nullptr;
    QPushButton *m_addFavorite = nullptr;
    QPushButton *m_removeFavorite = nullptr;
    QCheckBox *m_workspaceSwitch = nullptr;
    QVBoxLayout *m_treeSlot = nullptr;
    WorkspaceTreeList *m_workspaceTree = nullptr;
    QPushButton *m_edit = nullptr;
};
