#include "RowPaintWatcher.h"

#include <QAbstractItemView>
#include <QEvent>

bool RowPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
        if (view && view->viewport() == watched && view->model()) {
            if (view->model()->rowCount() > 0)
                paintedRows = true;
            else
                paintedEmpty = true;
        }
    }
    return false;
}
