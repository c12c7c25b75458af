#include "window/ToolbarButton.h"

#include <QKeyEvent>

ToolbarButton::ToolbarButton(QWidget *parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void ToolbarButton::keyPressEvent(QKeyEvent *event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && !(event->modifiers() & ~Qt::KeypadModifier)) {
        animateClick();
        return;
    }
    QToolButton::keyPressEvent(event);
}
