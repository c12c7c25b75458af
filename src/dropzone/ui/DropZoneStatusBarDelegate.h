#pragma once

class QWidget;

// What the drop-zone status bar asks of the pane that shows it.
class DropZoneStatusBarDelegate
{
public:
    virtual ~DropZoneStatusBarDelegate() = default;

    // 0 list, 1 icon; also when that layout is the one shown.
    virtual void switchDropZoneViewMode(int mode) = 0;
    virtual void showDropZoneCleanupPopover(QWidget *anchor) = 0;
    virtual void showDropZoneWarningPopover(QWidget *anchor) = 0;
};
