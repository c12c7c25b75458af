#include "window/MainSplitViewController.h"

#include "model/WorkspaceEditorMode.h"
#include "model/WorkspaceLibrary.h"
#include "sidebar/SidebarItem.h"
#include "window/WindowApplication.h"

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
        case SidebarWorkspaceAction::open:
            openWorkspace(*workspace, WorkspaceOpenTarget::currentTab, true, setID);
            return;
        case SidebarWorkspaceAction::openInNewTab:
            openWorkspace(*workspace, WorkspaceOpenTarget::newTab, false, setID);
            return;
        case SidebarWorkspaceAction::openInNewWindow:
            openWorkspace(*workspace, WorkspaceOpenTarget::newWindow, false, setID);
            return;
        case SidebarWorkspaceAction::expandSet:
        case SidebarWorkspaceAction::mergeSet:
            return;
        case SidebarWorkspaceAction::edit:
            showWorkspaceEditor(setID ? WorkspaceEditorMode::workspaceInSet(*setID, id) : WorkspaceEditorMode::workspace(id));
            return;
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
        }
        return;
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
        else if (action == SidebarWorkspaceAction::openInNewWindow)
            openWorkspaceSet(*set, WorkspaceOpenTarget::newWindow, false);
        else if (action == SidebarWorkspaceAction::expandSet)
            openWorkspaceSet(*set, WorkspaceOpenTarget::currentTab, true);
        else
            openWorkspaceSet(*set, WorkspaceOpenTarget::newTab, false);
        return;
    case SidebarWorkspaceAction::rename:
        promptRenameWorkspaceSet(set->id, set->name);
        return;
    case SidebarWorkspaceAction::remove:
        library.deleteWorkspaceSet(set->id);
        return;
    case SidebarWorkspaceAction::edit:
        showWorkspaceEditor(WorkspaceEditorMode::workspaceSet(set->id));
        return;
    }
}

void MainSplitViewController::showWorkspaceEditor(const WorkspaceEditorMode &mode)
{
    if (WindowApplication *application = WindowApplication::current())
        application->showWorkspaceEditor(mode);
}
