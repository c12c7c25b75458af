#include "tabs/TabBarDropView.h"

#include "tabs/TabBarDropViewDelegate.h"

#include <QDragEnterEvent>
#include <QPainter>

TabBarDropView::TabBarDropView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

void TabBarDropView::setDropDelegate(TabBarDropViewDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_guard = guard;
}

void TabBarDropView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TabBarDropView::answer(QDropEvent *event)
{
    TabBarDropViewDelegate *delegate = dropDelegate();
    const Qt::DropAction action =
        delegate ? delegate->tabBarDropViewDraggingUpdated(this, *event) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void TabBarDropView::dragEnterEvent(QDragEnterEvent *event)
{
    answer(event);
}

void TabBarDropView::dragMoveEvent(QDragMoveEvent *event)
{
    answer(event);
}

void TabBarDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (TabBarDropViewDelegate *delegate = dropDelegate())
        delegate->tabBarDropViewDraggingExited(this);
    event->accept();
}

void TabBarDropView::dropEvent(QDropEvent *event)
{
    TabBarDropViewDelegate *delegate = dropDelegate();
    if (delegate && delegate->tabBarDropViewPerformDrop(this, *event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

void TabBarDropView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_background.isValid() || m_background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}
