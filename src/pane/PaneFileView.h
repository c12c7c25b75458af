#pragma once

#include "browser/ViewMode.h"
#include "platform/PathKeySet.h"

#include <QList>
#include <QRect>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;
class ViewFocusGate;

// The file view a pane shows, as the pane drives it: one adapter per kind of view over that
// view's public operations, so the pane and its selection machinery depend on no view class. The
// adapter does not own the view's widget (the pane's content container does) and lives exactly as
// long as the widget is hosted. Main thread only.
class PaneFileView
{
public:
    // focusGate: the pane's gate for the moves of the keys into the view that the pane asks for
    // (focus and every focus flag below); none lets every move through.
    explicit PaneFileView(ViewFocusGate *focusGate = nullptr) : m_focusGate(focusGate) {}
    virtual ~PaneFileView() = default;

    virtual ViewMode mode() const = 0;
    virtual QWidget *widget() const = 0;

    // The model published its items.
    virtual void reloadItems() = 0;
    // The model read some of its items anew, in place (the same entries, perhaps in a new
    // order): the view updates those rows and keeps everything else, an open name editor too.
    virtual void refreshItems() { reloadItems(); }
    // Tags changed somewhere: redraws what shows tags, reloading nothing.
    virtual void refreshTagDisplay() = 0;
    // Ends every inline rename of the view without committing it.
    virtual void cancelInlineRename() = 0;
    // Starts editing the name of the selected item.
    virtual void beginInlineRename() = 0;
    // Gives the view the keyboard focus (when it is in a window).
    virtual void focus() = 0;
    // The controls inside the view that Tab reaches after the view itself (column view: its
    // preview's tag buttons).
    virtual QList<QWidget *> keyboardControls() const { return {}; }
    // Selects the listed URLs among the view's items (others are ignored), replacing the
    // selection, and reports the change to the pane before it returns.
    virtual void selectItems(const QList<QUrl> &urls, bool focus, bool animated) = 0;
    // Tells the pane what the view draws selected when a pass made with the view's reports muted
    // (the column view's chain) changed it; views whose every selection is reported do nothing.
    virtual void reportDrawnSelection() {}
    // Selects the item, scrolls to it and starts editing its name a moment later.
    virtual void selectItemAndBeginRename(const QUrl &url) = 0;

    // Selection after operations.
    // Selects only when every URL is listed, else changes nothing (list view); focus: the view
    // takes the keys as well.
    virtual bool trySelectItems(const QList<QUrl> &urls, bool animated, bool focus)
    {
        Q_UNUSED(urls);
        Q_UNUSED(animated);
        Q_UNUSED(focus);
        return false;
    }
    // Selects the one item an archive operation produced, in the way of the view; focus: the view
    // takes the keys as well (the list view leaves them to its pane).
    virtual void selectArchiveResult(const QUrl &url, bool animated, bool focus) = 0;
    // Clears the view's own selections before an archive result is selected (column view).
    virtual void clearSelectionForArchiveResult() {}
    // Leads the view to folder, re-reads it and runs then once it has settled (column view);
    // views without a chain of folders never run then.
    virtual void revealFolderThen(const QUrl &folder, std::function<void()> then)
    {
        Q_UNUSED(folder);
        Q_UNUSED(then);
    }
    // Selects the URLs and brings the columns right of them in line (column view); keys are the
    // URLs' path keys, which the caller has made already; focus: the column of the selection takes
    // the keys as well.
    virtual void selectItemsAndSyncColumns(const QList<QUrl> &urls, const PathKeySet &keys, bool focus)
    {
        Q_UNUSED(urls);
        Q_UNUSED(keys);
        Q_UNUSED(focus);
    }
    // Runs then once the listings the view makes itself have arrived (column view: its deeper
    // columns, read on workers); at once in views that show only the model's items.
    virtual void performAfterListingsSettle(std::function<void()> then) { then(); }

    // Selects every item the view lists (column view: those of the focused column).
    virtual void selectAll() {}
    // Column view only: columns of removed folders close at once.
    virtual void removeDeletedItems(const QList<QUrl> &urls) { Q_UNUSED(urls); }
    // The rectangle around the rows or cells that show urls, in window coordinates; none when
    // none of them is shown.
    virtual std::optional<QRect> selectionAnchorRect(const QList<QUrl> &urls) const
    {
        Q_UNUSED(urls);
        return std::nullopt;
    }

    // Column view only: the chain starts again at the model's current folder.
    virtual void rebuildFromCurrentDirectory() {}
    // Column view only: closes the preview's tag-name editor without saving.
    virtual void discardInlineTagEditing() {}
    // Column view only: the preview column stops (or resumes) its inline preview while the preview
    // panel is open.
    virtual void setInlinePreviewSuspendedForQuickLook(bool suspended) { Q_UNUSED(suspended); }

protected:
    // Whether a move of the keys the pane asked for (asked) is made now; one that must wait for an
    // open popup is made by the pane once the popup has closed.
    bool keysMoveNow(bool asked) const;
    ViewFocusGate *focusGate() const { return m_focusGate; }

private:
    ViewFocusGate *m_focusGate = nullptr;
};
