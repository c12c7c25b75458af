#pragma once

#include <QList>
#include <QUrl>
#include <Qt>

class DragVolumes;

// What a drop on a file view does. One rule serves the drag's feedback and the drop itself, so
// the pointer shows what the drop will do.
namespace DropDecision {

enum class Operation { none, copy, move, alias };

// The drag as the view sees it at one moment.
struct Input
{
    QList<QUrl> draggedFiles;          // the drag's file URLs that exist, in drag order
    bool canImport = false;            // the drag holds content the import can turn into files
    QUrl destination;                  // the folder the drop goes into
    Qt::KeyboardModifiers modifiers;   // Ctrl copies, Shift moves, both make aliases
    bool sourceIsOwnView = false;      // the drag started in a view of this application
    bool dropZoneMode = false;         // the pane shows the drop zone
    // The list view's rules: aliases by keys, and items taken out of the drop zone move.
    bool aliasAndDropZoneRules = true;
};

// Keys by role.
bool copyKeyHeld(Qt::KeyboardModifiers modifiers);
bool moveKeyHeld(Qt::KeyboardModifiers modifiers);

// A destination that is a dragged folder or lies inside one is refused.
bool destinationInsideDraggedItem(const QList<QUrl> &draggedFiles, const QUrl &destination);
// Every dragged item lies in the drop zone (whole path components).
bool allInDropZone(const QList<QUrl> &draggedFiles, const QString &dropZoneFolder);

// The rule, first match:
// - no dragged files: copy (imported content) when the drag can be imported, else none;
// - the destination is a dragged folder or inside one: none;
// - drop-zone pane: Ctrl copies; a drag from one of our views moves; anything else copies;
// - (list) Ctrl and Shift: alias; (list) every item from the drop zone: move;
// - every item on the destination's volume: move, Ctrl copies; else copy, Shift moves.
Operation decide(const Input &input, DragVolumes &volumes, const QString &dropZoneFolder);

Qt::DropAction dropAction(Operation operation);

} // namespace DropDecision
