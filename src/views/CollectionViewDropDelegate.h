#pragma once

#include <Qt>

class QDragMoveEvent;
class QDropEvent;

// What the icon grid asks its controller while something is dragged over it.
class CollectionViewDropDelegate
{
public:
    virtual ~CollectionViewDropDelegate() = default;
    // Every enter and move: the operation the drop would do (Qt::IgnoreAction: refused here). On
    // entry a refusal ends the grid's part in the whole drag, unless the delegate accepts the
    // entry event itself, as it does for a drag it could drop elsewhere in the grid.
    virtual Qt::DropAction collectionViewDraggingUpdated(QDragMoveEvent *event) = 0;
    // The drag left the grid.
    virtual void collectionViewDraggingExited() = 0;
    // The drop; true when it was taken.
    virtual bool collectionViewPerformDragOperation(QDropEvent *event) = 0;
};
