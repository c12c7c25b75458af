#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "window/MainWindowController.h"

class QMenuBar;
class QWidget;

// The application's own state and commands: the list of open main windows, the window that
// receives items handed in from outside, the window commands (new window and tab, close tab and
// window, quit), undo and redo, launch and termination.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application (none in programs without one).
    static AppDelegate *instance();

    const QList<MainWindowController *> &windowControllers() const { return m_windowControllers; }
    // The key window's controller, else the most recently active main window's, else the first.
    MainWindowController *activeMainWindowController() const;

    MainWindowController *openNewWindow(bool preferEqualTwoPaneWidthsOnFirstLayout);
    // Takes a window made elsewhere (a workspace opened in a new window) into the list, with
    // its menu bar.
    void registerWindowController(MainWindowController *controller);
    MainWindowController *takeUnusedLaunchWindow();
    MainWindowController *unusedLaunchWindow() const { return m_unusedLaunchWindow; }
    void openFolderInNewWindow(const QUrl &folder);
    MainWindowController *windowControllerForExternalOpen();
    // Shows items handed in from outside; true when anything usable arrived.
    bool openURLsFromOutside(const QList<QUrl> &urls);

    // Menu commands.
    void newWindow();
    void newTab();
    void closeTab();
    void selectPreviousTab();
    void selectNextTab();
    void closeWindow();
    void undo();
    void redo();
    // Closes every window without any question and ends the application.
    void quit();
    bool isQuitting() const { return m_quitting; }

    // Launch: queues the launch step (the first window unless one exists already).
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // Whether a notification response that arrived before launch decided what to show.
    std::function<bool()> markLaunchReady = [] { return false; };

    // The window's state is saved once more and its controller leaves the list.
    void removeWindowController(QWidget *window);

    // The main menu of one window.
    QMenuBar *makeMenuBar(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void launchStep();
    MainWindowController *controllerOfWindow(QWidget *window) const;

    QList<MainWindowController *> m_windowControllers;
    QPointer<MainWindowController> m_unusedLaunchWindow;
    // The main window that was active last, for commands while another window is in front.
    QPointer<MainWindowController> m_lastActiveMainWindow;
    bool m_launchInputMonitor = false;
    bool m_quitting = false;
};
