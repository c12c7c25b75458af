#pragma once

#include <QHash>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/AppPrompts.h"
#include "app/AppWindowServices.h"
#include "pane/PaneApplicationWindows.h"
#include "window/WindowApplication.h"
#include "model/DropZoneCleanupMode.h"
#include "model/WorkspaceEditorMode.h"
#include "window/MainWindowController.h"

class AboutWindowController;
class DropZoneManager;
class MainMenuBar;
class QAction;
class QKeySequence;
class QMenuBar;
class QShortcutEvent;
class QWidget;
class QuitQuestionFilter;
class Scheduler;
class WindowPane;

// The application's own state and commands: the list of open main windows, the window that
// receives items handed in from outside, launch and termination, and the main menu with every
// command it sends: windows and tabs, the Go menu and recent folders, Go to Folder, saved
// workspaces, the view toggles, undo and redo, About, Settings and the support link.
//
// The main menu is one tree of QActions owned here, each carrying its command name ("goBack:")
// and tag (MenuItemInfo), shown by every window's menu bar. There is no responder chain: each
// command acts on the active main window and its active pane; the Edit menu's commands go first
// to a focused text editor, then to the active pane's commands, then to the window and this
// delegate. Enabled states, checks and titles are refreshed whenever a menu opens and whenever
// the selection, the active pane, the key window or the undo state change, so shortcuts fire
// only when their command can act.
class AppDelegate : public QObject, public PaneApplicationWindows, public WindowApplication
{
    Q_OBJECT
public:
    static constexpr qint64 toggleTabBarMenuItemTag = 32001;
    static constexpr qint64 previousTabMenuItemTag = 32002;
    static constexpr qint64 nextTabMenuItemTag = 32003;
    static constexpr qint64 alwaysShowWorkspaceTabBarMenuItemTag = 32004;
    static constexpr int menuStepDelayMs = 250;

    // scheduler: the timers of the deferred launch steps (null: the system scheduler).
    explicit AppDelegate(QObject *parent = nullptr, Scheduler *scheduler = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application (none in programs without one).
    static AppDelegate *instance();

    const QList<MainWindowController *> &windowControllers() const { return m_windowControllers; }
    // The key window's controller, else the most recently active main window's, else the first.
    MainWindowController *activeMainWindowController() const;
    // The main window the current user action takes place in: the one in front (a sheet, a
    // dialog or a popup standing for the window it belongs to), else the last active one; none
    // when that is no main window. What operations record as their origin.
    std::optional<QUuid> currentOriginWindowID() const;

    MainWindowController *openNewWindow(bool preferEqualTwoPaneWidthsOnFirstLayout);
    // Takes a window made elsewhere (a tab moved into a new window) into the list, with its menu
    // bar; it leaves the list when it closes. The caller shows it.
    void registerWindowController(MainWindowController *controller) override;
    MainWindowController *takeUnusedLaunchWindow();
    MainWindowController *unusedLaunchWindow() const { return m_unusedLaunchWindow; }
    void openFolderInNewWindow(const QUrl &folder) override;
    // Shows items selected in their folder in a new window (folders: the folders themselves);
    // false when none of them exists.
    bool revealInNewWindow(const QList<QUrl> &urls, bool folders) override;
    MainWindowController *windowControllerForExternalOpen();
    // Shows items handed in from outside; true when anything usable arrived. With activate false
    // the window is shown and raised but does not ask to become the active window (a window of
    // its own that opens right after asks for that).
    bool openURLsFromOutside(const QList<QUrl> &urls, bool activate = true);
    // Another program's request to open folders: the first in the window that takes requests
    // from outside, each further one in a window of its own. A URL that is no folder is shown
    // selected in its folder, as openURLsFromOutside shows it.
    bool openFoldersFromOutside(const QList<QUrl> &folders);
    // Another program's request for items' properties: the items are shown as
    // openURLsFromOutside shows them, then their Get Info windows open.
    bool showItemPropertiesFromOutside(const QList<QUrl> &items);

    // Window commands.
    void newWindow();
    void newTab();
    void closeTab();
    void selectPreviousTab();
    void selectNextTab();
    void closeWindow();
    void undo();
    void redo();
    // Closes every window without any question and ends the application. From then on every
    // question a file operation would ask is answered Cancel without being shown.
    void quit();
    bool isQuitting() const { return m_quitting; }

    // Before any window, also one for the folders given on the command line: an account that
    // never trashed anything gets its Trash, so that the first window's sidebar finds it.
    void applicationWillFinishLaunching();
    // Launch: queues the launch step (the first window unless one exists already) and, 0.25 s
    // later, the menu step.
    void applicationDidFinishLaunching();
    // Quitting: questions of file operations answered Cancel from now on (as quit() does), the
    // running file operations cancelled as their Cancel buttons do, their clean-up waited for
    // (bounded), then the drop zone's clean-up as the setting says, before the process ends.
    void applicationWillTerminate();
    static void applyDropZoneCleanup(DropZoneManager &dropZone, DropZoneCleanupMode mode);
    // Whether a notification response that arrived before launch decided what to show.
    std::function<bool()> markLaunchReady = [] { return false; };

    // The window's state is saved once more and its controller leaves the list.
    void removeWindowController(QWidget *window);

    // The menu bar of one window, showing the main menu.
    QMenuBar *makeMenuBar(QWidget *window);

    // The main menu.
    QMenu *mainMenu() const { return m_mainMenu; }
    // Uses menu (owned by the caller) as the main menu from now on; for menus built by hand.
    void setMainMenu(QMenu *menu);
    // A menu item sending action to this delegate; the caller adds it to a menu.
    QAction *makeMenuItem(const QString &title, const QString &action, const QList<QKeySequence> &shortcuts = {},
                          qint64 tag = 0);
    // Once per process: the titles in the run's language, then the completion steps.
    void menuStep();
    bool didConfigureMainMenu() const { return m_didConfigureMainMenu; }
    void localizeMainMenu();
    void completeMainMenu();
    void configureApplicationMenu();
    void addSummaryInfoMenuItem();
    void addNewPaneTabMenuItem();
    void installGoMenu();
    void addTabBarToggleMenuItem();
    void addAlwaysShowTabBarMenuItem();
    void addTabNavigationMenuItems();
    void installWorkspaceMenu();
    void updateDevelopmentSupportMenu();
    QMenu *recentFoldersMenu() const { return m_recentFoldersMenu; }
    QMenu *savedWorkspacesMenu() const { return m_savedWorkspacesMenu; }
    QMenu *savedWorkspaceSetsMenu() const { return m_savedWorkspaceSetsMenu; }

    // Sets the item's enabled state, check mark and title; log writes the diagnostic line (an
    // opening menu or a matched shortcut). Returns the enabled state.
    bool validateMenuItem(QAction *item, bool log = false);
    // Every item of the main menu, without diagnostics.
    void refreshMenuStates();
    // Runs the command of item (the item's command name decides).
    void performMenuAction(QAction *item);
    // Refills the recent-folders, saved-workspaces or saved-sets submenu; other menus stay.
    void rebuildDynamicMenu(QMenu *menu);

    // Go menu and recent folders.
    void goBack();
    void goForward();
    // A fixed place by its command ("goToDesktop:"); a place without a folder here beeps.
    void goToPlace(const QString &action);
    void openRecentFolder(QAction *item);
    void clearRecentFolders();
    void navigateActivePaneToFolder(const QUrl &folder);
    void recordRecentFolder(const QUrl &folder);
    void recordActiveFolderAsRecent();
    static QString displayPath(const QUrl &folder);
    void showGoToFolderDialog(const QString &initialText);
    void handleGoToFolderResponse(bool go, const QString &text, const QUrl &baseFolder);

    // Workspaces, the window toggles and the other windows.
    void openSavedWorkspace(QAction *item);
    void openSavedWorkspaceSet(QAction *item);
    void openWorkspaceByID(const QString &id);
    void openWorkspaceSetByID(const QString &id);
    void saveWorkspace();
    void saveWorkspaceSet();
    // The name prompt's answer: a Save with a name that is not blank once trimmed reaches handler.
    static void handleNamePromptResponse(bool save, const QString &text, const std::function<void(const QString &)> &handler);
    void toggleHiddenFiles();
    void refreshHiddenFilesMenuState();
    void toggleAlwaysShowWorkspaceTabBar();
    void toggleThreePaneMode();
    void toggleStatusBar();
    void toggleTabBarVisibility();
    void showPreferences();
    void showWorkspaceEditor(const WorkspaceEditorMode &mode) override;
    void showAbout();
    AboutWindowController *aboutWindowController() const { return m_aboutWindowController.get(); }
    QWidget *preferencesWindow() const { return m_preferencesWindow; }
    QWidget *workspaceEditorWindow() const { return m_workspaceEditorWindow; }

    // Full Disk Access: Linux has no such permission, so the probe answers granted unless a test
    // replaces it; the offer always ends by refreshing the notification authorisation.
    void offerFullDiskAccessIfNeeded();
    std::function<bool()> hasFullDiskAccess = [] { return true; };
    std::function<void()> refreshNotificationAuthorization;

    // Seams.
    std::function<void()> beep;
    AppPrompts prompts;
    AppWindowServices windowServices;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void launchStep();
    // What copies cut off by a kill or a logout left goes, in the background; the quit stops it.
    void startLeftoverCopiesPass();
    // Shows the window and the folder in its active pane.
    void showFolderIn(MainWindowController *window, const QUrl &folder);
    MainWindowController *controllerOfWindow(QWidget *window) const;
    // The quit has begun: isQuitting(), and the questions of file operations answered Cancel.
    void beginQuit();
    // At quit: every window shown besides the main windows closes; one that declines is hidden.
    void closeOtherWindows();
    void buildBaseMainMenu();
    void registerCommands();
    void registerStateObservers();
    // A window without the menu bar (About, Get Info, Settings, the workspace manager, a package
    // window) answers the application's window keys: Ctrl+W and Ctrl+Shift+W close it, Ctrl+N,
    // Ctrl+, and Ctrl+Q do what the menu does.
    void giveMenuKeysTo(QWidget *window);
    void scheduleMenuRefresh();
    // Every item with keys gets a carrier that the windows hold (MenuKeyCarrier): its keys are
    // matched whatever state it was drawn in, and checked when they come.
    void giveItemsKeyCarriers();
    // A matched key of item, checked as it comes (shortcut: the event): true when the event is
    // done with, the item run by hand or refused.
    bool checkMatchedKey(QAction *matched, const QShortcutEvent &shortcut);
    // A key whose item refused it goes where it would have gone unmatched: to the widget with the
    // keys.
    void passRefusedKeyOn(QAction *item, const QKeySequence &keys);
    void attachMenu(QMenu *menu);
    QMenu *makeDynamicMenu(const QString &title);
    void validateEditItem(QAction *item, const QString &action, bool log);
    WindowPane *activePane() const;
    void runPaneCommand(const std::function<void(class PaneCommands &)> &command);
    QMenu *topLevelMenu(const QStringList &titles) const;
    void insertTopLevelMenu(QMenu *menu, const QStringList &afterTitles, const QStringList &beforeTitles);

    Scheduler &m_scheduler;
    QList<MainWindowController *> m_windowControllers;
    QPointer<MainWindowController> m_unusedLaunchWindow;
    // The main window that was active last, for commands while another window is in front.
    QPointer<MainWindowController> m_lastActiveMainWindow;
    bool m_launchInputMonitor = false;
    bool m_quitting = false;
    // From the quit on: no dialog reaches the screen.
    std::unique_ptr<QuitQuestionFilter> m_quitQuestionFilter;
    bool m_didConfigureMainMenu = false;
    bool m_observingSupportVisibility = false;
    bool m_menuRefreshPending = false;
    // Set at quit: the pass of leftover copies ends where it is (the next start goes on).
    std::shared_ptr<std::atomic<bool>> m_leftoverCopiesPassStopped = std::make_shared<std::atomic<bool>>(false);

    std::unique_ptr<QMenu> m_ownMainMenu;
    QPointer<QMenu> m_mainMenu;
    MainMenuBar *m_menuBars = nullptr;
    QPointer<QMenu> m_recentFoldersMenu;
    QPointer<QMenu> m_savedWorkspacesMenu;
    QPointer<QMenu> m_savedWorkspaceSetsMenu;
    QHash<QString, std::function<void(QAction *)>> m_commands;

    std::unique_ptr<AboutWindowController> m_aboutWindowController;
    QPointer<QWidget> m_preferencesWindow;
    QPointer<QWidget> m_workspaceEditorWindow;
};
