#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// What a menu item carries besides its title: the name of the command it sends ("goBack:"),
// its tag (the workspace-tab items are found by theirs) and its key equivalent, plus the
// searches the menu code makes over a menu tree. Items are QActions; a submenu is the menu of
// its item.
class MenuItemInfo
{
public:
    static QString actionName(const QAction *item);
    static void setActionName(QAction *item, const QString &name);
    static qint64 tag(const QAction *item);
    static void setTag(QAction *item, qint64 tag);
    // The key of the item's first shortcut without its modifiers, in lower case ("i" for
    // Ctrl+Alt+I); empty without a shortcut.
    static QString keyEquivalent(const QAction *item);

    // The item's submenu, or none.
    static QMenu *submenu(const QAction *item);
    // The first of the menu's own items with the command, or none (submenus are not searched).
    static QAction *itemWithAction(const QMenu *menu, const QString &name);
    static QAction *itemWithTag(const QMenu *menu, qint64 tag);
    // The first of the menu's own items whose title, read without its mnemonic, equals one of
    // titles exactly, or none.
    static QAction *itemTitled(const QMenu *menu, const QStringList &titles);
    // A title as it reads without its mnemonic: "&File" and "ファイル(&F)" are "File" and "ファイル",
    // and "&&" stands for one ampersand ("Save && &Quit" reads "Save & Quit").
    static QString titleWithoutMnemonic(const QString &title);
    // Every item of the menu tree, depth first: each item followed at once by its submenu's items.
    static QList<QAction *> allMenuItems(const QMenu *menu);
    // The first item of the whole tree with the command, or none.
    static QAction *findInTree(const QMenu *menu, const QString &name);
};
