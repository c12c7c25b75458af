#pragma once

#include "views/FileItemCellServices.h"
#include "views/FileRowDelegate.h"

#include <QLineEdit>
#include <QPointer>

class ColumnCellViewDelegate;

// Draws one row of a column: the file row (see FileRowPainter) with its name elided in the
// middle and a chevron for rows that lead to a folder. No widget per row.
//
// Editing a name: the editor is a line edit over the name, whose first selection leaves the last
// extension of a file out. Return, Tab and leaving the field commit; Escape restores the name and
// leaves no view with the focus. A name that is empty after trimming or unchanged asks for no
// rename. Once the editor closes, the row paints the item's real name again.
class ColumnCellView : public FileRowDelegate
{
    Q_OBJECT
public:
    static constexpr FileRowPainter::Layout kRowLayout{.iconLeft = 6,
                                                       .chevron = true,
                                                       .dropZoneBadge = false,
                                                       .nameElide = Qt::ElideMiddle,
                                                       .markY = -1.5,
                                                       .smoothMarks = true};

    explicit ColumnCellView(FileItemCellServices &services, QObject *parent = nullptr);

    // The column that hears of edits, held weakly: guard is its object.
    void setEditDelegate(ColumnCellViewDelegate *delegate, QObject *guard);
    bool isEditing() const { return m_editor != nullptr && m_editingItem != nullptr; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    void nameEditingCancelled() override;

private:
    ColumnCellViewDelegate *editDelegate() const { return m_editDelegateGuard ? m_editDelegate : nullptr; }

    ColumnCellViewDelegate *m_editDelegate = nullptr;
    QPointer<QObject> m_editDelegateGuard;
    // Set once the commit or the cancel of the open editor was decided.
    mutable bool m_editEnded = false;
};
