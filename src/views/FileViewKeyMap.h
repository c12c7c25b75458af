#pragma once

#include <QModelIndex>
#include <Qt>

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

    // Modifiers that make a click extend or change the selection, and so never rename.
    static bool hasSelectionModifiers(Qt::KeyboardModifiers modifiers);
    // A click that may start the click-to-rename: the primary button, no selection modifier,
    // on the only selected row.
    static bool isRenameClick(const QMouseEvent &event, const QItemSelectionModel *selection, const QModelIndex &clicked);
};
