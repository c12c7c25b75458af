#pragma once

#include <QRect>
#include <memory>

class QAbstractItemView;
class QKeyEvent;
class QMenu;
class QPoint;
class QWidget;

// The context menu of a file view: the pane builds the entries, the view's own menu receives
// them afresh at every opening.
class FileViewContextMenu
{
public:
    // Empties target, then moves the entries of source into it one by one, keeping their order
    // and submenus. A missing source leaves target empty.
    static void fill(QMenu &target, std::unique_ptr<QMenu> source);
    // A rectangle of widget in its window's coordinates.
    static QRect toWindow(const QWidget &widget, const QRect &rect);
    // The 1 x 1 anchor at the pointer, in window coordinates ((0, 0) without a window).
    static QRect pointerAnchor(const QWidget &widget);
    // Shift+F10, the desktop's other context-menu key, asks view for its context menu as the
    // Menu key does (a keyboard context-menu event); true when the key was that one.
    static bool openFromKeys(QWidget &view, const QKeyEvent &event);
    // The viewport point a menu asked for by keys is about: the current item while anything is
    // selected; with nothing selected, no item (a point outside the viewport), so that the menu is
    // the folder's own, as after a click on empty space. The current item alone is only where
    // the next key goes, not a choice the person made.
    static QPoint keyboardRequestPoint(const QAbstractItemView &view);
    // Whether viewportPoint names a place in viewport; a keyboard request with nothing selected
    // names none, and its menu opens at the viewport's corner.
    static bool namesPlace(const QWidget &viewport, const QPoint &viewportPoint);
    static QPoint popupPoint(const QWidget &viewport, const QPoint &viewportPoint);
};
