#pragma once

#include <QString>
#include <QStringList>

// The app-wide notification names, posted on NotificationCenter::shared() on the main thread.
// Each value is the name itself. Posts carry no object unless noted:
// - threePaneModeToggled: the MainWindowController of the window to change;
// - threePaneModeStateChanged: the MainSplitViewController;
// - dropZoneStateChanged, searchModeExited: the pane;
// - directoryChanged from a pane model, fileSelectionChanged: the BrowserViewModel;
// - fileOperationStarted: the FileOperationInfo; fileOperationResultRecorded: the FileOperationResult.
// A directoryChanged without an object comes from a file operation (or undo, tags, ...) and asks
// every pane to reload; the pane model's own post after a load carries the model.
namespace AppNotification {

inline const QString developmentSupportVisibilityChanged = QStringLiteral("developmentSupportVisibilityChanged");
inline const QString fileOperationResultRecorded = QStringLiteral("fileOperationResultRecorded");
inline const QString newPaneTabRequested = QStringLiteral("newPaneTabRequested");
inline const QString closePaneTabRequested = QStringLiteral("closePaneTabRequested");
inline const QString toggleHiddenFiles = QStringLiteral("toggleHiddenFiles");
inline const QString showInFinder = QStringLiteral("showInFinder");
inline const QString newFolderRequested = QStringLiteral("newFolderRequested");
inline const QString deleteRequested = QStringLiteral("deleteRequested");
inline const QString getInfoRequested = QStringLiteral("getInfoRequested");
inline const QString summaryGetInfoRequested = QStringLiteral("summaryGetInfoRequested");
inline const QString directoryChanged = QStringLiteral("directoryChanged");
inline const QString fileSelectionChanged = QStringLiteral("fileSelectionChanged");
inline const QString threePaneModeToggled = QStringLiteral("threePaneModeToggled");
inline const QString threePaneModeStateChanged = QStringLiteral("threePaneModeStateChanged");
inline const QString statusBarVisibilityToggled = QStringLiteral("statusBarVisibilityToggled");
inline const QString activePaneViewModeChanged = QStringLiteral("activePaneViewModeChanged");
inline const QString cutStateChanged = QStringLiteral("cutStateChanged");
inline const QString duplicateRequested = QStringLiteral("duplicateRequested");
inline const QString makeAliasRequested = QStringLiteral("makeAliasRequested");
inline const QString smartRenameRequested = QStringLiteral("smartRenameRequested");
inline const QString activePaneURLChanged = QStringLiteral("activePaneURLChanged");
inline const QString dropZoneStateChanged = QStringLiteral("dropZoneStateChanged");
inline const QString sidebarVisibilityChanged = QStringLiteral("sidebarVisibilityChanged");
inline const QString fileTemplatesChanged = QStringLiteral("fileTemplatesChanged");
inline const QString fileOperationStarted = QStringLiteral("fileOperationStarted");
inline const QString allFileOperationsCompleted = QStringLiteral("allFileOperationsCompleted");
inline const QString transferStateChanged = QStringLiteral("transferStateChanged");
inline const QString searchModeExited = QStringLiteral("searchModeExited");
inline const QString workspaceLibraryDidChange = QStringLiteral("workspaceLibraryDidChange");
inline const QString paneHeaderVisibilityChanged = QStringLiteral("paneHeaderVisibilityChanged");
inline const QString dropZoneToolbarBadgeVisibilityChanged = QStringLiteral("dropZoneToolbarBadgeVisibilityChanged");
inline const QString iconDisplaySizeChanged = QStringLiteral("iconDisplaySizeChanged");
inline const QString tagsChanged = QStringLiteral("tagsChanged");

// Every app-wide name, in the order above.
inline const QStringList all = {
    developmentSupportVisibilityChanged,
    fileOperationResultRecorded,
    newPaneTabRequested,
    closePaneTabRequested,
    toggleHiddenFiles,
    showInFinder,
    newFolderRequested,
    deleteRequested,
    getInfoRequested,
    summaryGetInfoRequested,
    directoryChanged,
    fileSelectionChanged,
    threePaneModeToggled,
    threePaneModeStateChanged,
    statusBarVisibilityToggled,
    activePaneViewModeChanged,
    cutStateChanged,
    duplicateRequested,
    makeAliasRequested,
    smartRenameRequested,
    activePaneURLChanged,
    dropZoneStateChanged,
    sidebarVisibilityChanged,
    fileTemplatesChanged,
    fileOperationStarted,
    allFileOperationsCompleted,
    transferStateChanged,
    searchModeExited,
    workspaceLibraryDidChange,
    paneHeaderVisibilityChanged,
    dropZoneToolbarBadgeVisibilityChanged,
    iconDisplaySizeChanged,
    tagsChanged,
};

// User-info keys.
namespace Key {
inline const QString url = QStringLiteral("url");                     // file URL (QUrl) of the loaded folder
inline const QString selectedItems = QStringLiteral("selectedItems"); // the pane's new selection
inline const QString viewMode = QStringLiteral("viewMode");           // int: list 0, icon 1, column 2
inline const QString isDropZone = QStringLiteral("isDropZone");       // bool
inline const QString size = QStringLiteral("size");                   // double: clamped icon size
} // namespace Key

} // namespace AppNotification
