#include "app/HighlightingMenuBar.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

HighlightingMenuBar::HighlightingMenuBar(QWidget *parent)
    : QMenuBar(parent)
{
}

void HighlightingMenuBar::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    // A title the pointer only hovers is active too, but then the keys stay elsewhere: that one
    // keeps the style's plain look.
    if (hasFocus() && action == activeAction())
        option->state |= QStyle::State_Sunken;
}

void HighlightingMenuBar::focusInEvent(QFocusEvent *event)
{
    QMenuBar::focusInEvent(event);
    qApp->installEventFilter(this);
}

void HighlightingMenuBar::focusOutEvent(QFocusEvent *event)
{
    qApp->removeEventFilter(this);
    QMenuBar::focusOutEvent(event);
}

bool HighlightingMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // Told before the press reaches its widget, so the keys are back where they were when it acts.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && watched->isWidgetType() && hasFocus()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget != this && !isAncestorOf(widget) && widget->window() == window())
            emit pressedElsewhere();
    }
    return QMenuBar::eventFilter(watched, event);
}
