#pragma once

#include <QStyledItemDelegate>

// What the row delegates of the column and list views share. The keys of a row's name editor:
// Tab ends the editing with a commit and never moves on to edit another row; Escape ends it
// without one and says so. Return and leaving the field commit as the styled delegate does.
class FileRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

signals:
    // Escape ended the editing (nothing committed).
    void editingCancelledByUser();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    // Escape was pressed: the editing is over before the editor closes, so that nothing the
    // closing sends (its focus loss) commits.
    virtual void nameEditingCancelled() = 0;
};
