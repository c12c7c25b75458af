#include "window/KeyboardFocusChain.h"

bool KeyboardFocusChain::isShown(const Stop &stop)
{
    return stop.area && stop.area->isVisible() && stop.area->isEnabled() && !stop.area->size().isEmpty();
}

bool KeyboardFocusChain::move(const QList<Stop> &stops, const QWidget *focus, bool forward)
{
    QList<Stop> shown;
    for (const Stop &stop : stops)
        if (isShown(stop))
            shown.append(stop);
    if (shown.isEmpty())
        return false;
    const qsizetype count = shown.size();
    qsizetype current = -1;
    for (qsizetype i = 0; i < count && focus; ++i)
        if (shown[i].area == focus || shown[i].area->isAncestorOf(focus))
            current = i;
    qsizetype next = 0;
    if (current < 0)
        next = forward ? 0 : count - 1;
    else
        next = (current + (forward ? 1 : count - 1)) % count;
    shown[next].focus();
    return true;
}
