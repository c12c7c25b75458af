#pragma once

#include "preferences/ui/StoreAlertRelay.h"

#include <QWidget>

class PreferencesAlertPresenter;
class PreferencesStore;
class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QVariantAnimation;
class WorkspaceEditorSheet;
class WorkspaceSetEditorSheet;
class WorkspaceTreeList;

// The workspace manager's content: a sidebar with the tree of saved workspaces and sets and
// the buttons Open, Duplicate, + (new workspace or set) and −, and beside it the editor of the
// selected entry (set editor, workspace editor, or a prompt when nothing is being edited). A
// toolbar button folds the sidebar away and back. The view keeps no library logic: every
// button and every drop in the tree calls the store or the library.
class WorkspaceEditorWindowRootView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sidebarExpandedWidth = 300;

    // presenter: none means message boxes.
    WorkspaceEditorWindowRootView(PreferencesStore &store, PreferencesAlertPresenter *presenter = nullptr,
                                  QWidget *parent = nullptr);

    // The sidebar folds in this many milliseconds (200 unless set; tests set 0).
    void setSidebarAnimationDuration(int milliseconds);
    bool isSidebarVisible() const { return m_isSidebarVisible; }
    void toggleSidebar();

    WorkspaceTreeList *tree() const { return m_tree; }
    QWidget *sidebar() const { return m_sidebar; }
    QWidget *divider() const { return m_divider; }
    QAction *toggleSidebarAction() const { return m_toggleSidebar; }
    QPushButton *openButton() const { return m_open; }
    QPushButton *duplicateButton() const { return m_duplicate; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QStackedWidget *detail() const { return m_detail; }
    WorkspaceSetEditorSheet *setEditor() const { return m_setEditor; }
    WorkspaceEditorSheet *workspaceEditor() const { return m_workspaceEditor; }
    QLabel *prompt() const { return m_prompt; }

private:
    QWidget *makeSidebar();
    void refreshTree();
    void refreshButtons();
    void refreshDetail();
    void setSidebarWidth(int width);
    void finishSidebarFold();

    PreferencesStore &m_store;
    StoreAlertRelay m_alerts;
    QToolBar *m_toolbar;
    QAction *m_toggleSidebar;
    QWidget *m_sidebar;
    QWidget *m_divider;
    WorkspaceTreeList *m_tree;
    QPushButton *m_open;
    QPushButton *m_duplicate;
    QPushButton *m_add;
    QPushButton *m_remove;
    QStackedWidget *m_detail;
    WorkspaceSetEditorSheet *m_setEditor;
    WorkspaceEditorSheet *m_workspaceEditor;
    QLabel *m_prompt;
    QVariantAnimation *m_sidebarAnimation;
    bool m_isSidebarVisible = true;
};
