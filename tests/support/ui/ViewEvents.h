#pragma once

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QUrl>
#include <Qt>

class QAbstractItemView;
class QMimeData;
class QWidget;

// Mouse and key input for item views, aimed at an index (the centre of its row's content), as
// a person would give it. Events are sent synchronously to the view's viewport.
namespace ViewEvents {

QPoint centreOf(const QAbstractItemView &view, const QModelIndex &index);
void click(QAbstractItemView &view, const QModelIndex &index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click at a viewport position (empty space when no row is there).
void clickAt(QAbstractItemView &view, const QPoint &viewportPos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Press, release, double-click, release: what a double click delivers.
void doubleClick(QAbstractItemView &view, const QModelIndex &index);
void doubleClickAt(QAbstractItemView &view, const QPoint &viewportPos);
void secondaryClick(QAbstractItemView &view, const QModelIndex &index);
void secondaryClickAt(QAbstractItemView &view, const QPoint &viewportPos);
void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Drags with real mime data. Each returns whether the target accepted the event; the action the
// target chose is written to *acceptedAction when given.
// Qt hands the moves and the drop of a drag to the widget that accepted its entry, until a drop
// or a leave ends the drag, whatever widget they are sent to, in later cases too: a case that
// may leave a drag open ends it with dragLeave while that widget still exists.
QMimeData *fileUrlsMimeData(const QList<QUrl> &urls);
bool dragEnter(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction *acceptedAction = nullptr);
bool dragMove(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction *acceptedAction = nullptr);
void dragLeave(QWidget &target);
bool drop(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::DropAction *acceptedAction = nullptr);

} // namespace ViewEvents
