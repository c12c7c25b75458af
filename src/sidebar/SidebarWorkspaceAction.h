#pragma once

#include <cstdint>

// What the sidebar asks its owner to do with a workspace or workspace-set row.
enum class SidebarWorkspaceAction : std::uint8_t {
    open = 0,
    openInNewTab = 1,
    openInNewWindow = 2,
    expandSet = 3,
    mergeSet = 4,
    edit = 5,
    rename = 6,
    remove = 7, // "delete"
};
