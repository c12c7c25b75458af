#include "views/FileRowDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

bool FileRowDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        if (key == Qt::Key_Escape) {
            nameEditingCancelled();
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            emit editingCancelledByUser();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
