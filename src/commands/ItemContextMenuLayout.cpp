#include "commands/ItemContextMenuLayout.h"

#include "platform/FilePath.h"
#include "platform/L10n.h"

namespace {

using Entry = ItemMenuEntry;

QString lowerExtension(const QUrl &url)
{
    const QByteArray name = FilePath::lastComponent(FilePath::fromUrl(url));
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : QString::fromUtf8(name.mid(dot + 1)).toLower();
}

Entry alternateOf(Entry entry, Entry::Alternate alternate)
{
    entry.alternate = alternate;
    return entry;
}

Entry withImage(Entry entry, bool small, const QString &accessibilityKey)
{
    entry.smallSymbol = small;
    entry.accessibilityKey = accessibilityKey;
    return entry;
}

Entry disabledUnless(Entry entry, bool enabled)
{
    entry.enabled = enabled;
    return entry;
}

QVariant urlList(const QList<QUrl> &urls)
{
    QVariantList list;
    for (const QUrl &url : urls)
        list.append(url);
    return list;
}

Entry copyPathEntry(const QList<QUrl> &urls)
{
    Entry entry;
    entry.kind = Entry::Kind::copyPath;
    entry.urls = urls;
    return entry;
}

// Rows 1 to 3 of the item menus: open, reveal, package contents.
void addOpeningRows(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    menu << Entry::command("common.open", "openSelectedItems", "arrow.up.forward.square");
    ItemContextMenuLayout::addRevealItems(menu, context);
    if (context.items.size() == 1 && context.items.constFirst()->isPackage())
        menu << Entry::command("menu.showPackageContents", "showPackageContents", "shippingbox");
}

// Rows 16 to 20: Quick Look, info, rename.
void addLookingRows(ItemMenuEntries &menu)
{
    menu << Entry::command("menu.quickLook", "quickLookAction", "eye", " ") << Entry::separatorEntry()
         << Entry::command("menu.showInfo", "showInfo", "info.circle", "i")
         << alternateOf(Entry::command("menu.summaryInfo", "showSummaryInfo", "info.circle", "i"), Entry::Alternate::option)
         << Entry::command("menu.rename", "renameItem", "pencil");
}

// Rows 34 to 39: folder commands, copy path, extension actions, show in the file manager.
void addClosingRows(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    ItemContextMenuLayout::addFolderGroup(menu, context);
    menu << Entry::separatorEntry() << copyPathEntry(ItemContextMenuLayout::urlsOf(context.items));
    ItemContextMenuLayout::addExtensionActionsItem(menu, context);
    menu << Entry::separatorEntry() << Entry::command("menu.showInFinder", "handleShowInFinder", "finder");
}

void addArchiveRows(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    const bool oneArchive = context.items.size() == 1 && ItemContextMenuLayout::isArchive(context.items.constFirst()->url());
    if (oneArchive) {
        menu << Entry::command("menu.extract", "extractArchive", "rectangle.expand.vertical");
        if (lowerExtension(context.items.constFirst()->url()) == QLatin1String("zip"))
            menu << Entry::command("menu.cleanExtract", "cleanExtractArchive", "rectangle.expand.vertical");
        return;
    }
    menu << Entry::command("menu.compress", "compressItems", "zipper.page")
         << alternateOf(Entry::command("menu.compressWithPassword", "compressItemsWithPassword", "zipper.page"),
                        Entry::Alternate::option)
         << Entry::command("menu.cleanCompress", "cleanCompressItems", "zipper.page")
         << alternateOf(Entry::command("menu.cleanCompressWithPassword", "cleanCompressItemsWithPassword", "zipper.page"),
                        Entry::Alternate::option);
}

Entry tagDotRow(const ItemMenuContext &context)
{
    Entry entry;
    entry.kind = Entry::Kind::tagDotRow;
    entry.urls = ItemContextMenuLayout::urlsOf(context.items);
    return entry;
}

} // namespace

QList<QUrl> ItemContextMenuLayout::urlsOf(const FileItemList &items)
{
    QList<QUrl> urls;
    urls.reserve(items.size());
    for (const FileItemPtr &item : items)
        urls.append(item->url());
    return urls;
}

bool ItemContextMenuLayout::isArchive(const QUrl &url)
{
    static const QStringList extensions{"zip", "tar", "gz", "bz2", "xz", "7z", "rar"};
    return extensions.contains(lowerExtension(url));
}

ItemMenuEntries ItemContextMenuLayout::build(const ItemMenuContext &context)
{
    if (context.isDropZoneMode)
        return dropZoneMenu(context);
    if (context.items.isEmpty())
        return context.isShowingTrash ? trashEmptySpaceMenu(context) : emptySpaceMenu(context);
    return context.isShowingTrash ? trashItemMenu(context) : itemMenu(context);
}

ItemMenuEntries ItemContextMenuLayout::itemMenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    addOpeningRows(menu, context);
    Entry openWith = Entry::command("menu.openWithApplication", QString());
    openWith.submenu = openWithSubmenu(context);
    menu << openWith << Entry::separatorEntry();

    Entry newFolder = Entry::command(L10n::countKey(QStringLiteral("menu.newFolderFromSelection.format"), context.items.size()),
                                     "newFolderWithSelection", "folder.badge.plus");
    newFolder.titleArguments = {QString::number(context.items.size())};
    menu << newFolder;
    addNewItemEntries(menu, context);
    menu << Entry::separatorEntry();
    addArchiveRows(menu, context);
    menu << Entry::separatorEntry();
    addLookingRows(menu);

    Entry smartRename = Entry::command("menu.smartRename", "openSmartRename:");
    smartRename.symbols = {"list.bullet.badge.ellipsis", "list.bullet", "pencil"};
    menu << smartRename << Entry::command("common.duplicate", "duplicateSelectedItem", "plus.square.on.square", "d")
         << Entry::command("menu.makeAlias", "makeAliasFromContextMenu", "arrowshape.turn.up.right.circle.fill")
         << Entry::separatorEntry()
         << withImage(Entry::command("menu.shareEllipsis", "shareSelectedItems:", "square.and.arrow.up"), true, "menu.share")
         << Entry::separatorEntry() << tagDotRow(context);
    Entry tags = withImage(Entry::command("menu.tag", QString(), "tag"), true, "menu.tag");
    tags.submenu = tagSubmenu(context);
    menu << tags << Entry::separatorEntry() << Entry::command("menu.cut", "cut:", {}, "x")
         << Entry::command("menu.copy", "copy:", {}, "c")
         << disabledUnless(Entry::command("menu.paste", "paste:", {}, "v"), context.canPaste)
         << Entry::command("menu.moveToTrash", "handleDelete", "trash", "\b");
    addClosingRows(menu, context);
    return menu;
}

ItemMenuEntries ItemContextMenuLayout::trashItemMenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    addOpeningRows(menu, context);
    addLookingRows(menu);
    menu << Entry::separatorEntry() << Entry::command("menu.deletePermanently", "handleDelete", "trash.slash");
    addClosingRows(menu, context);
    return menu;
}

ItemMenuEntries ItemContextMenuLayout::emptySpaceMenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    addNewItemEntries(menu, context);
    menu << Entry::separatorEntry() << disabledUnless(Entry::command("menu.paste", "paste:"), context.canPaste)
         << Entry::separatorEntry()
         << disabledUnless(Entry::command("menu.selectAll", "selectAll:", "rectangle.grid.1x3"), context.hasListedItems);
    addFolderGroup(menu, context);
    menu << Entry::separatorEntry() << copyPathEntry({context.shownFolder});
    addExtensionActionsItem(menu, context);
    // Get Info acts on the selection, which is empty here: the item shows, disabled.
    menu << Entry::separatorEntry() << disabledUnless(Entry::command("menu.showInfo", QString(), "info.circle"), false);
    return menu;
}

ItemMenuEntries ItemContextMenuLayout::trashEmptySpaceMenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    menu << Entry::command("menu.emptyTrashEllipsis", "emptyTrashFromCurrentFolder", "trash.slash")
         << Entry::separatorEntry()
         << disabledUnless(Entry::command("menu.selectAll", "selectAll:", "rectangle.grid.1x3"), context.hasListedItems);
    addExtensionActionsItem(menu, context);
    return menu;
}

ItemMenuEntries ItemContextMenuLayout::dropZoneMenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    if (context.items.isEmpty()) {
        menu << disabledUnless(Entry::command("menu.putBackAll", "putBackAll"), context.dropZoneHasOriginals)
             << Entry::separatorEntry() << disabledUnless(Entry::command("menu.paste", "paste:"), context.canPaste)
             << Entry::separatorEntry()
             << disabledUnless(Entry::command("menu.selectAll", "selectAll:"), context.hasListedItems);
        return menu;
    }
    bool anyOriginal = false;
    bool anyOrphan = false;
    for (const FileItemPtr &item : context.items) {
        anyOriginal = anyOriginal || (context.dropZoneHasOriginal && context.dropZoneHasOriginal(*item));
        anyOrphan = anyOrphan || (context.dropZoneIsOrphan && context.dropZoneIsOrphan(*item));
    }
    menu << Entry::command("common.open", "openSelectedItems") << Entry::separatorEntry()
         << disabledUnless(Entry::command("menu.putBackToOriginal", "putBackSelected"), anyOriginal);
    if (anyOrphan)
        menu << Entry::command("menu.respecifyOriginalEllipsis", "respecifyOriginalLocation");
    menu << Entry::separatorEntry() << Entry::command("menu.quickLook", "quickLookAction", {}, " ")
         << Entry::command("menu.showInfo", "showInfo", {}, "i")
         << alternateOf(Entry::command("menu.summaryInfo", "showSummaryInfo", {}, "i"), Entry::Alternate::option)
         << Entry::separatorEntry() << Entry::command("menu.moveToTrash", "handleDelete", {}, "\b");
    return menu;
}

void ItemContextMenuLayout::addRevealItems(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    if (context.isDropZoneMode || context.items.isEmpty() || context.placement == ItemMenuContext::Placement::noWindow)
        return;
    if (context.placement == ItemMenuContext::Placement::bottomOfThree) {
        menu << Entry::command("menu.revealInLeftPane", "revealInLeftPane")
             << alternateOf(Entry::command("menu.revealInRightPane", "revealInRightPane"), Entry::Alternate::option);
        return;
    }
    menu << Entry::command("menu.revealInAdjacentPane", "revealInAdjacentPane")
         << alternateOf(Entry::command("menu.revealInDownPane", "revealInDownPane"), Entry::Alternate::option);
}

void ItemContextMenuLayout::addExtensionActionsItem(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    if (context.extensionActions.isEmpty())
        return;
    if (!menu.isEmpty() && !menu.constLast().isSeparator())
        menu << Entry::separatorEntry();
    Entry item = withImage(Entry::command("menu.extensionActions", QString(), "wand.and.stars"), false,
                           "menu.extensionActions");
    ItemMenuEntries actions;
    for (const ActionDefinition &action : context.extensionActions) {
        Entry entry = disabledUnless(Entry::command(QString(), "runExtensionActionFromContextMenu:"),
                                     !context.runningExtensionActionIDs.contains(action.id));
        entry.title = action.displayName;
        entry.represented = action.id;
        actions << entry;
    }
    item.submenu = actions;
    menu << item;
}

void ItemContextMenuLayout::addNewItemEntries(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    menu << Entry::command("menu.newFolder", "handleNewFolder", "folder.badge.plus");
    if (context.templates.isEmpty()) {
        menu << Entry::command("menu.newFile", "createNewFileDefault", "doc.badge.plus");
        return;
    }
    Entry newFile = Entry::command("menu.newFile", QString(), "doc.badge.plus");
    ItemMenuEntries templates;
    for (qsizetype index = 0; index < context.templates.size(); ++index) {
        Entry entry = Entry::command(QString(), "createNewFileFromTemplate:");
        entry.title = context.templates.at(index).name;
        entry.tag = int(index);
        entry.iconFileExtension = context.templates.at(index).fileExtension;
        templates << entry;
    }
    newFile.submenu = templates;
    menu << newFile;
}

void ItemContextMenuLayout::addFolderGroup(ItemMenuEntries &menu, const ItemMenuContext &context)
{
    if (!context.commandFolder || !context.commandFolderExists)
        return;
    const QUrl folder = *context.commandFolder;
    const auto folderEntry = [&](const QString &key, const QString &action, const QString &symbol) {
        Entry entry = Entry::command(key, action, symbol);
        entry.represented = folder;
        return entry;
    };
    const bool newTabs = context.paneTabCount < context.paneTabLimit;
    if (newTabs) {
        const QString symbol = "plus.rectangle.on.folder";
        menu << Entry::separatorEntry()
             << folderEntry("menu.openFolderInNewPaneTab", "openFolderInNewPaneTabFromContextMenu:", symbol)
             << alternateOf(folderEntry("menu.openFolderInAdjacentPaneNewTab",
                                        "openFolderInAdjacentPaneNewTabFromContextMenu:", symbol),
                            Entry::Alternate::option)
             << alternateOf(folderEntry("menu.openFolderInDownPaneNewTab", "openFolderInDownPaneNewTabFromContextMenu:",
                                        symbol),
                            Entry::Alternate::commandOption);
    }
    if (!context.commandFolderIsProtected) {
        if (!newTabs)
            menu << Entry::separatorEntry();
        menu << folderEntry("menu.openFolderInTerminal", "openFolderInTerminalFromContextMenu:", "terminal");
    }
}

ItemMenuEntries ItemContextMenuLayout::openWithSubmenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    for (const ItemMenuContext::Application &application : context.openWithApplications) {
        Entry entry = Entry::command(QString(), "openWithApplication:");
        if (application.isDefault) {
            entry.titleKey = "menu.defaultApp.displayFormat";
            entry.titleArguments = {application.displayName};
        } else {
            entry.title = application.displayName;
        }
        entry.represented = application.application;
        entry.iconApplication = application.application;
        menu << entry;
    }
    if (!menu.isEmpty())
        menu << Entry::separatorEntry();
    menu << Entry::command("menu.otherEllipsis", "openWithOther");
    return menu;
}

ItemMenuEntries ItemContextMenuLayout::tagSubmenu(const ItemMenuContext &context)
{
    ItemMenuEntries menu;
    Entry addTag = Entry::command("menu.addTagEllipsis", "editTagNamesFromContextMenu:", "text.badge.plus");
    addTag.represented = urlList(urlsOf(context.items));
    menu << addTag << Entry::separatorEntry();
    for (TagColor color : TagColorSummary::submenuOrder()) {
        Entry entry = Entry::command(QString(), "toggleTag:");
        entry.title = TagColors::localizedName(color);
        entry.tag = TagColors::rawValue(color);
        entry.dotColor = TagColors::displayColor(color);
        entry.checkable = true;
        entry.checked = context.tags.common.contains(color);
        menu << entry;
    }
    menu << Entry::separatorEntry()
         << disabledUnless(Entry::command("menu.removeAllTags", "removeAllTags:"), !context.tags.any.isEmpty());
    return menu;
}
