#pragma once

#include <QObject>

// Notes every paint of an item view's viewport, as an event filter on the viewport or on the
// whole application: whether a paint showed rows (the view's model had some) or none.
class RowPaintWatcher : public QObject
{
public:
    bool paintedRows = false;
    bool paintedEmpty = false;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
