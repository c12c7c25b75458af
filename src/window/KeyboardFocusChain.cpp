#include "window/KeyboardFocusChain.h"

KeyboardFocusChain::Stop KeyboardFocusChain::control(QWidget *widget)
{
    return {widget, [widget] { widget->setFocus(Qt::TabFocusReason); }};
}

bool KeyboardFocusChain::isShown(const Stop &stop)
{
    if (stop.shows)
        return stop.shows();
    return stop.area && stop.area->isVisible() && stop.area->isEnabled() && !stop.area->size().isEmpty();
}

QList<KeyboardFocusChain::Stop> KeyboardFocusChain::shown(const QList<Stop> &stops)
{
    QList<Stop> result;
    for (const Stop &stop : stops)
        if (isShown(stop))
            result.append(stop);
    return result;
}

qsizetype KeyboardFocusChain::holder(const QList<Stop> &shown, const QWidget *focus)
{
    // A pane's stop holds its search bar's buttons too: the nearest stop is the one in focus.
    for (const QWidget *widget = focus; widget; widget = widget->parentWidget())
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i].area == widget)
                return i;
    return -1;
}

bool KeyboardFocusChain::move(const QList<Stop> &stops, const QWidget *focus, bool forward)
{
    const QList<Stop> candidates = shown(stops);
    if (candidates.isEmpty())
        return false;
    const qsizetype count = candidates.size();
    const qsizetype current = holder(candidates, focus);
    qsizetype next = 0;
    if (current < 0)
        next = forward ? 0 : count - 1;
    else
        next = (current + (forward ? 1 : count - 1)) % count;
    candidates[next].focus();
    return true;
}
