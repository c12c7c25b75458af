#pragma once

#include "archive/PaneArchiveController.h"
#include "browser/FileItem.h"
#include "browser/ViewMode.h"
#include "commands/ActionDefinition.h"
#include "commands/ActionRunResult.h"
#include "commands/ItemContextMenuLayout.h"
#include "dropzone/ui/DropZoneStatusBarDelegate.h"
#include "dropzone/ui/OriginalLocationChooser.h"
#include "fileops/OperationSelectionReceiver.h"
#include "pane/FolderCommandServices.h"
#include "pane/ItemCommandServices.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "rename/SmartRenamePreviewResult.h"
#include "pane/ActivationSuppression.h"
#include "pane/PaneSelectionHost.h"
#include "pane/PaneTabs.h"
#include "platform/DefaultApplicationOpener.h"
#include "platform/ui/PreviewPanelController.h"
#include "views/FileViewControllerDelegate.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AppearanceLayerView;
class ApplicationCatalog;
class ArchivePasswordPrompter;
class BrowserViewModel;
class Clock;
class DropZoneEmptyStateView;
class DropZoneManager;
class DropZoneStatusBarView;
class ExtensionActionManager;
class FileOperationManager;
class MessageBoxTrashAccessAlertPresenter;
class NewItemRenameRetry;
class OperationResultSelection;
class PaneArchiveHost;
class PaneContainerViewController;
class PaneSearch;
class PaneContainerViewControllerDelegate;
class PaneFileView;
class PaneHeaderView;
class PathBarView;
class PreviewPanel;
class QAction;
class QVBoxLayout;
class RenameReselection;
class Scheduler;
class SearchFilterBarView;
class SearchManager;
class SmartRenameWindowController;
class TagQuickPickerHoverButton;
class TagQuickPickerRow;
class ThumbnailService;
class UndoManager;
class ViewFocusGate;

// What a pane runs on; tests replace the timers, the shared services, the questions and the
// commands that later parts of the application provide.
struct PaneEnvironment
{
    Scheduler *scheduler = nullptr;              // none: the system scheduler
    Clock *clock = nullptr;                      // deadlines of tab restores; none: the steady clock
    FileOperationManager *fileOperations = nullptr; // none: the shared manager
    DropZoneManager *dropZone = nullptr;         // none: the shared manager
    PreviewPanel *previewPanel = nullptr;        // none: the shared panel
    SearchManager *searchManager = nullptr;      // none: the shared search engine
    ThumbnailService *thumbnails = nullptr;      // pictures of files' content; none: the shared service
    int searchBarSlideMs = 200;                  // how long the search bar takes to slide in or out
    // Asked before a file that can run by itself is opened; none: a message box (Cancel default).
    DefaultApplicationOpener::Confirmation confirmOpeningProgram;
    // Shows why a typed name cannot be used; none: a message box.
    std::function<void(const QString &message)> showNameProblem;
    // Replaces what Ctrl+Backspace does; none: the pane's own deleteSelectedItems().
    std::function<void(PaneContainerViewController &)> deleteSelectedItems;
    // Replaces what opening a zip archive does; none: the pane's own extractArchive().
    std::function<void(PaneContainerViewController &)> extractArchive;
    // What the archive commands run on (tracker, dialogs, tools); a missing password prompter
    // becomes the pane's own dialogs.
    PaneArchiveEnvironment archive;
    // Replaces the context menus the pane builds (the items still become the selection).
    std::function<std::unique_ptr<QMenu>(PaneContainerViewController &, const FileItemList &, const QRect &)>
        makeItemContextMenu;
    // The extension actions offered and run; none: the shared manager (the Services folder).
    ExtensionActionManager *extensionActions = nullptr;
    // Shows a failed extension action (title, text); none: the failure alert.
    std::function<void(const QString &title, const QString &text)> showExtensionActionFailure;
    FolderCommandServices folderCommands;
    // Asks for the folder an orphan of the drop zone belongs in; none: the folder dialog.
    OriginalLocationChooser::Chooser chooseOriginalLocation;
    ItemCommandServices itemCommands;
};

// One browser pane: a folder shown in one file view (list, icon or column) with a header above
// and a path bar below. It owns its BrowserViewModel and follows it through queued subscriptions,
// answers its file view's calls, selects what file operations produce once it is listed, keeps
// its owner informed of activation and selection, drives the preview panel while it is the
// active pane, and answers a few keys. Main thread only.
//
// Top to bottom: header (26 px, 3 px below the top edge while shown), a 1-px separator strip,
// the 3-px active-indicator strip (its space is kept while hidden), the file view, the 24-px
// path bar.
class PaneContainerViewController : public QWidget,
                                    public FileViewControllerDelegate,
                                    public OperationSelectionReceiver,
                                    public PreviewPanelController,
                                    public DropZoneStatusBarDelegate,
                                    private PaneSelectionHost
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 26;
    static constexpr int kHeaderTopInset = 3;
    static constexpr int kSeparatorHeight = 1;
    static constexpr int kIndicatorHeight = 3;
    static constexpr int kPathBarHeight = 24;
    static constexpr int kPaneTabLimit = 5;
    static constexpr int kSkipNextColumnResetMs = 500;

    // initialURL: the first folder; none: the home folder.
    explicit PaneContainerViewController(const std::optional<QUrl> &initialURL = std::nullopt,
                                         PaneEnvironment environment = {}, QWidget *parent = nullptr);
    ~PaneContainerViewController() override;

    // The owner, held weakly: lifetime is an object that dies with it.
    void setDelegate(PaneContainerViewControllerDelegate *delegate, QObject *lifetime);
    PaneContainerViewControllerDelegate *delegate() const;

    BrowserViewModel *viewModel() const { return m_viewModel.get(); }
    PaneHeaderView *paneHeaderView() const { return m_header; }
    PathBarView *pathBarView() const { return m_pathBar; }
    QWidget *contentContainerView() const { return m_contentContainer; }
    AppearanceLayerView *activeIndicatorView() const { return m_activeIndicator; }
    AppearanceLayerView *indicatorBottomBorderView() const { return m_indicatorBorder; }
    PaneFileView *fileView() const { return m_fileView.get(); }
    QWidget *currentViewController() const;
    const QString &paneDragSourceID() const { return m_paneDragSourceID; }
    const std::optional<QUrl> &initialURL() const { return m_initialURL; }
    PaneTabs &paneTabs() { return *m_tabs; }
    UndoManager &undoManager() const;

    // Active state, written by the owner.
    // A pane made active while the preview panel is open takes the panel over.
    void setIsActivePane(bool active);
    // Its window became the active one: as that window's active pane, the pane takes the open
    // preview panel over from a pane of another window.
    void windowDidBecomeKey();
    bool isActivePane() const override { return m_isActivePane; }
    void updateActiveIndicator();
    void updateIndicatorBorderColor();

    // Drop-zone mode: the pane shows the drop zone's holding folder in a layout of its own (list
    // or icon), with the drop-zone status bar where the path bar was, an empty state while the
    // folder holds nothing, no hierarchy navigation and an orange indicator; it remembers the
    // folder and view mode it showed before. Each change of mode posts dropZoneStateChanged with
    // the pane once; a call in the wrong mode does nothing.
    bool isDropZoneMode() const override { return m_isDropZoneMode; }
    void setIsDropZoneMode(bool dropZone);
    const std::optional<QUrl> &savedNormalURL() const { return m_savedNormalURL; }
    void setSavedNormalURL(const std::optional<QUrl> &url) { m_savedNormalURL = url; }
    const std::optional<ViewMode> &savedNormalViewMode() const { return m_savedNormalViewMode; }
    int dropZoneViewMode() const { return m_dropZoneViewMode; }
    DropZoneManager &dropZoneManager() const { return m_dropZone; }
    // False (with a beep) when the holding folder cannot be made or shown; nothing has changed then.
    bool enterDropZoneMode();
    // restoreLocation: back to the folder shown before; the view mode is the override, else the
    // one shown before.
    void exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation);
    // Leaves the drop zone where the model is, for a navigation that follows at once.
    void leaveDropZoneMode() { exitDropZoneMode(std::nullopt, false); }
    void updateDropZoneEmptyState(int itemCount);
    void installDropZoneStatusBar(int orphanCount);
    DropZoneStatusBarView *dropZoneStatusBar() const;
    DropZoneEmptyStateView *emptyStateView() const;
    // The number of orphaned drop-zone files found by the last count in drop-zone mode.
    std::optional<int> dropZoneOrphanCount() const { return m_dropZoneOrphanCount; }

    // DropZoneStatusBarDelegate. The popovers open above their anchor, a new one per click; the
    // pane keeps none of them.
    void switchDropZoneViewMode(int mode) override;
    void showDropZoneCleanupPopover(QWidget *anchor) override;
    void showDropZoneWarningPopover(QWidget *anchor) override;

    // The drop zone's item commands (the drop-zone pane's context menus): the selected staged
    // items, or all of them, back where they came from, the pane reloading at the end; and a
    // new folder of origin for the first selected item (in view order), asked with a folder
    // chooser.
    void putBackSelected();
    void putBackAll();
    void respecifyOriginalLocation();

    void cancelInlineRename();
    void discardInlineTagEditing();
    void focusFileView() override;
    // The keyboard focus is in the file view (or its open name editor).
    bool isFileViewFocused() const;
    // The keyboard focus is in one of the file view's item views (a column, a row's name
    // editor), not on one of the view's own controls (the column preview's tag balls).
    bool keysAreInFileViewItems() const;
    void applyPaneHeaderVisibility();
    QUrl displayedDirectoryURL() const;
    void updateHeaderFolderButton(const QUrl &folder);

    // File view hosting.
    void switchViewMode(ViewMode mode);
    // The next change of the folder leaves the column chain as it is (a pane tab rebuilt it from
    // memory); the mark lapses after half a second.
    void setSkipNextColumnResetOnCurrentURLChange(bool skip);
    // Until then (on the pane's clock) item changes leave a shown column view as it is; the drop
    // zone's empty state still follows them.
    void setSuppressColumnItemsReloadUntil(const QDateTime &until) { m_suppressColumnItemsReloadUntil = until; }
    bool skipsNextColumnResetOnCurrentURLChange() const { return m_skipNextColumnReset; }
    QUrl effectiveDirectoryURL() const;
    void goForward();
    void reloadContents() override;
    // A callback for popovers that changed files: reloads while the pane exists.
    std::function<void()> reloadCallback();

    // FileViewControllerDelegate
    void fileViewDidBecomeActive() override;
    void fileViewSelectionDidChange(const FileItemList &items) override;
    std::shared_ptr<void> programmaticSelection() override;
    void openItem(const FileItemPtr &item) override;
    void navigateIntoItem(const FileItemPtr &item) override;
    void commitInlineRename(const FileItemPtr &item, const QString &newName) override;
    void toggleQuickLook() override;
    std::unique_ptr<QMenu> makeItemContextMenu(const FileItemList &items, const QRect &anchorInWindow) override;
    void fileViewDidReadItemsAgain(const FileItemList &items) override;
    bool mayMoveKeysIntoViewNow(const QObject *context, std::function<void()> then) override;

    // Renames.
    void restoreSelectionAfterRename(const QUrl &url, bool animated);
    void beginInlineRename();
    // The pane's Rename command: an inline rename of the selection, when there is one.
    void renameItem();
    void scheduleSelectAndScroll(const QUrl &url, int attempt, int maxAttempts);

    // Selection after operations.
    void scheduleSelection(const QList<QUrl> &urls, bool makeFirstResponder, int restoreSequence, bool force,
                           std::function<void()> completion = {});
    void selectItemsAfterOperation(const QList<QUrl> &urls) override;
    // Shows the items' folder with them selected (only the first when they lie in several);
    // takeFocus: the pane takes the keyboard focus and becomes the active pane.
    void revealItems(const QList<QUrl> &urls, bool takeFocus = true);
    void selectArchiveResult(const QUrl &url);
    void clearPendingOperationSelectionIntent();
    bool areURLsSelected(const QList<QUrl> &urls) const;
    void selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated) override;
    const OperationResultSelection &operationSelection() const { return *m_operationSelection; }
    const ActivationSuppressionCount &activationSuppression() const { return m_suppression; }

    // The archive commands (compress, extract) and their running jobs. The item menu sends
    // extractArchive and cleanExtractArchive; opening a zip archive sends extractArchive.
    PaneArchiveController &archiveController() const { return *m_archive; }
    void extractArchive();
    void cleanExtractArchive();
    // Search mode: the window's search field hands its text here (empty ends search mode);
    // searchModeExited is posted with the pane when search mode ends.
    void updateSearchQuery(const QString &query);
    void exitSearchMode();
    SearchFilterBarView *searchFilterBarView() const;
    // The controls of the pane that the keyboard reaches besides the file view, in the order Tab
    // takes: the search bar's above the view, and the view's own (the column preview's) after it.
    QList<QWidget *> keyboardControlsAboveFileView() const;
    QList<QWidget *> keyboardControlsInFileView() const;
    PaneSearch &paneSearch() const { return *m_search; }

    // The menu of a path-bar button: the folder in a new pane tab (below the tab limit), in a new
    // window, in the terminal (not for the system's own folders), its path in five notations,
    // and the folder shown in the file manager. Entries are decided now, not when it opens.
    QMenu *makePathBarFolderMenu(const QUrl &folder);
    // Folder commands of the menus; each acts on the folder its menu entry carries (QAction data).
    void openFolderInNewPaneTabFromContextMenu(QAction *sender);
    void openFolderInNewWindowFromContextMenu(QAction *sender);
    void openFolderInTerminalFromContextMenu(QAction *sender);
    void showInFinderFromContextMenu(QAction *sender);
    void copyPathFromContextMenu(QAction *sender);
    // Appends Copy Path with its submenu of notations for urls; nothing for none.
    void makeCopyPathMenuItem(QMenu &menu, const QList<QUrl> &urls);
    void openFolderInTerminal(const QUrl &folder);
    // A system location the folder commands leave alone (no terminal opens there).
    static bool isProtectedLocation(const QUrl &url);

    // Folder commands of the context menus. The folder a right click stands for: the shown
    // folder for a click on empty space, the one folder (or the folder an alias leads to)
    // clicked, else none; none in the drop zone.
    std::optional<QUrl> contextMenuFolderURL(const FileItemList &items) const;
    // The folder in a new tab of the other top pane (from the bottom pane: the left one), or of
    // the bottom pane (three-pane mode is switched on for it); a beep without a target or at
    // the target's tab limit.
    void openFolderInAdjacentPaneNewTabFromContextMenu(QAction *sender);
    void openFolderInDownPaneNewTabFromContextMenu(QAction *sender);
    // The selection (nothing selected: the folder shown) in the desktop's file manager; the
    // active pane only.
    void handleShowInFinder();
    // Context menus. Built afresh at every opening (makeItemContextMenu): the clicked items become
    // the model's selection in one step, then the menu for them is made: the item menu, the
    // empty-space menu, each in and out of the Trash, or the drop zone's. Its items send their
    // commands to performItemMenuAction, as long as the pane lives.
    ItemMenuContext itemMenuContext(const FileItemList &items) const;
    void performItemMenuAction(QAction *item);
    // The edit items (cut:, copy:, paste:, selectAll:, openSmartRename:) act in the active pane only.
    void validateItemMenuEdits(QMenu &menu);
    // The menu of the selection below sender (the toolbar's action button); a beep without one.
    void showActionMenu(QWidget *sender);
    // The colours every item and any item carries, each item's tags read once.
    TagColorSummary tagStatesForItems(const FileItemList &items) const;
    // Where popovers opened from the menu stand: the anchor (in window coordinates; none or an
    // empty one: the pointer) clamped into the window and moved off the items, and the side with
    // room. Recorded at every opening.
    void recordContextMenuAnchor(const std::optional<QRect> &anchorInWindow);
    const std::optional<QRect> &lastContextMenuAnchorRectInContentView() const { return m_lastContextMenuAnchor; }
    const std::optional<Qt::Edge> &lastContextMenuPopoverPreferredEdge() const { return m_lastContextMenuEdge; }
    // The model's active folder (the focused column), else the folder shown.
    QUrl activeFolderURL() const;
    QList<QUrl> selectedURLs() const;

    // Tag commands of the menus: a colour from the Tag submenu (its tag; checked: every item has
    // it, so it goes) or from a dot (added to all unless all have it, then removed from all),
    // every tag removed, and the tag-name editor next to the items. Each edit reloads the listing.
    void toggleTag(QAction *sender);
    void handleTagQuickPickerDotButton(TagQuickPickerRow *row, TagQuickPickerHoverButton *dot);
    void applyColorTagToggle(const QList<QUrl> &urls, TagColor color, bool currentlyOn);
    void toggleColorTagOnItems(int colorNumber, const QList<QUrl> &urls);
    void removeAllTagsFromSelection();
    void editTagNamesFromContextMenu(QAction *sender);
    void showTagEditorPopover(const QList<QUrl> &urls, const QRect &anchor, QWidget *anchorView, Qt::Edge edge);

    // New Folder with Selection: a folder beside the first selected item (never onto an existing
    // name), the selection moved into it (one step of undo), then its name edited in place. A
    // folder that cannot be made is one failed operation in the progress display.
    void newFolderWithSelection();
    void finishNewFolderWithSelection(bool success, const QUrl &folder);
    // Makes parent/name, else "name 1", "name 2"...; error: 0, or the errno of the failure.
    static QByteArray createFolderBeside(const QByteArray &parent, const QString &name, int &error);

    // Extension actions started from this pane: the selection (else the active folder) goes to
    // the action; while it runs its menu entry is disabled here; its end reloads the listing, and
    // a failure becomes one failed operation and an alert.
    const QSet<QString> &runningExtensionActionIDs() const { return m_runningExtensionActionIDs; }
    void runExtensionActionFromContextMenu(QAction *sender);
    void handleExtensionActionResult(const ActionRunResult &result, const ActionDefinition &action);
    void showExtensionActionFailure(const ActionDefinition &action, const ActionRunResult &result);
    static QString extensionActionFailureText(const ActionRunResult &result);
    ExtensionActionManager &extensionActionManager() const;

    // Observed notifications and commands.
    void refreshTagDisplay();
    void makeAliasForSelection();
    void makeAliasFromContextMenu() { makeAliasForSelection(); }
    // Show Package Contents: the first selected item, in the view's order, when it is a package,
    // opens in a window of its own.
    void showPackageContents();

    // New items. New folders are made in the active pane only; each new item is selected and
    // its name opened for editing once the listing shows it.
    void handleNewFolder();
    void createNewFolder();
    void createNewFolderAndRename();
    // An empty text file; a file from the template whose index the menu entry carries (tag).
    void createNewFileDefault();
    void createNewFileFromTemplate(QAction *sender);
    void createNewFile(const QString &extension, const QString &content);
    // The template menu of the toolbar's New File button, below button (a beep in the drop zone
    // and the Trash; no templates: an empty text file at once).
    void showNewFileMenu(QWidget *button);
    // The folder that receives new items: the active directory (else the folder shown) when it
    // is a folder, its folder when it is a file, else the folder shown, even when that is gone
    // (so that creating fails, naming it, and nothing is made anywhere else).
    QUrl targetDirectoryForNewItems() const;
    // The main window this pane is in, as the origin of the operations it starts: their failures
    // and notifications belong to it, whichever window is in front when they end. Outside any
    // main window: the window of the current user action.
    std::optional<QUuid> originWindowID() const;
    // Waits (at most ten tries, 0.1 s apart) until the item exists, then selects it and starts
    // editing its name.
    void beginRenamingNewItem(const QUrl &url, int attempt);
    static constexpr int kNewItemRenameAttempts = 10;

    // Trash and deletion (the active pane only). In the Trash, Delete asks and deletes for good;
    // elsewhere it moves the selection to the Trash.
    bool isShowingTrash() const override;
    void handleDelete() { deleteSelectedItems(); }
    void deleteSelectedItems();
    void confirmPermanentDelete(const QList<QUrl> &urls);
    // Asks, then deletes what the Trash holds at this moment (and nothing that arrives later).
    void emptyTrashFromCurrentFolder();
    void finishItemRemoval(const QList<QUrl> &urls);

    // Edit commands (the active pane only) and their validation. Actions are named as the
    // menus name them: "copy:", "cut:", "paste:", "duplicate:", "selectAll:", "openSmartRename:",
    // "undo:", "redo:".
    void copy();
    void cut();
    void paste();
    void duplicate();
    void selectAll();
    struct EditValidation
    {
        bool enabled = true;
        std::optional<QString> title; // Undo and Redo: the title naming the action
    };
    // none for actions that are no edit command (their items keep the state they were built with).
    std::optional<EditValidation> validateEditCommand(const QString &action) const;
    bool canPerformEditCommand(const QString &action) const;
    void performEditCommand(const QString &action);
    // Applies validateEditCommand to a menu item by its action name; returns its enabled state.
    bool validateMenuItem(QAction *item) const;
    void duplicateSelectedItem();
    // The selection's file URLs on the clipboard, and nothing else.
    void copyItems();

    // Reveal in another pane: the other pane shows the selection in its folder; this pane keeps
    // its folder, selection and activity.
    void revealInAdjacentPane();
    void revealInDownPane();
    void revealInLeftPane();
    void revealInRightPane();
    void revealSelectionInDirection(AdjacentPaneDirection direction);
    // side: left or right, a pane by its place.
    void revealSelectionInNamedPane(AdjacentPaneDirection side);

    // Opening.
    void openSelectedItems();
    void quickLookAction() { toggleQuickLook(); }
    // One window per item; with Alt held and two or more items, one summary.
    void showInfo();
    void showSummaryInfo();
    // The selection with the application whose desktop entry the menu entry carries (data).
    void openWithApplication(QAction *sender);
    // The selection with an application the person picks.
    void openWithOther();
    void shareSelectedItems();
    ApplicationCatalog &applicationCatalog() const;
    // The order of the Open With menu: the default application first, then by name.
    static bool isApplicationOrderedBefore(const QUrl &a, const QUrl &b, const std::optional<QUrl> &defaultApplication,
                                           const std::function<QString(const QUrl &)> &displayName);
    struct OpenWithCandidates
    {
        QList<QUrl> applications; // sorted for the menu
        std::optional<QUrl> defaultApplication;
        QHash<QUrl, QString> displayNames; // of every application listed
    };
    // The applications that open every one of the items, sorted, and the first item's default.
    OpenWithCandidates openWithCandidates(const FileItemList &items) const;

    // Smart rename: the selection, sorted by name, in the smart-rename sheet; the results it
    // applies are renamed one by one as one tracked operation and one step of undo.
    void openSmartRename();
    void openSmartRenameForSelection();
    void applySmartRenameResults(const SmartRenamePreviewResults &results);
    SmartRenameWindowController *smartRenameWindowController() const;

    void beep() const;

    // Preview panel.
    void setInlinePreviewSuspendedForQuickLook(bool suspended);
    PreviewPanel &previewPanel() const;
    bool acceptsPreviewPanelControl(PreviewPanel &panel) override;
    void beginPreviewPanelControl(PreviewPanel &panel) override;
    void endPreviewPanelControl(PreviewPanel &panel) override;
    int numberOfPreviewItems(PreviewPanel &panel) override;
    std::optional<QUrl> previewItemAt(PreviewPanel &panel, int index) override;
    bool previewPanelHandleKeyEvent(PreviewPanel &panel, QKeyEvent &event) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Closes the preview panel when it shows and this pane drives it; false otherwise.
    bool closeQuickLookItDrives();
    // The panel this pane drives shows its item anew when a listing or a refresh changed it.
    void refreshQuickLookItDrives();
    // The open panel, driven by another pane, follows this one.
    void takeOverOpenQuickLook();
    // PaneSelectionHost
    BrowserViewModel &paneModel() const override { return *m_viewModel; }
    PaneFileView *currentFileView() const override { return m_fileView.get(); }
    int paneTabRestoreSequence() const override { return m_tabs->paneTabRestoreSequence(); }
    std::optional<int> pendingPaneTabRestoreSequence() const override { return m_tabs->pendingPaneTabRestoreSequence(); }

    void setupViews();
    void setupBindings();
    void setupObservers();
    void handleCurrentURL(const QUrl &url);
    void handleActiveDirectoryURL(const QUrl &url);
    void handleItems();
    void handleRefreshedItems();
    void followReadItemsOutsideTheRows(const FileItemList &items);
    void broadcastFolderChangeIfActive();
    std::unique_ptr<PaneFileView> makeFileView(ViewMode mode);
    void removeFileView();
    void hostFileView(std::unique_ptr<PaneFileView> view);
    bool canShowDropZoneFolder();
    void refreshDropZoneOrphans();
    void activateFromDropZoneViews();
    bool confirmOpeningProgram(const QString &name);
    void showNameProblem(const QString &message);
    void setupItemCommandObservers();
    // Where a folder to enter leads: an alias's known target, else the item itself; none for
    // what is not a folder to enter.
    static std::optional<QUrl> folderDestination(const FileItem &item);
    // Makes items the pane's record of the selection and tells the window, the active tab and an
    // open preview panel.
    void publishSelection(const FileItemList &items);
    void openWithDefaultApplication(const QUrl &url);
    bool revealInFileManager(const QList<QUrl> &urls, bool folders);
    void openFolderInOtherPaneNewTab(QAction *sender, AdjacentPaneDirection direction);
    void revealInTarget(PaneContainerViewController *target, const QList<QUrl> &urls);
    std::function<void(bool)> reloadListingAfterTagChange();
    void recordNewFolderFailure(const QUrl &destination, const QString &message);

    PaneEnvironment m_env;
    Scheduler &m_scheduler;
    FileOperationManager &m_fileOperations;
    DropZoneManager &m_dropZone;
    const QString m_paneDragSourceID;
    const std::optional<QUrl> m_initialURL;
    PaneContainerViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateLifetime;
    bool m_isActivePane = false;
    bool m_isDropZoneMode = false;
    std::optional<QUrl> m_savedNormalURL;
    std::optional<int> m_dropZoneOrphanCount;
    int m_orphanCountGeneration = 0;
    std::optional<ViewMode> m_savedNormalViewMode;
    int m_dropZoneViewMode = 1; // icon, as a new pane starts
    PaneTabs *m_tabs = nullptr;
    bool m_skipNextColumnReset = false;
    QDateTime m_suppressColumnItemsReloadUntil;
    quint64 m_skipNextColumnResetGeneration = 0;
    ActivationSuppressionCount m_suppression;

    std::unique_ptr<MessageBoxTrashAccessAlertPresenter> m_trashAlert;
    DefaultApplicationOpener m_opener;
    // Declared after the services it calls, so it goes first.
    std::unique_ptr<BrowserViewModel> m_viewModel;

    QVBoxLayout *m_layout = nullptr;
    PaneHeaderView *m_header = nullptr;
    AppearanceLayerView *m_indicatorBorder = nullptr;
    AppearanceLayerView *m_activeIndicator = nullptr;
    QWidget *m_contentContainer = nullptr;
    PathBarView *m_pathBar = nullptr;
    std::unique_ptr<PaneFileView> m_fileView;
    // A focus asked for while the view was missing or hidden, given as soon as it shows.
    bool m_focusFileViewWhenShown = false;
    QPointer<DropZoneStatusBarView> m_dropZoneStatusBar;
    QPointer<DropZoneEmptyStateView> m_emptyStateView;

    std::unique_ptr<PaneArchiveHost> m_archiveHost;
    std::unique_ptr<ArchivePasswordPrompter> m_archivePrompter;
    // After its host and prompter, so it goes first; its jobs then see the pane has gone.
    std::unique_ptr<PaneArchiveController> m_archive;

    // Every move of the keys into the view that the pane asks for passes it (an open popup holds
    // them until it closes).
    ViewFocusGate *m_viewFocusGate = nullptr;
    OperationResultSelection *m_operationSelection = nullptr;
    RenameReselection *m_renameReselection = nullptr;
    NewItemRenameRetry *m_newItemRename = nullptr;
    PaneSearch *m_search = nullptr;
    QPointer<SmartRenameWindowController> m_smartRenameWindow;
    std::unique_ptr<QMenu> m_newFileMenu;
    std::optional<QRect> m_lastContextMenuAnchor;
    std::optional<Qt::Edge> m_lastContextMenuEdge;
    QSet<QString> m_runningExtensionActionIDs;
};
