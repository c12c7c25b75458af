#pragma once

#include "browser/FileItem.h"
#include "commands/ActionDefinition.h"
#include "commands/ItemMenuEntry.h"
#include "commands/TagColorSummary.h"
#include "model/FileTemplate.h"

#include <QSet>
#include <functional>
#include <optional>

// What a pane's context menu is built from: the clicked items and what the pane, the
// clipboard, the drop zone, the Services folder and the settings say at this moment. The pane
// gathers it once per opening.
struct ItemMenuContext
{
    // Where the pane stands in its window, for the reveal items.
    enum class Placement { noWindow, bottomOfThree, other };

    struct Application
    {
        QUrl application;
        QString displayName;
        bool isDefault = false;
    };

    FileItemList items; // the clicked items, in the order given (empty: empty space)
    bool isDropZoneMode = false;
    bool isShowingTrash = false;
    QUrl shownFolder;   // the active folder of the pane, else the one it shows
    // The folder of the folder commands, with what they need to know of it.
    std::optional<QUrl> commandFolder;
    bool commandFolderExists = false;
    bool commandFolderIsProtected = false;
    int paneTabCount = 1;
    int paneTabLimit = 5;
    bool canPaste = false;
    bool hasListedItems = false;
    Placement placement = Placement::other;
    QList<ActionDefinition> extensionActions;
    QSet<QString> runningExtensionActionIDs;
    QList<FileTemplate> templates;
    QList<Application> openWithApplications; // sorted, the default first when it is among them
    TagColorSummary tags;
    // Drop zone: whether any staged item has an origin, whether this item has, and whether its
    // origin folder is gone. Only an item of the drop-zone folder itself can have either.
    bool dropZoneHasOriginals = false;
    std::function<bool(const FileItem &item)> dropZoneHasOriginal;
    std::function<bool(const FileItem &item)> dropZoneIsOrphan;
};

// The context menus of a pane, as entries: the item menu (in and out of the Trash), the
// empty-space menu (in and out of the Trash) and the drop zone's menu, with their submenus
// (reveal items, Open With, new items, tags, extension actions) and the folder commands.
// Pure functions of the context.
class ItemContextMenuLayout
{
public:
    static ItemMenuEntries build(const ItemMenuContext &context);

    static ItemMenuEntries itemMenu(const ItemMenuContext &context);
    static ItemMenuEntries trashItemMenu(const ItemMenuContext &context);
    static ItemMenuEntries emptySpaceMenu(const ItemMenuContext &context);
    static ItemMenuEntries trashEmptySpaceMenu(const ItemMenuContext &context);
    static ItemMenuEntries dropZoneMenu(const ItemMenuContext &context);

    static void addRevealItems(ItemMenuEntries &menu, const ItemMenuContext &context);
    static void addExtensionActionsItem(ItemMenuEntries &menu, const ItemMenuContext &context);
    static void addNewItemEntries(ItemMenuEntries &menu, const ItemMenuContext &context);
    static void addFolderGroup(ItemMenuEntries &menu, const ItemMenuContext &context);
    static ItemMenuEntries openWithSubmenu(const ItemMenuContext &context);
    static ItemMenuEntries tagSubmenu(const ItemMenuContext &context);

    // zip, tar, gz, bz2, xz, 7z, rar, in any letter case.
    static bool isArchive(const QUrl &url);
    static QList<QUrl> urlsOf(const FileItemList &items);
};
