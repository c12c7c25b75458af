#pragma once

#include "model/WindowSize.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <optional>

class MainSplitViewController;
class QAction;
class QMenu;
class QWidget;
class UndoManager;
class VellumarchWindow;
class WindowPane;

// Files handed in from outside grouped by the folder they lie in (standardised); each list keeps
// the input order.
QHash<QUrl, QList<QUrl>> groupURLsByParentFolder(const QList<QUrl> &urls);

// Owns one browser window: its VellumarchWindow with the main split view as content. It saves
// the window's layout when the window moves, resizes or closes, applies the close rule, keeps the
// window in step with the app-wide broadcasts and shows files handed in from outside.
class MainWindowController : public QObject
{
    Q_OBJECT
public:
    // The only way a window is made. windowSize wins over the stored sizes; the origin always
    // comes from the stored window state. The window is built and not shown.
    MainWindowController(bool preferEqualTwoPaneWidthsOnFirstLayout, const std::optional<WindowSize> &windowSize,
                         std::optional<double> preferredInitialSidebarWidth, QObject *parent = nullptr);
    ~MainWindowController() override;

    VellumarchWindow *window() const { return m_window; }
    MainSplitViewController *splitViewController() const { return m_splitViewController; }
    QUuid operationWindowID() const { return m_operationWindowID; }
    UndoManager &undoManager() const;

    void showWindow();
    // The active pane, else the left pane.
    WindowPane *activePane() const;
    // The active pane out of the drop zone.
    WindowPane *activePaneForNavigation() const;
    QUrl activeDirectoryURL() const;

    void saveWindowState();
    // Hooks for the title and status bar of the window.
    void updateWindowTitle();
    void refreshStatusBar();

    // Shows the handed-over items in the active pane; true when anything was there to show.
    bool openExternalURLs(const QList<QUrl> &urls);
    // A path-menu item chose a folder (its data is the folder's URL).
    void navigateToPathMenuItem(QAction *item);
    // The folder the window stands for (its title's folder); set by updateWindowTitle.
    QUrl representedURL() const { return m_representedURL; }
    // The menu of the represented folder and its ancestors, the folder first and "/" last; each
    // item navigates the active pane there. The caller owns the menu.
    QMenu *makePathMenu(QWidget *parent);

    // Window delegate callbacks, called by the window.
    void windowDidMove();
    void windowDidResize();
    void windowDidBecomeMain();
    // closeButton: the request came from the window's close button.
    bool windowShouldClose(bool closeButton);
    void windowWillClose();

signals:
    // The window is closing; the registry lets go of the controller.
    void windowClosing(MainWindowController *controller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupContent(bool preferEqualTwoPaneWidthsOnFirstLayout, std::optional<double> preferredInitialSidebarWidth);
    void registerNotificationObservers();
    void handleLocalMouseDown(QObject *watched, QEvent *event);
    void handleMenuDidBeginTracking();
    bool isKeyWindow() const;

    VellumarchWindow *m_window;
    MainSplitViewController *m_splitViewController = nullptr;
    const QUuid m_operationWindowID;
    QUrl m_representedURL;
    bool m_closed = false;
};
