#pragma once

#include "pane/ViewFocusGate.h"
#include "views/FileViewControllerDelegate.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <functional>

// A pane stand-in for file-view tests: records every call, in order, and answers from fields the
// test sets. Like the real pane it makes the menu's items the model selection it reports, and
// becomes active on fileViewDidBecomeActive unless suppressActivation is set or a guard of
// programmatic selection lives. Its gate for the view's own moves of the keys is a pane's, with
// no view of its own to focus when an open popup closes: the view's waiting moves do that.
class RecordingFileViewDelegate final : public QObject, public FileViewControllerDelegate
{
    Q_OBJECT
public:
    struct MenuRequest
    {
        FileItemList items;
        QRect anchor;
    };

    // Calls by name, in order ("fileViewDidBecomeActive", "fileViewSelectionDidChange", ...).
    QStringList calls;
    QList<FileItemList> selections;
    // The last selection reported, as a pane holds it: clear() keeps it.
    FileItemList held;
    // Per selection report, the person's input it was delivered as (UserInputMonitor; 0: none).
    QList<quint64> selectionInputs;
    FileItemList opened;
    FileItemList navigated;
    QList<std::pair<FileItemPtr, QString>> renames;
    int quickLookToggles = 0;
    QList<MenuRequest> menuRequests;
    QList<QList<QUrl>> operationSelections;
    // Entries the view read anew itself (not among the calls: views read without being asked).
    FileItemList itemsReadAgain;
    // Called with the entries of each such report, after they are recorded.
    std::function<void(const FileItemList &)> onItemsReadAgain;

    bool active = true;
    bool showingTrash = false;
    bool suppressActivation = false;
    // Guards of programmatic selection the view holds now; activation is off while any lives.
    int programmaticSelections = 0;
    // Entries the next menus get (titles); empty: an empty menu. makeMenu overrides.
    QStringList menuTitles;
    std::function<std::unique_ptr<QMenu>(const FileItemList &)> makeMenu;

    int count(const QString &call) const { return int(calls.count(call)); }
    void clear();

    void fileViewDidBecomeActive() override;
    void fileViewSelectionDidChange(const FileItemList &items) override;
    std::shared_ptr<void> programmaticSelection() override;
    void openItem(const FileItemPtr &item) override;
    void navigateIntoItem(const FileItemPtr &item) override;
    void commitInlineRename(const FileItemPtr &item, const QString &newName) override;
    void toggleQuickLook() override;
    std::unique_ptr<QMenu> makeItemContextMenu(const FileItemList &items, const QRect &anchorInWindow) override;
    bool isActivePane() const override { return active; }
    bool isShowingTrash() const override { return showingTrash; }
    void selectItemsAfterOperation(const QList<QUrl> &urls) override;
    void fileViewDidReadItemsAgain(const FileItemList &items) override
    {
        itemsReadAgain << items;
        if (onItemsReadAgain)
            onItemsReadAgain(items);
    }
    bool mayMoveKeysIntoViewNow(const QObject *context, std::function<void()> then) override
    {
        return m_focusGate.mayFocusNow(context, std::move(then));
    }

private:
    ViewFocusGate m_focusGate{[] {}, nullptr};
};
