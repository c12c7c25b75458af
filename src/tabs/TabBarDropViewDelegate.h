#pragma once

#include <Qt>

class QDropEvent;
class TabBarDropView;

// What a workspace tab bar's drop targets ask their owner (the window's tab controller). The
// event is the drag as it arrived at view: its position is in view's coordinates.
class TabBarDropViewDelegate
{
public:
    virtual ~TabBarDropViewDelegate() = default;
    // For every enter and move: the operation offered (none, copy or move).
    virtual Qt::DropAction tabBarDropViewDraggingUpdated(TabBarDropView *view, const QDropEvent &drag) = 0;
    virtual void tabBarDropViewDraggingExited(TabBarDropView *view) = 0;
    // Whether the drop was taken.
    virtual bool tabBarDropViewPerformDrop(TabBarDropView *view, const QDropEvent &drag) = 0;
};
