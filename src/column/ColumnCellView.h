#pragma once

#include "views/FileItemCellServices.h"
#include "views/FileRowDelegate.h"

#include <QLineEdit>
#include <QPointer>

class ColumnCellViewDelegate;

// Draws one row of a column: the item's icon (or a 16-point thumbnail of a picture or movie),
// its name elided in the middle, its tag dots with a mark for further tags, a chevron for rows
// that lead to a folder, and a ring over the icon while an operation still writes the item.
// A cut, hidden or unfinished item is drawn at 0.4 opacity; while the ring shows, only the icon,
// name and tag marks are dimmed. Painting reads memory only (see FileItemCellServices); no
// widget per row.
//
// Editing a name: the editor is a line edit over the name, whose first selection leaves the last
// extension of a file out. Return, Tab and leaving the field commit; Escape restores the name and
// leaves no view with the focus. A name that is empty after trimming or unchanged asks for no
// rename. Once the editor closes, the row paints the item's real name again.
class ColumnCellView : public FileRowDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kIconSide = 18;
    static constexpr qreal kThumbnailPoints = 16;
    static constexpr qreal kRingSide = 16;
    static constexpr qreal kArrowSide = 10;

    explicit ColumnCellView(FileItemCellServices &services, QObject *parent = nullptr);

    // Geometry of one row (row rectangle in viewport coordinates).
    static QRectF iconRect(const QRectF &row);
    static QRectF ringRect(const QRectF &row);
    static QRectF arrowRect(const QRectF &row);
    static QRectF dotsRect(const QRectF &row, qreal containerWidth);
    static QRectF nameRect(const QRectF &row, qreal containerWidth);
    // Where the further-tags mark lies inside the dots container (y upwards from its bottom).
    static QRectF markFrame(qsizetype dotCount, qreal dotsWidth);
    // The row's and the content's opacity for the item's state.
    static std::pair<qreal, qreal> opacities(bool cut, bool hidden, bool inProgress, bool ringShown);

    // The column that hears of edits, held weakly: guard is its object.
    void setEditDelegate(ColumnCellViewDelegate *delegate, QObject *guard);
    QLineEdit *editor() const { return m_editor; }
    bool isEditing() const { return m_editor != nullptr && m_editingItem != nullptr; }
    const FileItemPtr &editingItem() const { return m_editingItem; }
    const QString &originalName() const { return m_originalName; }
    // Selects the part of the name that renaming starts with (after the editor opened).
    void selectInitialRange() const;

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

    FileItemCellServices &m_services;
    ColumnCellViewDelegate *m_editDelegate = nullptr;
    QPointer<QObject> m_editDelegateGuard;
    mutable QPointer<QLineEdit> m_editor;
    mutable FileItemPtr m_editingItem;
    mutable QString m_originalName;
    // Set once the commit or the cancel of the open editor was decided.
    mutable bool m_editEnded = false;
};
