#pragma once

#include <functional>

class PaneContainerViewController;

// The drop zone's item commands that its context menus offer: the selected staged items put
// back where they came from, all of them put back, and a new folder of origin chosen for one
// selected item. The drop zone's own operations answer them; while a command is unset its menu
// entry only beeps.
struct DropZoneItemCommands
{
    std::function<void(PaneContainerViewController &pane)> putBackSelected;
    std::function<void(PaneContainerViewController &pane)> putBackAll;
    std::function<void(PaneContainerViewController &pane)> respecifyOriginalLocation;
};
