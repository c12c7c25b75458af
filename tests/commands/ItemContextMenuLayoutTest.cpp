#include "commands/ItemContextMenuLayout.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// One line per entry: "-" for a separator, the action (or the title key of an item without
// one), "alt:"/"calt:" before alternates, "(off)" after disabled items, "[...]" around a submenu.
QStringList outline(const ItemMenuEntries &entries)
{
    QStringList lines;
    for (const ItemMenuEntry &entry : entries) {
        switch (entry.kind) {
        case ItemMenuEntry::Kind::separator:
            lines << "-";
            continue;
        case ItemMenuEntry::Kind::tagDotRow:
            lines << "dots";
            continue;
        case ItemMenuEntry::Kind::copyPath:
            lines << "copyPath";
            continue;
        case ItemMenuEntry::Kind::command:
            break;
        }
        QString line = entry.action.isEmpty() ? entry.titleKey : entry.action;
        if (entry.alternate == ItemMenuEntry::Alternate::option)
            line.prepend("alt:");
        else if (entry.alternate == ItemMenuEntry::Alternate::commandOption)
            line.prepend("calt:");
        if (!entry.enabled)
            line += "(off)";
        if (entry.submenu)
            line += "[" + outline(*entry.submenu).join(',') + "]";
        lines << line;
    }
    return lines;
}

class ItemContextMenuLayoutTest : public testing::Test
{
protected:
    TempTree tree;

    FileItemList items(const QStringList &names)
    {
        FileItemList list;
        for (const QString &name : names) {
            const QString path = name.endsWith('/') ? tree.folder(name.chopped(1)) : tree.file(name);
            list << FileItem::make(QUrl::fromLocalFile(path));
        }
        return list;
    }

    ItemMenuContext context(const QStringList &names = {})
    {
        ItemMenuContext c;
        c.items = items(names);
        c.shownFolder = QUrl::fromLocalFile(tree.root());
        c.hasListedItems = true;
        return c;
    }

    static QStringList between(const QStringList &lines, const QString &first, const QString &last)
    {
        const qsizetype from = lines.indexOf(first);
        const qsizetype to = lines.indexOf(last, from);
        return from < 0 || to < 0 ? QStringList() : lines.mid(from, to - from + 1);
    }
};

const QStringList compressRows{"compressItems", "alt:compressItemsWithPassword", "cleanCompressItems",
                               "alt:cleanCompressItemsWithPassword"};

TEST_F(ItemContextMenuLayoutTest, TheItemMenuOfThreeFilesOutsideTheTrash)
{
    ItemMenuContext c = context({"a.txt", "b.txt", "c.txt"});
    const QStringList lines = outline(ItemContextMenuLayout::build(c));
    const QStringList expected{
        "openSelectedItems", "revealInAdjacentPane", "alt:revealInDownPane",
        "menu.openWithApplication[openWithOther]", "-", "newFolderWithSelection", "handleNewFolder",
        "createNewFileDefault", "-", compressRows[0], compressRows[1], compressRows[2], compressRows[3], "-",
        "quickLookAction", "-", "showInfo", "alt:showSummaryInfo", "renameItem", "openSmartRename:",
        "duplicateSelectedItem", "makeAliasFromContextMenu", "-", "shareSelectedItems:", "-", "dots",
        "menu.tag[editTagNamesFromContextMenu:,-,toggleTag:,toggleTag:,toggleTag:,toggleTag:,toggleTag:,toggleTag:,"
        "toggleTag:,-,removeAllTags:(off)]",
        "-", "cut:", "copy:", "paste:(off)", "handleDelete",
        // No folder group for three files: the copy-path separator stays.
        "-", "copyPath", "-", "handleShowInFinder"};
    EXPECT_EQ(lines, expected);
    const ItemMenuEntries entries = ItemContextMenuLayout::build(c);
    EXPECT_EQ(entries.at(5).titleArguments, QStringList{"3"});
}

TEST_F(ItemContextMenuLayoutTest, ArchiveRowsByTheItems)
{
    struct Case { QStringList names; QStringList rows; };
    const Case cases[] = {
        {{"Photos.ZIP"}, {"extractArchive", "cleanExtractArchive"}},
        {{"backup.tar.gz"}, {"extractArchive"}},
        {{"a.zip", "b.zip"}, compressRows},
        {{"notes.txt"}, compressRows},
        {{"folder/"}, compressRows},
    };
    for (const Case &c : cases) {
        const QStringList lines = outline(ItemContextMenuLayout::build(context(c.names)));
        const qsizetype start = lines.indexOf("createNewFileDefault") + 2;
        const qsizetype end = lines.indexOf("quickLookAction") - 1;
        EXPECT_EQ(lines.mid(start, end - start), c.rows) << c.names.join(',').toStdString();
    }
}

TEST_F(ItemContextMenuLayoutTest, PackagesFoldersAndTheFolderGroup)
{
    ItemMenuContext package = context({"Tool.app/"});
    const QStringList packageLines = outline(ItemContextMenuLayout::build(package));
    EXPECT_EQ(packageLines.at(3), "showPackageContents");

    ItemMenuContext folder = context({"plain/"});
    folder.commandFolder = folder.items.constFirst()->url();
    folder.commandFolderExists = true;
    QStringList lines = outline(ItemContextMenuLayout::build(folder));
    EXPECT_FALSE(lines.contains("showPackageContents"));
    EXPECT_EQ(between(lines, "handleDelete", "handleShowInFinder"),
              (QStringList{"handleDelete", "-", "openFolderInNewPaneTabFromContextMenu:",
                           "alt:openFolderInAdjacentPaneNewTabFromContextMenu:",
                           "calt:openFolderInDownPaneNewTabFromContextMenu:", "openFolderInTerminalFromContextMenu:",
                           "-", "copyPath", "-", "handleShowInFinder"}));
    const ItemMenuEntries entries = ItemContextMenuLayout::build(folder);
    for (const ItemMenuEntry &entry : entries) {
        if (entry.action.startsWith("openFolderIn")) {
            EXPECT_EQ(entry.represented.toUrl(), *folder.commandFolder);
        }
    }

    // Five pane tabs: no new-tab items, and the Terminal item gets its own separator.
    folder.paneTabCount = 5;
    lines = outline(ItemContextMenuLayout::build(folder));
    EXPECT_EQ(between(lines, "handleDelete", "copyPath"),
              (QStringList{"handleDelete", "-", "openFolderInTerminalFromContextMenu:", "-", "copyPath"}));

    // The system's folders ("/usr/bin") get no Terminal; "/usr/local" does (decided by the pane).
    folder.commandFolderIsProtected = true;
    lines = outline(ItemContextMenuLayout::build(folder));
    EXPECT_EQ(between(lines, "handleDelete", "copyPath"), (QStringList{"handleDelete", "-", "copyPath"}));
    folder.paneTabCount = 1;
    lines = outline(ItemContextMenuLayout::build(folder));
    EXPECT_FALSE(lines.contains("openFolderInTerminalFromContextMenu:"));
    EXPECT_TRUE(lines.contains("openFolderInNewPaneTabFromContextMenu:"));

    // A folder that no longer exists offers nothing.
    folder.commandFolderExists = false;
    lines = outline(ItemContextMenuLayout::build(folder));
    EXPECT_EQ(between(lines, "handleDelete", "copyPath"), (QStringList{"handleDelete", "-", "copyPath"}));
}

TEST_F(ItemContextMenuLayoutTest, TheTrashAndEmptySpace)
{
    ItemMenuContext trash = context({"old.txt"});
    trash.isShowingTrash = true;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(trash)),
              (QStringList{"openSelectedItems", "revealInAdjacentPane", "alt:revealInDownPane", "quickLookAction", "-",
                           "showInfo", "alt:showSummaryInfo", "renameItem", "-", "handleDelete", "-", "copyPath", "-",
                           "handleShowInFinder"}));
    EXPECT_EQ(ItemContextMenuLayout::build(trash).at(9).titleKey, "menu.deletePermanently");

    ItemMenuContext emptyTrash = context();
    emptyTrash.isShowingTrash = true;
    emptyTrash.hasListedItems = false;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(emptyTrash)),
              (QStringList{"emptyTrashFromCurrentFolder", "-", "selectAll:(off)"}));
    emptyTrash.extensionActions = {{"automator:/s/A.workflow", "A", ActionSourceType::automator, std::nullopt}};
    EXPECT_EQ(outline(ItemContextMenuLayout::build(emptyTrash)).mid(3),
              (QStringList{"-", "menu.extensionActions[runExtensionActionFromContextMenu:]"}));

    ItemMenuContext space = context();
    space.hasListedItems = false;
    space.canPaste = true;
    space.commandFolder = space.shownFolder;
    space.commandFolderExists = true;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(space)),
              (QStringList{"handleNewFolder", "createNewFileDefault", "-", "paste:", "-", "selectAll:(off)", "-",
                           "openFolderInNewPaneTabFromContextMenu:", "alt:openFolderInAdjacentPaneNewTabFromContextMenu:",
                           "calt:openFolderInDownPaneNewTabFromContextMenu:", "openFolderInTerminalFromContextMenu:",
                           "-", "copyPath", "-", "menu.showInfo(off)"}));
    EXPECT_EQ(ItemContextMenuLayout::build(space).at(12).urls, QList<QUrl>{space.shownFolder});
}

TEST_F(ItemContextMenuLayoutTest, Submenus)
{
    ItemMenuContext c = context({"a.txt"});
    c.placement = ItemMenuContext::Placement::bottomOfThree;
    QStringList lines = outline(ItemContextMenuLayout::build(c));
    EXPECT_EQ(lines.mid(1, 2), (QStringList{"revealInLeftPane", "alt:revealInRightPane"}));
    c.placement = ItemMenuContext::Placement::noWindow;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(c)).at(1), "menu.openWithApplication[openWithOther]");

    // Templates make New File a submenu; each item carries its index.
    c.templates = {{"Text", "txt", ""}, {"Page", "html", "<html/>"}, {"Notes", "md", "#"}};
    const ItemMenuEntries entries = ItemContextMenuLayout::build(c);
    const auto newFile = std::find_if(entries.begin(), entries.end(), [](const ItemMenuEntry &e) { return e.titleKey == "menu.newFile"; });
    ASSERT_NE(newFile, entries.end());
    ASSERT_TRUE(newFile->submenu);
    EXPECT_EQ(newFile->submenu->at(2).tag, 2);
    EXPECT_EQ(newFile->submenu->at(2).title, "Notes");
    EXPECT_EQ(newFile->submenu->at(1).iconFileExtension, "html");

    // Open With: the applications given, the default marked, then Other.
    c.openWithApplications = {{QUrl("file:///usr/share/applications/b.desktop"), "B", true},
                              {QUrl("file:///usr/share/applications/a.desktop"), "A", false}};
    const ItemMenuEntries openWith = ItemContextMenuLayout::openWithSubmenu(c);
    EXPECT_EQ(outline(openWith), (QStringList{"openWithApplication:", "openWithApplication:", "-", "openWithOther"}));
    EXPECT_EQ(openWith.at(0).titleKey, "menu.defaultApp.displayFormat");
    EXPECT_EQ(openWith.at(0).titleArguments, QStringList{"B"});
    EXPECT_EQ(openWith.at(1).title, "A");
    EXPECT_EQ(openWith.at(1).represented.toUrl(), c.openWithApplications.at(1).application);

    // Extension actions: a running one is disabled; a separator only after a non-separator.
    c.extensionActions = {{"x:1", "One", ActionSourceType::automator, std::nullopt},
                          {"x:2", "Two", ActionSourceType::automator, std::nullopt}};
    c.runningExtensionActionIDs = {"x:2"};
    ItemMenuEntries menu{ItemMenuEntry::separatorEntry()};
    ItemContextMenuLayout::addExtensionActionsItem(menu, c);
    EXPECT_EQ(outline(menu),
              (QStringList{"-", "menu.extensionActions[runExtensionActionFromContextMenu:,"
                                "runExtensionActionFromContextMenu:(off)]"}));
    EXPECT_EQ(menu.at(1).submenu->at(1).represented.toString(), "x:2");
    c.extensionActions.clear();
    menu = {ItemMenuEntry::command("x", "y")};
    ItemContextMenuLayout::addExtensionActionsItem(menu, c);
    EXPECT_EQ(menu.size(), 1);
}

TEST_F(ItemContextMenuLayoutTest, TagRowsFollowTheSummary)
{
    ItemMenuContext c = context({"a.txt", "b.txt"});
    c.tags = TagColorSummary::of({{TagColor::Red, TagColor::Green}, {TagColor::Red, TagColor::None}});
    EXPECT_EQ(c.tags.state(TagColor::Red), TagDotImage::State::all);
    EXPECT_EQ(c.tags.state(TagColor::Green), TagDotImage::State::some);
    EXPECT_EQ(c.tags.state(TagColor::Blue), TagDotImage::State::none);
    EXPECT_FALSE(c.tags.any.contains(TagColor::None));

    const ItemMenuEntries submenu = ItemContextMenuLayout::tagSubmenu(c);
    QList<int> colors;
    QList<int> checked;
    for (const ItemMenuEntry &entry : submenu)
        if (entry.action == "toggleTag:") {
            colors << *entry.tag;
            if (entry.checked)
                checked << *entry.tag;
        }
    EXPECT_EQ(colors, (QList<int>{1, 2, 3, 4, 5, 6, 7})); // gray, green, purple, blue, yellow, red, orange
    EXPECT_EQ(checked, QList<int>{int(TagColor::Red)});
    EXPECT_TRUE(submenu.constLast().enabled);
    EXPECT_EQ(submenu.constFirst().represented.toList().size(), 2);

    c.tags = TagColorSummary::of({{}, {TagColor::None}});
    EXPECT_FALSE(ItemContextMenuLayout::tagSubmenu(c).constLast().enabled);
    EXPECT_EQ(TagColorSummary::dotRowOrder().front(), TagColor::Red);
    EXPECT_EQ(TagColorSummary::dotRowOrder().back(), TagColor::Gray);
}

TEST_F(ItemContextMenuLayoutTest, TheDropZoneMenu)
{
    ItemMenuContext space = context();
    space.isDropZoneMode = true;
    space.hasListedItems = false;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(space)),
              (QStringList{"putBackAll(off)", "-", "paste:(off)", "-", "selectAll:(off)"}));
    space.dropZoneHasOriginals = true;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(space)).constFirst(), "putBackAll");

    // Three staged items, only the last with an origin; two orphans give one re-specify row.
    ItemMenuContext staged = context({"one", "two", "three"});
    staged.isDropZoneMode = true;
    staged.dropZoneHasOriginal = [](const FileItem &item) { return item.name() == "three"; };
    staged.dropZoneIsOrphan = [](const FileItem &item) { return item.name() != "three"; };
    EXPECT_EQ(outline(ItemContextMenuLayout::build(staged)),
              (QStringList{"openSelectedItems", "-", "putBackSelected", "respecifyOriginalLocation", "-",
                           "quickLookAction", "showInfo", "alt:showSummaryInfo", "-", "handleDelete"}));
    for (const ItemMenuEntry &entry : ItemContextMenuLayout::build(staged))
        EXPECT_TRUE(entry.symbols.isEmpty());

    staged.dropZoneHasOriginal = [](const FileItem &) { return false; };
    staged.dropZoneIsOrphan = nullptr;
    EXPECT_EQ(outline(ItemContextMenuLayout::build(staged)).mid(2, 2), (QStringList{"putBackSelected(off)", "-"}));
}

} // namespace
