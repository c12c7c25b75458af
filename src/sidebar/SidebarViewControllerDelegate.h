#pragma once

#include "sidebar/SidebarItem.h"
#include "sidebar/SidebarWorkspaceAction.h"

#include <QUrl>

// The owner of a sidebar (the window's main split view), called for what the sidebar chooses.
class SidebarViewControllerDelegate
{
public:
    virtual ~SidebarViewControllerDelegate() = default;
    // A location row was chosen: the drop-zone row switches the active pane into the drop zone,
    // any other row navigates the active pane to the row's URL.
    virtual void openSidebarItem(const SidebarItem &item) = 0;
    // Shows the folder that holds url in the active pane.
    virtual void showEnclosingFolder(const QUrl &url) = 0;
    // Opens the saved workspace or workspace set of a row.
    virtual void openWorkspaceItem(const SidebarItem &item) = 0;
    virtual void performWorkspaceItemAction(const SidebarItem &item, SidebarWorkspaceAction action) = 0;
};
