#include "app/HighlightingMenuBar.h"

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
