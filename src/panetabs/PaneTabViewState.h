#pragma once

#include "browser/ViewMode.h"
#include "panetabs/PaneTabDisplayItem.h"
#include "panetabs/RuntimeColumnSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// A place in the column view: the selected item and the folder it makes active.
struct PaneColumnPlace
{
    std::optional<QUrl> selectedURL;
    std::optional<QUrl> activeDirectoryURL;
};

// What a pane's tabs read from and do to the pane: its model, the file view it shows, its
// drop-zone mode and its header. The pane implements it; tests use a fake. Main thread only.
class PaneTabViewState
{
public:
    virtual ~PaneTabViewState() = default;

    // Before the pane's view has loaded there is no model.
    virtual bool hasModel() const = 0;
    virtual std::optional<QUrl> savedNormalURL() const = 0;
    virtual std::optional<QUrl> initialURL() const = 0;
    virtual std::optional<ViewMode> savedNormalViewMode() const = 0;
    virtual bool isDropZoneMode() const = 0;
    virtual int dropZoneViewMode() const = 0; // list 0, icon 1
    virtual QByteArray dropZoneFolderPath() const = 0;

    virtual ViewMode viewMode() const = 0;
    // The model's selection in view order; a capture keeps the first.
    virtual QList<QUrl> selectedURLs() const = 0;
    // The first of them, without making the URLs of the rest.
    virtual std::optional<QUrl> firstSelectedURL() const
    {
        const QList<QUrl> urls = selectedURLs();
        return urls.isEmpty() ? std::nullopt : std::optional(urls.constFirst());
    }
    // Empty when there is none.
    virtual QUrl activeDirectoryURL() const = 0;
    // The folder of the pane's normal view (also in drop-zone mode).
    virtual QUrl effectiveDirectoryURL() const = 0;

    // The column view, when it is the shown file view.
    virtual bool isColumnViewShown() const = 0;
    virtual std::optional<PaneColumnPlace> columnDeepestSelection() const = 0;
    virtual PaneColumnPlace columnCurrentFolder() const = 0;
    virtual QList<QUrl> columnSelectedURLChain() const = 0;
    virtual QList<QUrl> columnEffectiveSelectionChain() const = 0;
    virtual void columnRestorePath(const QUrl &folder) = 0;
    virtual void columnRestoreSelectionChain(const QList<QUrl> &chain) = 0;
    // Keeps the column tables from reporting the selections a restore makes.
    virtual void setColumnSelectionReportsSuppressed(bool suppressed) = 0;
    // The shown column view's state in memory, and its rebuild from such a state without listing
    // any folder (false: refused, nothing changed). A pane without a column view has neither.
    virtual std::optional<RuntimeColumnSnapshot> captureColumnRuntimeSnapshot() const { return std::nullopt; }
    virtual bool restoreColumnRuntimeSnapshot(const RuntimeColumnSnapshot &snapshot)
    {
        Q_UNUSED(snapshot);
        return false;
    }
    // After the columns came back from memory: each takes what its folder holds now, through the
    // reads a change there would start (from the next turn on; nothing is listed during the call).
    virtual void readRestoredColumnsAgain() {}
    // A tab switch restores the columns from memory (keep true; false: it could not after all):
    // the coming change of the pane's folder must not start the chain again (for at most half a
    // second).
    virtual void keepRestoredColumnsThroughNavigation(bool keep) { Q_UNUSED(keep); }
    // Columns just restored from memory: changes of the pane's items until then (the listing the
    // switch's navigation brings) must not re-read the folders the restore meant to keep.
    virtual void suppressColumnItemsReloadUntil(const QDateTime &until) { Q_UNUSED(until); }

    virtual void changeViewMode(ViewMode mode) = 0;
    // Adds to the pane's history; a folder that is gone is refused by the model.
    virtual void navigate(const QUrl &folder) = 0;
    virtual void enterDropZoneMode() = 0;
    virtual void exitDropZoneMode(std::optional<ViewMode> viewModeOverride, bool restoreLocation) = 0;
    virtual void switchDropZoneViewMode(int mode) = 0;
    // Selects the URLs once they are listed, retrying for the restore with that sequence, and
    // runs completion when it ends.
    virtual void scheduleSelection(const QList<QUrl> &urls, int restoreSequence, std::function<void()> completion) = 0;
    virtual void selectURLsInCurrentView(const QList<QUrl> &urls, bool makeFirstResponder, bool animated) = 0;
    // While a token lives, selections the views report do not make the pane the active one.
    virtual std::shared_ptr<void> suppressActivation() = 0;
    // Whether the pane is its window's active pane: only then may a restore give its view the keys.
    virtual bool isActivePane() const = 0;

    virtual bool hasHeader() const = 0;
    virtual void showTabs(const QList<PaneTabDisplayItem> &items, const std::optional<QString> &selectedID) = 0;
    virtual void beep() = 0;
};
