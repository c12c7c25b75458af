#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMenu;

// Gives the standard items of the main menu their titles in the run's language, puts the
// application's name into the items that carry it and gives five items a symbol. It changes
// titles and images only: nothing is added, removed or reordered, and shortcuts, commands and
// tags stay as they are. Menus are found by their title in either language, items by their
// command (the Services and help items by their title).
class MainMenuLocalizer
{
public:
    // The name shown in the About, Quit and Help titles: the display name, else the
    // application name, else "Vellumarch".
    static QString applicationName(const QString &displayName, const QString &name);
    static QString applicationName();

    // The whole pass over mainMenu, whose items are the top-level menus.
    static void localizeMainMenu(QMenu *mainMenu, const QString &applicationName);

    // The first of the menu's own items with the command gets the title.
    static void setMenuItemTitleForAction(QMenu *menu, const QString &action, const QString &title);
    // The first of the menu's own items titled exactly one of candidates gets the title.
    static void setMenuItemTitleMatching(QMenu *menu, const QStringList &candidates, const QString &title);
    // The first item with the command gets the symbol; a symbol without an image clears it.
    static void setMenuItemSymbolImage(QMenu *menu, const QString &action, const QString &symbolName);

    // The titles the top-level menus carry in the two languages.
    static const QStringList fileTitles;
    static const QStringList editTitles;
    static const QStringList viewTitles;
    static const QStringList goTitles;
    static const QStringList windowTitles;
    static const QStringList workspaceTitles;
    static const QStringList helpTitles;
};
