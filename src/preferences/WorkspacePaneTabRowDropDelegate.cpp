#include "preferences/WorkspacePaneTabRowDropDelegate.h"

void WorkspacePaneTabRowDropDelegate::dropEntered() const
{
    if (!draggingTabID->has_value() || **draggingTabID == targetTabID)
        return;
    const qsizetype source = tabIDs.indexOf(**draggingTabID);
    const qsizetype destination = tabIDs.indexOf(targetTabID);
    if (source < 0 || destination < 0 || !onMove)
        return;
    onMove(int(source), int(destination));
}

bool WorkspacePaneTabRowDropDelegate::performDrop() const
{
    draggingTabID->reset();
    return true;
}
