#pragma once

#include <QStringList>
#include <functional>
#include <optional>

// The drop rules of one row of a pane's tab list. A drag is taken only while the list's own
// drag is under way (draggingTabID set); entering another row moves the dragged tab to just
// before that row's tab, so the list reorders while the drag goes on.
struct WorkspacePaneTabRowDropDelegate
{
    QString targetTabID;
    QStringList tabIDs; // the list as the row was drawn
    std::optional<QString> *draggingTabID;
    std::function<void(int source, int destination)> onMove;

    bool validateDrop() const { return draggingTabID->has_value(); }
    void dropEntered() const;
    // Ends the drag: the dragged id is cleared.
    bool performDrop() const;
};
