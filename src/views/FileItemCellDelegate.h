#pragma once

#include "browser/FileItem.h"
#include "views/FileItemCellServices.h"
#include "views/FileRowDelegate.h"

#include <QPointer>

class FileItemCellViewDelegate;
class ListItemModel;
#include <QLineEdit>

// Draws the Name column of the list view and edits names in place. A row shows the item's icon
// (or a small thumbnail of a picture or movie), its name, one dot per colour tag and a mark for
// further tags, a badge for drop-zone items that remember their origin and a ring while an
// operation still writes the item. A cut, hidden or unfinished item is drawn at 0.4 opacity;
// while the ring shows, only icon, name and tag marks are dimmed. Other columns are drawn as
// plain text. Painting reads memory only (see FileItemCellServices).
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
    static constexpr int kIconSide = 18;
    static constexpr int kThumbnailPoints = 16;

    FileItemCellDelegate(FileItemCellServices &services, QObject *parent = nullptr);

    void setEditDelegate(FileItemCellViewDelegate *delegate, QObject *guard);

    // The open editor, when a name is being edited.
    QLineEdit *editor() const { return m_editor; }
    FileItemPtr editingItem() const { return m_editingItem; }
    QString originalName() const { return m_originalName; }

    // Selects the part of the name that renaming starts with (the view selects the whole text
    // when it opens an editor; this runs right after).
    void selectInitialRange() const;

    // Geometry of one name cell (cell rectangle in view coordinates).
    static QRectF iconRect(const QRectF &cell);
    static QRectF badgeRect(const QRectF &cell);
    static QRectF ringRect(const QRectF &cell);
    static QRectF dotsRect(const QRectF &cell, qreal dotsWidth);
    static QRectF nameRect(const QRectF &cell, qreal dotsWidth);
    // The cell's and the content's opacity for the item's state.
    static std::pair<qreal, qreal> opacities(bool cut, bool hidden, bool inProgress, bool ringShown);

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
    void paintNameCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    qreal dotsWidthFor(const FileItemPtr &item, const QModelIndex &index) const;
    static FileItemPtr itemOf(const QModelIndex &index);

    FileItemCellServices &m_services;
    FileItemCellViewDelegate *m_editDelegate = nullptr;
    QPointer<QObject> m_editDelegateGuard;
    mutable QPointer<QLineEdit> m_editor;
    mutable FileItemPtr m_editingItem;
    mutable QString m_originalName;
};
