#include "views/FileItemCellDelegate.h"

#include "views/FileItemCellViewDelegate.h"
#include "views/ListColumns.h"
#include "views/ListItemModel.h"
#include "views/TagDotLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

FileItemCellDelegate::FileItemCellDelegate(FileItemCellServices &services, QObject *parent)
    : FileRowDelegate(services, kRowLayout, parent)
{
}

void FileItemCellDelegate::setEditDelegate(FileItemCellViewDelegate *delegate, QObject *guard)
{
    m_editDelegate = delegate;
    m_editDelegateGuard = guard;
}

FileItemPtr FileItemCellDelegate::itemOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const ListItemModel *>(index.model());
    return model ? model->itemAt(index) : nullptr;
}

void FileItemCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const FileItemPtr item = index.column() == ListColumn::name ? itemOf(index) : nullptr) {
        // An open editor stands over the name.
        const bool editing = m_editor && m_editingItem && m_editingItem->path() == item->path();
        paintRow(painter, option, index, item, !editing);
        return;
    }
    // The selection fills the whole cell; the text keeps 4 points off both edges.
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
    QStyleOptionViewItem textOption(option);
    textOption.font.setPixelSize(12);
    textOption.textElideMode = Qt::ElideRight;
    textOption.rect = option.rect.adjusted(4, 0, -4, 0);
    QStyledItemDelegate::paint(painter, textOption, index);
}

QSize FileItemCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

QWidget *FileItemCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const FileItemPtr item = itemOf(index);
    if (!item || index.column() != ListColumn::name)
        return nullptr;
    return openNameEditor(parent, item);
}

void FileItemCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const FileItemPtr item = itemOf(index);
    // The item read anew while its name is edited has the same name: the typed text, and the
    // selection editing began with, stay.
    if (!line || !item || line->isModified() || line->text() == item->name())
        return;
    line->setText(item->name());
}

void FileItemCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || line != m_editor || !m_editingItem)
        return;
    const FileItemPtr item = m_editingItem;
    const QString newName = line->text().trimmed();
    // Only one commit per editing: focus loss after Return must not ask again.
    m_editingItem.reset();
    if (newName.isEmpty() || newName == m_originalName)
        return;
    if (m_editDelegate && m_editDelegateGuard)
        m_editDelegate->didCommitRename(item, newName);
}

void FileItemCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const FileItemPtr item = itemOf(index);
    const qreal dots = item ? rowPainter().tagDots(item, index).width : 0;
    const QRectF name = kRowLayout.nameRect(option.rect, dots);
    editor->setGeometry(QRect(qRound(name.left()) - 3, option.rect.top(), qRound(name.width()) + 6, option.rect.height()));
}

void FileItemCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor) {
        m_editingItem.reset();
        m_originalName.clear();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void FileItemCellDelegate::nameEditingCancelled()
{
    m_editingItem.reset();
}
