#pragma once

#include "model/WindowSize.h"
#include "platform/Notification.h"
#include "progress/OperationRelatedTarget.h"

#include "window/KeyboardFocusChain.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <memory>
#include <optional>

enum class TagColor : std::uint8_t;

class DropZoneToolbarContainerView;
class HapticFeedbackPerformer;
class MainSplitViewController;
class ProgressPopoverHost;
class ProgressToolbarItemView;
class QAction;
class QIcon;
class QImage;
class QLineEdit;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;
class QWidget;
class SegmentedControl;
class StatusBarView;
class UndoManager;
class VellumarchWindow;
class WindowPane;
struct TabItem;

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

    // Title, status bar and icon-size slider.
    // The title names the active pane's shown folder.
    void updateWindowTitle();
    void setStatusBarVisible(bool visible, bool persist);
    bool isStatusBarShown() const { return m_statusBarHeight > 0; }
    // Toolbar enabling, the status bar's counts and capacity, and the sliders.
    void refreshStatusBar();
    void updateStatusBarLeadingInset();
    void updateStatusBarLabelTrailingInset();
    void updateToolbarButtonsEnabled();
    void handleStatusBarIconSizeSliderOverlayChanged(double value);
    StatusBarView *statusBarView() const { return m_statusBarView; }
    QSlider *statusBarIconSizeSliderOverlay() const { return m_iconSizeSliderOverlay; }
    int statusBarLeadingInset() const { return m_statusBarLeading; }
    // Replaces the detent's feedback (tests count it); the controller owns it.
    void setHapticFeedbackPerformer(std::unique_ptr<HapticFeedbackPerformer> performer);
    // Status lookups answered since the window was made (tests wait on it).
    quint64 statusCountGeneration() const { return m_statusCountGeneration; }
    bool isStatusCountPending() const { return m_statusCountPending; }

    // Queries for menus and toolbar.
    bool hasSelectedItems() const;
    bool showsHiddenFiles() const;
    // The selected items of the active pane, in the order its view lists them.
    QList<QUrl> selectedURLsOfActivePane() const;

    // The toolbar.
    QToolBar *toolbar() const { return m_toolbar; }
    QStringList toolbarItemIdentifiers() const { return m_toolbarItemIdentifiers; }
    // Builds the toolbar anew from the stored arrangement (the default one when none is stored).
    void rebuildToolbar();
    // Opens the customisation dialog; the arrangement chosen there is stored and every window
    // shows it.
    void showToolbarCustomization();
    QAction *toolbarItem(const QString &identifier) const;
    SegmentedControl *viewModeControl() const;
    SegmentedControl *navigationControl() const;
    DropZoneToolbarContainerView *dropZoneToolbarContainer() const;
    QToolButton *threePaneModeButton() const;
    QToolButton *hiddenFilesToolbarButton() const;
    QToolButton *actionToolbarButton() const;
    QToolButton *newFolderToolbarButton() const;
    QToolButton *newFileToolbarButton() const;
    QToolButton *tagToolbarButton() const;
    QToolButton *smartRenameToolbarButton() const;
    QToolButton *shareToolbarButton() const;
    QLineEdit *searchField() const;
    // Tab and Shift+Tab: the focus to the next or previous of the window's stops that show (see
    // keyboardFocusStops). False when the window shows none of them.
    bool moveKeyboardFocus(bool forward);
    // The window's stops in Tab's order: each pane's (left, right, bottom) file view with its
    // search bar's buttons before it and its column preview's tag buttons after it, the status
    // bar's icon-size slider, the sidebar, then the search field and the progress button in the
    // toolbar's order. Stops that do not show are listed too. Forward, the slider comes right
    // after the pane it serves; backward (see iconSizeSliderStopBackward) after a pane that shows
    // icons, which its step activates first.
    QList<KeyboardFocusChain::Stop> keyboardFocusStops(bool forward = true);
    QList<WindowPane *> panesInTabOrder() const;
    // The Tab stop of the toolbar item of that identifier: its view or navigation control, or
    // its button; none for the search field, the progress item and spaces.
    std::optional<KeyboardFocusChain::Stop> toolbarControlStop(const QString &identifier) const;
    // The pane after whose stops the icon-size slider's stop stands; none for no slider stop.
    WindowPane *iconSizeSliderPane(bool forward) const;
    // The slider's stop for pane; for a pane not yet active, its step activates the pane first.
    KeyboardFocusChain::Stop iconSizeSliderStop(WindowPane *pane);
    void updateThreePaneModeButton();
    void updateHiddenFilesToolbarButton();
    // Paints the tinted symbol of button again in its palette (a button without one: nothing).
    void retintToolbarSymbol(const QObject *button);
    void syncToolbarWithActivePane();
    // The drop-zone badge count (0 when the setting hides it), counted on a worker.
    void updateDropZoneBadgeCount();
    // The three-pane button's image: the split-window symbol mirrored top to bottom in two-pane
    // mode, the two-pane symbol in three-pane mode.
    static QIcon threePaneToolbarImage(bool isThreePaneMode);
    static QImage verticallyFlippedTemplateImage(const QImage &image);

    // The pane that receives the toolbar search.
    WindowPane *searchTargetPane() const;
    void searchFieldTextChanged(const QString &text);
    void searchFieldDidEndSearching();

    // Toolbar and window commands. Every toolbar action first ends a running inline rename in
    // the active pane.
    void navigationAction(int segment);
    void viewModeChanged(int segment);
    void threePaneModeAction();
    void toggleHiddenFilesFromToolbar();
    void newFolderToolbarAction();
    void newFileToolbarAction();
    void actionMenuToolbarAction();
    void shareAction();
    void tagAction();
    void smartRenameAction();
    void toggleWorkspaceTabBarVisibility();

    // The tag menu of the toolbar for urls, and its three commands.
    std::unique_ptr<QMenu> makeTagToolbarMenu(const QList<QUrl> &urls);
    static QIcon makeTagColorDotImage(TagColor color);
    void editTagNamesFromToolbar(const QList<QUrl> &urls);
    void toggleTagFromToolbar(TagColor color, const QList<QUrl> &urls);
    void removeAllTagsFromToolbar(const QList<QUrl> &urls);

    // Shows the handed-over items in the active pane; true when anything was there to show.
    bool openExternalURLs(const QList<QUrl> &urls);
    // A path-menu item chose a folder (its data is the folder's URL).
    void navigateToPathMenuItem(QAction *item);
    // The folder the window stands for (its title's folder); set by updateWindowTitle.
    QUrl representedURL() const { return m_representedURL; }
    // The menu of the represented folder and its ancestors, the folder first and "/" last; each
    // item navigates the active pane there. The caller owns the menu.
    QMenu *makePathMenu(QWidget *parent);

    // The progress popover. The toolbar's progress item is its anchor.
    ProgressToolbarItemView *progressToolbarView() const;
    void setProgressToolbarView(ProgressToolbarItemView *view);
    ProgressPopoverHost *progressPopover() const;
    // The popover is open and the window is visible and not minimised.
    bool isProgressPopoverVisible() const;
    // Opens the popover below the anchor, or closes it when it is open.
    void toggleProgressPopover(QWidget *anchorView);
    // Opens the popover (when the window has a progress item) at one result; focusOnResult false
    // shows that the result is no longer known. unavailableTarget adds its folder's notice.
    void showResultInProgressPopover(const QUuid &resultID, bool focusOnResult,
                                     const std::optional<OperationRelatedTarget> &unavailableTarget);
    // The user opened the notification of a finished operation.
    void revealOperationResult(const QUuid &resultID, bool isKnownResult);
    // Shows the target's folder in the active pane with its existing items selected; true when
    // the pane went there.
    bool revealRelatedTarget(const OperationRelatedTarget &target);

    // A workspace tab torn off into this new window: it becomes the only tab, and the window
    // grows from a small square at screenPoint while fading in (shown at once without a point).
    void showWindowWithFadeIn(const TabItem &tab, const std::optional<QPoint> &screenPoint);
    static constexpr int fadeInDurationMs = 180;

    // Window delegate callbacks, called by the window.
    void windowDidMove();
    void windowDidResize();
    void windowDidBecomeKey();
    // closeButton: the request came from the window's close button.
    bool windowShouldClose(bool closeButton);
    void windowWillClose();

signals:
    // The window is closing; the registry lets go of the controller.
    void windowClosing(MainWindowController *controller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupToolbar();
    void setupContent(bool preferEqualTwoPaneWidthsOnFirstLayout, std::optional<double> preferredInitialSidebarWidth);
    void layoutRootView();
    QWidget *makeToolbarItemView(const QString &identifier, QString *label, QString *toolTip);
    QToolButton *makeToolbarButton(const QString &symbol, const QString &accessibilityKey, void (MainWindowController::*action)());
    QWidget *makeNavigationItem();
    QWidget *makeViewModeItem();
    QWidget *makeThreePaneModeItem();
    QWidget *makeHiddenFilesItem();
    QWidget *makeSearchItem();
    QWidget *makeProgressItem();
    bool isNewItemCommandAllowed() const;
    void applyStatusCounts(qint64 selected, qint64 total);
    void handleActivePaneViewModeChanged(const Notification &note);
    void handleDropZoneStateChanged(const Notification &note);
    void handleSearchModeExited(const Notification &note);
    void registerNotificationObservers();
    void handleLocalMouseDown(QObject *watched, QEvent *event);
    void handleMenuDidBeginTracking();
    bool isKeyWindow() const;

    VellumarchWindow *m_window;
    MainSplitViewController *m_splitViewController = nullptr;
    const QUuid m_operationWindowID;
    QUrl m_representedURL;
    bool m_closed = false;
    // Set while the fade-in grows the window, whose passing frames are not the user's sizes.
    bool m_isAnimatingFadeIn = false;
    QPointer<ProgressToolbarItemView> m_progressToolbarView;
    QPointer<ProgressPopoverHost> m_progressPopover;

    QWidget *m_rootView = nullptr;
    StatusBarView *m_statusBarView = nullptr;
    QSlider *m_iconSizeSliderOverlay = nullptr;
    int m_statusBarHeight = 0;
    int m_statusBarLeading = 0;
    bool m_iconSizeSliderWasNearDefault = false;
    bool m_isSettingIconSizeSliderOverlay = false;
    std::unique_ptr<HapticFeedbackPerformer> m_haptics;
    quint64 m_statusCountGeneration = 0;
    bool m_statusCountPending = false;
    quint64 m_badgeCountGeneration = 0;

    QToolBar *m_toolbar = nullptr;
    QStringList m_toolbarItemIdentifiers;
    QHash<QString, QAction *> m_toolbarItems;
    QPointer<SegmentedControl> m_navigationControl;
    QPointer<SegmentedControl> m_viewModeControl;
    QPointer<DropZoneToolbarContainerView> m_dropZoneToolbarContainer;
    QPointer<QToolButton> m_threePaneModeButton;
    QPointer<QToolButton> m_hiddenFilesToolbarButton;
    QPointer<QToolButton> m_actionToolbarButton;
    QPointer<QToolButton> m_newFolderToolbarButton;
    QPointer<QToolButton> m_newFileToolbarButton;
    QPointer<QToolButton> m_tagToolbarButton;
    QPointer<QToolButton> m_smartRenameToolbarButton;
    QPointer<QToolButton> m_shareToolbarButton;
    QPointer<QLineEdit> m_searchField;
};
