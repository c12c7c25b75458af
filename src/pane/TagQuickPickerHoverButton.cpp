#include "pane/TagQuickPickerHoverButton.h"

TagQuickPickerHoverButton::TagQuickPickerHoverButton(QWidget *parent) : QToolButton(parent)
{
}

void TagQuickPickerHoverButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    if (hoverChanged)
        hoverChanged(true);
}

void TagQuickPickerHoverButton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    if (hoverChanged)
        hoverChanged(false);
}
