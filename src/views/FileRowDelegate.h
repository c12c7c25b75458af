#pragma once

#include "views/FileRowPainter.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

// What the row delegates of the column and list views share: a row is the style's background
// and selection with the file row on it (see FileRowPainter), in the view's own layout; and the
// keys of a row's name editor: Tab ends the editing with a commit and never moves on to edit
// another row; Escape ends it without one and says so. Return and leaving the field commit as
// the styled delegate does.
class FileRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    FileRowDelegate(FileItemCellServices &services, const FileRowPainter::Layout &layout, QObject *parent = nullptr);

    const FileRowPainter &rowPainter() const { return m_rowPainter; }

    // The open name editor, the item it renames and the item's name when the editing began.
    QLineEdit *editor() const { return m_editor; }
    const FileItemPtr &editingItem() const { return m_editingItem; }
    const QString &originalName() const { return m_originalName; }
    // Selects the part of the name that renaming starts with, leaving a file's last extension
    // out (the view selects the whole text when it opens an editor; this runs right after).
    void selectInitialRange() const;

signals:
    // Escape ended the editing (nothing committed).
    void editingCancelledByUser();

protected:
    // The style's row background and selection, then item's row over it.
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index, const FileItemPtr &item,
                  bool showName) const;

    // A framed line edit in the names' font on parent for renaming item, kept as the open editor.
    QLineEdit *openNameEditor(QWidget *parent, const FileItemPtr &item) const;

    bool eventFilter(QObject *object, QEvent *event) override;
    // Escape was pressed: the editing is over before the editor closes, so that nothing the
    // closing sends (its focus loss) commits.
    virtual void nameEditingCancelled() = 0;

    mutable QPointer<QLineEdit> m_editor;
    mutable FileItemPtr m_editingItem;
    mutable QString m_originalName;

private:
    FileRowPainter m_rowPainter;
};
