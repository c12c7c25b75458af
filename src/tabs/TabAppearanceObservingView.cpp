#include "tabs/TabAppearanceObservingView.h"

#include <QEvent>

TabAppearanceObservingView::TabAppearanceObservingView(QWidget *parent)
    : QWidget(parent)
{
}

void TabAppearanceObservingView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && onEffectiveAppearanceChanged)
        onEffectiveAppearanceChanged();
}
