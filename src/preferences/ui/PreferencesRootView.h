#pragma once

#include "preferences/PreferencesTab.h"
#include "preferences/ui/PreferencesSidebarView.h"

#include <QWidget>
#include <optional>

class OperationNotificationCoordinator;
class PreferencesAlertPresenter;
class PreferencesNavigationSidebar;
class PreferencesStore;
class QVBoxLayout;

// The content of the Preferences window: the page list, 200 wide, and the page the store's
// selectedTab names. A page is built when it is shown and thrown away when another is chosen,
// so each page starts from the store.
class PreferencesRootView : public QWidget
{
    Q_OBJECT
public:
    struct Services
    {
        PreferencesAlertPresenter *alerts = nullptr; // none: message boxes
        PreferencesSidebarView::WorkspaceEditorOpener openWorkspaceEditor;
    };

    PreferencesRootView(PreferencesStore &store, OperationNotificationCoordinator &notifications, Services services,
                        QWidget *parent = nullptr);

    PreferencesNavigationSidebar *navigation() const { return m_navigation; }
    // The page widget itself (inside its scroll area for the scrolling pages).
    QWidget *currentPage() const { return m_page; }
    std::optional<PreferencesTab> shownTab() const { return m_shownTab; }

private:
    void showSelectedPage();
    QWidget *makePage(PreferencesTab tab);

    PreferencesStore &m_store;
    OperationNotificationCoordinator &m_notifications;
    Services m_services;
    PreferencesNavigationSidebar *m_navigation;
    QVBoxLayout *m_detail;
    QWidget *m_container = nullptr;
    QWidget *m_page = nullptr;
    std::optional<PreferencesTab> m_shownTab;
};
