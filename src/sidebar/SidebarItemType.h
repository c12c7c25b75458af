#pragma once

// The kinds of sidebar row. Never stored.
enum class SidebarItemType {
    header,
    folder,
    device,
    internalVolume,
    externalVolume,
    networkVolume,
    networkServer,
    connectToServer,
    dropZone,
    workspace,
    workspaceSet,
};
