#pragma once

#include <QModelIndex>
#include <Qt>
#include <optional>

class QItemSelectionModel;
class QKeyEvent;
class QMouseEvent;

// What the keys and clicks of the file views mean, said once for the column, list and icon
// views and the sidebar: each view's controller decides what a command does in its own rows.
class FileViewKeyMap
{
public:
    enum class Command {
        none,
        quickLook,          // Space
        enter,              // Return or Enter: rename, open or next row, as the user chose
        openSelectedFolder, // Ctrl+Down (Command+Down on the original keyboard layout)
        left,
        right,
        moveToTrash, // Ctrl+Backspace, or Delete
    };

    static Command command(const QKeyEvent &event);

    // The end a key selects in a view that shows items with none selected, as the desktop's
    // tables do: Down and Home the first item (true), Up and End the last (false). None for other
    // keys, keys with modifiers, or a view that has a selection.
    static std::optional<bool> edgeForKeyWithoutSelection(const QKeyEvent &event, const QItemSelectionModel *selection);

    // Keys only the window's commands answer, which a file view leaves to its window: Copy, Cut
    // and Paste, so Qt's item-view Copy (the current item's name as text) never runs; and
    // Ctrl+Page Up and Ctrl+Page Down, the workspace tab switch, which with a single tab is off and
    // would otherwise move the current item a page away from the selection.
    static bool isWindowCommandKey(const QKeyEvent &event);

    // Modifiers that make a click extend or change the selection, and so never rename.
    static bool hasSelectionModifiers(Qt::KeyboardModifiers modifiers);
    // A click that may start the click-to-rename: the primary button, no selection modifier,
    // on the only selected row.
    static bool isRenameClick(const QMouseEvent &event, const QItemSelectionModel *selection, const QModelIndex &clicked);
};
