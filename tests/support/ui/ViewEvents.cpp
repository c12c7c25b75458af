#include "support/ui/ViewEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace ViewEvents {

namespace {

void sendMouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

template <typename Event>
bool sendDrag(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
              Qt::KeyboardModifiers modifiers, Qt::DropAction *acceptedAction)
{
    Event event(pos, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&target, &event);
    if (acceptedAction)
        *acceptedAction = event.dropAction();
    return event.isAccepted();
}

} // namespace

QPoint centreOf(const QAbstractItemView &view, const QModelIndex &index)
{
    return view.visualRect(index).center();
}

void clickAt(QAbstractItemView &view, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    sendMouse(view.viewport(), QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
}

void click(QAbstractItemView &view, const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    clickAt(view, centreOf(view, index), modifiers);
}

void doubleClickAt(QAbstractItemView &view, const QPoint &pos)
{
    sendMouse(view.viewport(), QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::NoModifier);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoModifier);
    sendMouse(view.viewport(), QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::NoModifier);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoModifier);
}

void doubleClick(QAbstractItemView &view, const QModelIndex &index)
{
    doubleClickAt(view, centreOf(view, index));
}

void secondaryClickAt(QAbstractItemView &view, const QPoint &pos)
{
    sendMouse(view.viewport(), QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::NoModifier);
    sendMouse(view.viewport(), QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoModifier);
}

void secondaryClick(QAbstractItemView &view, const QModelIndex &index)
{
    secondaryClickAt(view, centreOf(view, index));
}

void pressKey(QWidget &widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

QMimeData *fileUrlsMimeData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

bool dragEnter(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
               Qt::KeyboardModifiers modifiers, Qt::DropAction *acceptedAction)
{
    return sendDrag<QDragEnterEvent>(target, pos, data, actions, modifiers, acceptedAction);
}

bool dragMove(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
              Qt::KeyboardModifiers modifiers, Qt::DropAction *acceptedAction)
{
    return sendDrag<QDragMoveEvent>(target, pos, data, actions, modifiers, acceptedAction);
}

void dragLeave(QWidget &target)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(&target, &event);
}

bool drop(QWidget &target, const QPoint &pos, const QMimeData &data, Qt::DropActions actions,
          Qt::KeyboardModifiers modifiers, Qt::DropAction *acceptedAction)
{
    return sendDrag<QDropEvent>(target, pos, data, actions, modifiers, acceptedAction);
}

} // namespace ViewEvents
