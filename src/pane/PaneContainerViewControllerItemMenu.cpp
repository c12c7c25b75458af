#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "commands/ExtensionActionManager.h"
#include "commands/ItemContextMenuLayout.h"
#include "commands/PopoverAnchor.h"
#include "commands/ProtectedLocations.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "model/Settings.h"
#include "pane/ItemContextMenuBuilder.h"
#include "pane/PaneContainerViewControllerDelegate.h"
#include "pane/PaneTabs.h"
#include "pane/TagQuickPickerRow.h"
#include "panetabs/PaneTabController.h"
#include "platform/ApplicationCatalog.h"
#include "platform/FilePath.h"
#include "platform/Trash.h"
#include "platform/ui/MenuAlternates.h"
#include "platform/ui/MenuItemInfo.h"
#include "tags/TagManager.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <sys/stat.h>

namespace {

using Command = std::function<void(PaneContainerViewController &pane, QAction *item)>;

bool isExistingFolder(const QUrl &url)
{
    struct stat info {};
    return ::stat(FilePath::fromUrl(url).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The commands of the context menus by the names their items carry.
const QHash<QString, Command> &itemMenuCommands()
{
    using Pane = PaneContainerViewController;
    static const QHash<QString, Command> commands{
        {"quickLookAction", [](Pane &pane, QAction *) { pane.toggleQuickLook(); }},
        {"renameItem", [](Pane &pane, QAction *) { pane.renameItem(); }},
        {"makeAliasFromContextMenu", [](Pane &pane, QAction *) { pane.makeAliasFromContextMenu(); }},
        {"extractArchive", [](Pane &pane, QAction *) { pane.extractArchive(); }},
        {"cleanExtractArchive", [](Pane &pane, QAction *) { pane.cleanExtractArchive(); }},
        {"compressItems", [](Pane &pane, QAction *) { pane.archiveController().compressItems(); }},
        {"compressItemsWithPassword", [](Pane &pane, QAction *) { pane.archiveController().compressItemsWithPassword(); }},
        {"cleanCompressItems", [](Pane &pane, QAction *) { pane.archiveController().cleanCompressItems(); }},
        {"cleanCompressItemsWithPassword",
         [](Pane &pane, QAction *) { pane.archiveController().cleanCompressItemsWithPassword(); }},
        {"openFolderInNewPaneTabFromContextMenu:",
         [](Pane &pane, QAction *item) { pane.openFolderInNewPaneTabFromContextMenu(item); }},
        {"openFolderInTerminalFromContextMenu:",
         [](Pane &pane, QAction *item) { pane.openFolderInTerminalFromContextMenu(item); }},
        {"newFolderWithSelection", [](Pane &pane, QAction *) { pane.newFolderWithSelection(); }},
        {"toggleTag:", [](Pane &pane, QAction *item) { pane.toggleTag(item); }},
        {"removeAllTags:", [](Pane &pane, QAction *) { pane.removeAllTagsFromSelection(); }},
        {"editTagNamesFromContextMenu:", [](Pane &pane, QAction *item) { pane.editTagNamesFromContextMenu(item); }},
        {"runExtensionActionFromContextMenu:",
         [](Pane &pane, QAction *item) { pane.runExtensionActionFromContextMenu(item); }},
        {"openSelectedItems", [](Pane &pane, QAction *) { pane.openSelectedItems(); }},
        {"showPackageContents", [](Pane &pane, QAction *) { pane.showPackageContents(); }},
        {"showInfo", [](Pane &pane, QAction *) { pane.showInfo(); }},
        {"showSummaryInfo", [](Pane &pane, QAction *) { pane.showSummaryInfo(); }},
        {"revealInAdjacentPane", [](Pane &pane, QAction *) { pane.revealInAdjacentPane(); }},
        {"revealInDownPane", [](Pane &pane, QAction *) { pane.revealInDownPane(); }},
        {"revealInLeftPane", [](Pane &pane, QAction *) { pane.revealInLeftPane(); }},
        {"revealInRightPane", [](Pane &pane, QAction *) { pane.revealInRightPane(); }},
        {"openWithApplication:", [](Pane &pane, QAction *item) { pane.openWithApplication(item); }},
        {"openWithOther", [](Pane &pane, QAction *) { pane.openWithOther(); }},
        {"handleNewFolder", [](Pane &pane, QAction *) { pane.handleNewFolder(); }},
        {"createNewFileDefault", [](Pane &pane, QAction *) { pane.createNewFileDefault(); }},
        {"createNewFileFromTemplate:", [](Pane &pane, QAction *item) { pane.createNewFileFromTemplate(item); }},
        {"duplicateSelectedItem", [](Pane &pane, QAction *) { pane.duplicateSelectedItem(); }},
        {"shareSelectedItems:", [](Pane &pane, QAction *) { pane.shareSelectedItems(); }},
        {"handleDelete", [](Pane &pane, QAction *) { pane.handleDelete(); }},
        {"emptyTrashFromCurrentFolder", [](Pane &pane, QAction *) { pane.emptyTrashFromCurrentFolder(); }},
        {"handleShowInFinder", [](Pane &pane, QAction *) { pane.handleShowInFinder(); }},
        {"openFolderInAdjacentPaneNewTabFromContextMenu:",
         [](Pane &pane, QAction *item) { pane.openFolderInAdjacentPaneNewTabFromContextMenu(item); }},
        {"openFolderInDownPaneNewTabFromContextMenu:",
         [](Pane &pane, QAction *item) { pane.openFolderInDownPaneNewTabFromContextMenu(item); }},
        {"cut:", [](Pane &pane, QAction *) { pane.performEditCommand(QStringLiteral("cut:")); }},
        {"copy:", [](Pane &pane, QAction *) { pane.performEditCommand(QStringLiteral("copy:")); }},
        {"paste:", [](Pane &pane, QAction *) { pane.performEditCommand(QStringLiteral("paste:")); }},
        {"selectAll:", [](Pane &pane, QAction *) { pane.performEditCommand(QStringLiteral("selectAll:")); }},
        {"openSmartRename:", [](Pane &pane, QAction *) { pane.performEditCommand(QStringLiteral("openSmartRename:")); }},
        {"putBackSelected", [](Pane &pane, QAction *) { pane.putBackSelected(); }},
        {"putBackAll", [](Pane &pane, QAction *) { pane.putBackAll(); }},
        {"respecifyOriginalLocation", [](Pane &pane, QAction *) { pane.respecifyOriginalLocation(); }},
    };
    return commands;
}

} // namespace

std::unique_ptr<QMenu> PaneContainerViewController::makeItemContextMenu(const FileItemList &items,
                                                                        const QRect &anchorInWindow)
{
    recordContextMenuAnchor(anchorInWindow);
    // One step: a loop over the items would announce every partial selection to every observer.
    m_viewModel->replaceSelection(items);
    if (m_env.makeItemContextMenu)
        return m_env.makeItemContextMenu(*this, items, anchorInWindow);

    const ItemMenuContext context = itemMenuContext(items);
    ItemContextMenuBuilder::Receiver receiver;
    receiver.object = this;
    QPointer<PaneContainerViewController> self(this);
    receiver.perform = [self](QAction *item) {
        if (self)
            self->performItemMenuAction(item);
    };
    receiver.dotPressed = [self](TagQuickPickerRow *row, TagQuickPickerHoverButton *dot) {
        if (self)
            self->handleTagQuickPickerDotButton(row, dot);
    };
    receiver.addCopyPath = [self](QMenu &menu, const QList<QUrl> &urls) {
        if (self)
            self->makeCopyPathMenuItem(menu, urls);
    };
    receiver.applicationIcon = [self](const QUrl &application) {
        return self ? self->applicationCatalog().icon(application) : QIcon();
    };
    std::unique_ptr<QMenu> menu = ItemContextMenuBuilder::build(ItemContextMenuLayout::build(context), context.tags, receiver);
    validateItemMenuEdits(*menu);
    QMenu *built = menu.get();
    connect(built, &QMenu::aboutToShow, this, [self, built] {
        if (self)
            self->validateItemMenuEdits(*built);
    });
    return menu;
}

ItemMenuContext PaneContainerViewController::itemMenuContext(const FileItemList &items) const
{
    ItemMenuContext context;
    context.items = items;
    context.isDropZoneMode = m_isDropZoneMode;
    context.shownFolder = activeFolderURL();
    context.canPaste = m_fileOperations.hasItemsToPaste();
    context.hasListedItems = !m_viewModel->items().isEmpty();
    if (m_isDropZoneMode) {
        const DropZoneManager &dropZone = m_dropZone;
        context.dropZoneHasOriginals = !dropZone.namesWithOriginalPath().isEmpty();
        context.dropZoneHasOriginal = [&dropZone](const FileItem &item) {
            const std::optional<DropZoneManager::FileEntry> entry = dropZone.entryForItem(item.path());
            return entry && entry->originalPath.has_value();
        };
        context.dropZoneIsOrphan = [&dropZone](const FileItem &item) {
            return dropZone.holdsDirectly(item.path()) && dropZone.cachedOrphanedFiles().contains(item.name());
        };
        // The menu is built here, while the function still points at the live manager.
        return context;
    }
    context.isShowingTrash = isShowingTrash();
    context.commandFolder = contextMenuFolderURL(items);
    if (context.commandFolder) {
        context.commandFolderExists = isExistingFolder(*context.commandFolder);
        context.commandFolderIsProtected = isProtectedLocation(*context.commandFolder);
    }
    context.paneTabCount = int(m_tabs->controller().paneTabs().size());
    context.paneTabLimit = kPaneTabLimit;
    if (!items.isEmpty() && delegate()) {
        const std::optional<PanePosition> position = delegate()->panePosition(this);
        context.placement = !position                           ? ItemMenuContext::Placement::noWindow
                            : *position == PanePosition::bottomOfThree ? ItemMenuContext::Placement::bottomOfThree
                                                                      : ItemMenuContext::Placement::other;
    } else {
        context.placement = ItemMenuContext::Placement::noWindow;
    }
    context.extensionActions = extensionActionManager().availableActions();
    context.runningExtensionActionIDs = m_runningExtensionActionIDs;
    context.templates = Settings::shared().fileTemplates();
    if (!items.isEmpty() && !context.isShowingTrash) {
        context.tags = tagStatesForItems(items);
        const OpenWithCandidates candidates = openWithCandidates(items);
        for (const QUrl &application : candidates.applications)
            context.openWithApplications.append({application, candidates.displayNames.value(application),
                                                 application == candidates.defaultApplication});
    }
    return context;
}

void PaneContainerViewController::performItemMenuAction(QAction *item)
{
    const QString name = MenuItemInfo::actionName(item);
    const auto command = itemMenuCommands().constFind(name);
    if (command == itemMenuCommands().constEnd()) {
        QApplication::beep();
        return;
    }
    (*command)(*this, item);
}

void PaneContainerViewController::validateItemMenuEdits(QMenu &menu)
{
    static const QStringList editActions{"cut:", "copy:", "paste:", "selectAll:", "openSmartRename:"};
    // The edit commands follow the pane's own validation (the active pane only); every other
    // item keeps the state it was built with.
    for (QAction *item : menu.actions()) {
        if (editActions.contains(MenuItemInfo::actionName(item)))
            validateMenuItem(item);
    }
}

void PaneContainerViewController::showActionMenu(QWidget *sender)
{
    const FileItemList selection = m_viewModel->selectedItems().items();
    std::unique_ptr<QMenu> menu = makeItemContextMenu(selection, QRect());
    if (!menu || !sender) {
        QApplication::beep();
        return;
    }
    QMenu *shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(sender->mapToGlobal(QPoint(0, sender->height() + 2)));
}

TagColorSummary PaneContainerViewController::tagStatesForItems(const FileItemList &items) const
{
    QList<TagColorList> colors;
    colors.reserve(items.size());
    for (const FileItemPtr &item : items)
        colors.append(TagManager::shared().tagColors(item->url()));
    return TagColorSummary::of(colors);
}

void PaneContainerViewController::recordContextMenuAnchor(const std::optional<QRect> &anchorInWindow)
{
    m_lastContextMenuAnchor.reset();
    m_lastContextMenuEdge.reset();
    QWidget *content = window();
    if (!content)
        return;
    QRectF rect;
    if (anchorInWindow && anchorInWindow->width() != 0 && anchorInWindow->height() != 0)
        rect = QRectF(*anchorInWindow);
    else
        rect = QRectF(QPointF(content->mapFromGlobal(QCursor::pos())), QSizeF(1, 1));
    // The placement rules count y upwards.
    const qreal height = content->height();
    const QRectF bounds(0, 0, content->width(), height);
    const QRectF clamped = PopoverAnchor::clampedPopoverAnchorRect(PopoverAnchor::toYUp(rect, height), bounds);
    const PopoverAnchor::Edge edge = PopoverAnchor::preferredPopoverEdge(clamped, bounds);
    const QRectF moved = PopoverAnchor::offsetPopoverAnchorRect(clamped, bounds, edge);
    m_lastContextMenuAnchor = PopoverAnchor::fromYUp(moved, height).toAlignedRect();
    m_lastContextMenuEdge = PopoverAnchor::popoverSide(edge);
}

ExtensionActionManager &PaneContainerViewController::extensionActionManager() const
{
    return m_env.extensionActions ? *m_env.extensionActions : ExtensionActionManager::shared();
}

QUrl PaneContainerViewController::activeFolderURL() const
{
    const QUrl &active = m_viewModel->activeDirectoryURL();
    return active.isValid() && !active.isEmpty() ? active : m_viewModel->currentURL();
}
