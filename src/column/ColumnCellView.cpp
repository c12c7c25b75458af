#include "column/ColumnCellView.h"

#include "column/ColumnCellViewDelegate.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

ColumnCellView::ColumnCellView(FileItemCellServices &services, QObject *parent)
    : FileRowDelegate(services, kRowLayout, parent)
{
}

QSize ColumnCellView::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width() > 0 ? option.rect.width() : ColumnTableView::kDefaultWidth, ColumnTableView::kRowHeight);
}

void ColumnCellView::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ColumnItemModel *>(index.model());
    if (const FileItemPtr item = model ? model->itemAt(index) : nullptr)
        paintRow(painter, option, index, item, true);
}

// Name editing

void ColumnCellView::setEditDelegate(ColumnCellViewDelegate *delegate, QObject *guard)
{
    m_editDelegate = delegate;
    m_editDelegateGuard = guard;
}

QWidget *ColumnCellView::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ColumnItemModel *>(index.model());
    const FileItemPtr item = model ? model->itemAt(index) : nullptr;
    if (!item)
        return nullptr;
    QLineEdit *editor = openNameEditor(parent, item);
    m_editEnded = false;
    if (ColumnCellViewDelegate *column = editDelegate())
        column->columnCellViewDidBeginEditing(item);
    return editor;
}

void ColumnCellView::setEditorData(QWidget *editor, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // A reload while editing must not put the typed text back to the name, nor set the name
    // again over the selection editing began with.
    if (!line || line != m_editor || line->isModified() || !m_editingItem || line->text() == m_originalName)
        return;
    line->setText(m_originalName);
}

void ColumnCellView::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || line != m_editor || !m_editingItem || m_editEnded)
        return;
    // Only one commit per editing: the focus loss after Return must not ask again.
    m_editEnded = true;
    const QString newName = line->text().trimmed();
    if (newName.isEmpty() || newName == m_originalName)
        return;
    if (ColumnCellViewDelegate *column = editDelegate())
        column->columnCellViewDidCommitRename(m_editingItem, newName);
}

void ColumnCellView::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QRectF name = kRowLayout.nameRect(option.rect, 0);
    editor->setGeometry(QRect(qRound(name.left()) - 3, option.rect.top(), qRound(name.width()) + 6, option.rect.height()));
}

void ColumnCellView::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    FileItemPtr ended;
    if (editor == m_editor) {
        ended = m_editingItem;
        m_editor = nullptr;
        m_editingItem.reset();
        m_originalName.clear();
        m_editEnded = true;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    if (ended) {
        if (ColumnCellViewDelegate *column = editDelegate())
            column->columnCellViewDidEndEditing(ended);
    }
}

void ColumnCellView::nameEditingCancelled()
{
    m_editEnded = true;
}
