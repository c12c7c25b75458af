#pragma once

#include "browser/FileItem.h"
#include "views/FileItemCellServices.h"
#include "views/FileRowDelegate.h"

#include <QPointer>

class FileItemCellViewDelegate;
class ListItemModel;

// Draws the Name column of the list view and edits names in place. A row is the file row (see
// FileRowPainter) with its name elided at the end and a badge for drop-zone items that remember
// their origin. Other columns are drawn as plain text.
//
// Editing: the editor is a line edit over the name whose first selection leaves the extension
// out. Return, Tab and leaving the field commit; Escape restores the name. A commit that is empty
// after trimming or unchanged asks for no rename. When the editor closes, the row paints the
// item's real name again (the pane's rename brings the new one).
class FileItemCellDelegate : public FileRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    static constexpr FileRowPainter::Layout kRowLayout{.iconLeft = 4,
                                                       .chevron = false,
                                                       .dropZoneBadge = true,
                                                       .nameElide = Qt::ElideRight,
                                                       .markY = -3.5,
                                                       .smoothMarks = false};

    FileItemCellDelegate(FileItemCellServices &services, QObject *parent = nullptr);

    void setEditDelegate(FileItemCellViewDelegate *delegate, QObject *guard);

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
    static FileItemPtr itemOf(const QModelIndex &index);

    FileItemCellViewDelegate *m_editDelegate = nullptr;
    QPointer<QObject> m_editDelegateGuard;
};
