#pragma once

#include "browser/FileItem.h"

#include <QList>
#include <QRect>
#include <QUrl>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QObject;

// How a file view (list or icon) reaches the pane that owns it. The pane implements it; the view
// holds it weakly (a guard object tells the view when the pane is gone) and calls it on the main
// thread only.
class FileViewControllerDelegate
{
public:
    virtual ~FileViewControllerDelegate() = default;

    // The person acted in the view (a click, a key): the pane becomes the active pane of its
    // window. Only the person's input calls it, and the pane acts on it only while its view holds
    // the keys, which the person's press or Tab gave it: a selection the program makes never
    // moves the activity, whatever path it takes.
    virtual void fileViewDidBecomeActive() = 0;
    // The view's selection, in the view's order, becomes the model's selection. It never makes the
    // pane active: the person's part of a change is told by fileViewDidBecomeActive.
    virtual void fileViewSelectionDidChange(const FileItemList &items) = 0;
    // While the returned guard lives the pane counts as selecting programmatically: even a view
    // holding the keys does not activate its pane (keeping a selection across a reload, one it
    // was asked to make).
    virtual std::shared_ptr<void> programmaticSelection() = 0;
    // Folders are entered, archives extracted, anything else opened.
    virtual void openItem(const FileItemPtr &item) = 0;
    // Enters a folder (or the folder an alias points to); anything else is left alone.
    virtual void navigateIntoItem(const FileItemPtr &item) = 0;
    // Renames item to newName (already trimmed) and selects it under its new name.
    virtual void commitInlineRename(const FileItemPtr &item, const QString &newName) = 0;
    virtual void toggleQuickLook() = 0;
    // The context menu for items (empty: a click on empty space), anchored at a rectangle in
    // window coordinates. The pane makes exactly these items the model's selection. The view
    // takes the entries out of the returned menu; none gives an empty menu.
    virtual std::unique_ptr<QMenu> makeItemContextMenu(const FileItemList &items, const QRect &anchorInWindow) = 0;
    // Whether the pane is the active pane of its window.
    virtual bool isActivePane() const = 0;
    // Whether the pane shows the Trash, where its Delete asks and deletes for good: a view that
    // trashes its selection itself leaves its delete keys to the pane there.
    virtual bool isShowingTrash() const = 0;
    // Selects the items a file operation started in the view produced, once they are listed
    // (nothing while the pane shows the drop zone).
    virtual void selectItemsAfterOperation(const QList<QUrl> &urls) = 0;
    // The view read these entries anew itself, not through the pane's model (a deeper column
    // following what another program changed in its folder): whatever shows them apart from the
    // rows (the preview panel, info windows) follows.
    virtual void fileViewDidReadItemsAgain(const FileItemList &items) = 0;
    // Whether the view may move the keys into itself now, on the program's behalf (columns built
    // anew, a name editor opened for a new item). Not while a popup or a keyboard-mode menu bar
    // holds them: Qt goes on sending the keys there, and the view would be drawn as holding keys
    // it does not get. The move then waits: then runs once the keys are free, after the pane has
    // given its view the keys if it is still the acting pane, unless context has gone.
    virtual bool mayMoveKeysIntoViewNow(const QObject *context, std::function<void()> then) = 0;
};
