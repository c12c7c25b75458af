#pragma once

#include <QString>
#include <QStringList>

class UserDefaults;

// The items of the main toolbar: their identifiers, the default and the allowed lists, and the
// user's arrangement, kept under the defaults key "MainToolbar" (a changed identifier would
// lose every user's arrangement).
namespace MainToolbarItems {

inline const QString navigation = QStringLiteral("NavigationItem");
inline const QString viewMode = QStringLiteral("ViewModeItem");
inline const QString threePaneMode = QStringLiteral("ThreePaneModeItem");
inline const QString hiddenFiles = QStringLiteral("HiddenFilesItem");
inline const QString action = QStringLiteral("ActionItem");
inline const QString newFolder = QStringLiteral("NewFolderItem");
inline const QString newFile = QStringLiteral("NewFileItem");
inline const QString tag = QStringLiteral("TagItem");
inline const QString smartRename = QStringLiteral("SmartRenameItem");
inline const QString progress = QStringLiteral("ProgressItem");
inline const QString search = QStringLiteral("SearchItem");
inline const QString share = QStringLiteral("ShareItem");
// The two space kinds the toolbar makes itself.
inline const QString flexibleSpace = QStringLiteral("NSToolbarFlexibleSpaceItem");
inline const QString space = QStringLiteral("NSToolbarSpaceItem");

inline const QString defaultsKey = QStringLiteral("MainToolbar");
// Posted (no object) after the user changed the arrangement: every window rebuilds its toolbar.
inline const QString configurationChanged = QStringLiteral("mainToolbarConfigurationChanged");

QStringList defaultItemIdentifiers();
QStringList allowedItemIdentifiers();
bool isSpace(const QString &identifier);
// The localised name of an item in the customisation dialog.
QString paletteLabel(const QString &identifier);

// The stored arrangement without unknown identifiers and repeated items (spaces may repeat);
// the default list when nothing usable is stored.
QStringList storedItemIdentifiers(const UserDefaults &defaults);
void storeItemIdentifiers(UserDefaults &defaults, const QStringList &identifiers);

} // namespace MainToolbarItems
