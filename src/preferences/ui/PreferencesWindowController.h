#pragma once

#include "preferences/ui/PreferencesRootView.h"

#include <QObject>
#include <QPointer>
#include <memory>

class DialogFolderChooser;
class OperationNotificationCoordinator;
class PreferencesStore;
class SidebarFavoritesSource;

// The Preferences window and its own store. The window owns its controller (and so the store):
// the application makes the window once, on the first request to show the preferences, and
// keeps it for the rest of the run. Closing the window only hides it, so showing it again brings
// back the page and state it had.
class PreferencesWindowController : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 860;
    static constexpr int defaultHeight = 460;
    static constexpr int minimumHeight = 390;

    // Makes the window and its controller; the caller keeps the window. notifications: none
    // means the shared coordinator.
    static PreferencesWindowController *create(OperationNotificationCoordinator *notifications = nullptr,
                                               PreferencesRootView::Services services = {});
    // The controller of a window made by create(); none for any other window.
    static PreferencesWindowController *of(const QWidget *window);

    ~PreferencesWindowController() override;

    PreferencesStore &store() const { return *m_store; }
    QWidget *window() const { return m_window; }
    PreferencesRootView *rootView() const { return m_rootView; }

    // Shows the window, restores it when minimised, puts it in front and gives it the focus.
    void show();
    // Shows the window on the notifications page.
    void showNotificationsPage();

protected:
    // Escape that no control of the window took closes the window, as settings windows do here.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PreferencesWindowController(QWidget *window, OperationNotificationCoordinator &notifications,
                                PreferencesRootView::Services services);

    QWidget *m_window;
    std::unique_ptr<SidebarFavoritesSource> m_favorites;
    PreferencesStore *m_store;
    std::unique_ptr<DialogFolderChooser> m_folderChooser;
    QPointer<PreferencesRootView> m_rootView;
};
