#include "window/MainSplitViewController.h"

#include "model/WorkspaceLibrary.h"
#include "sidebar/SidebarItem.h"

#include <QApplication>

// What the sidebar asks of its window.

void MainSplitViewController::openSidebarItem(const SidebarItem &item)
{
    if (item.type == SidebarItemType::dropZone)
        openSidebarDropZone();
    else
        openSidebarLocation(item.url);
}

void MainSplitViewController::openWorkspaceItem(const SidebarItem &item)
{
    performWorkspaceItemAction(item, item.type == SidebarItemType::workspaceSet ? SidebarWorkspaceAction::expandSet
                                                                                  : SidebarWorkspaceAction::open);
}

void MainSplitViewController::performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action)
{
    WorkspaceLibrary &library = WorkspaceLibrary::shared();
    if (item.workspaceID) {
        const QString id = *item.workspaceID;
        const std::optional<QString> setID = item.workspaceParentSetID;
        std::optional<WorkspaceSnapshot> workspace =
            setID ? library.findWorkspaceInSet(*setID, id) : library.findWorkspace(id);
        if (!workspace && setID)
            workspace = item.workspaceSnapshot;
        if (!workspace)
            return;
        switch (action) {
        case SidebarWorkspaceAction::rename:
            if (setID)
                promptRenameWorkspaceInSet(*setID, id, workspace->name);
            else
                promptRenameWorkspace(id, workspace->name);
            return;
        case SidebarWorkspaceAction::remove:
            if (setID)
                library.removeWorkspaceFromSet(*setID, id);
            else
                library.deleteWorkspace(id);
            return;
        case SidebarWorkspaceAction::expandSet:
        case SidebarWorkspaceAction::mergeSet:
            return;
        default:
            // Opening a saved layout and its editor belong to the workspace tabs and the
            // workspace manager.
            QApplication::beep();
            return;
        }
    }
    if (!item.workspaceSetID)
        return;
    const std::optional<WorkspaceSetSnapshot> set = library.findWorkspaceSet(*item.workspaceSetID);
    if (!set)
        return;
    switch (action) {
    case SidebarWorkspaceAction::open:
    case SidebarWorkspaceAction::openInNewTab:
        return;
    case SidebarWorkspaceAction::openInNewWindow:
    case SidebarWorkspaceAction::expandSet:
    case SidebarWorkspaceAction::mergeSet:
        if (set->tabs.isEmpty())
            showEmptyWorkspaceSetAlert(set->name);
        else
            QApplication::beep();
        return;
    case SidebarWorkspaceAction::rename:
        promptRenameWorkspaceSet(set->id, set->name);
        return;
    case SidebarWorkspaceAction::remove:
        library.deleteWorkspaceSet(set->id);
        return;
    case SidebarWorkspaceAction::edit:
        QApplication::beep();
        return;
    }
}
