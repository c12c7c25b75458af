#include "views/FileRowDelegate.h"

#include "browser/InlineRenameRange.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

FileRowDelegate::FileRowDelegate(FileItemCellServices &services, const FileRowPainter::Layout &layout, QObject *parent)
    : QStyledItemDelegate(parent), m_rowPainter(services, layout)
{
}

void FileRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                               const FileItemPtr &item, bool showName) const
{
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    m_rowPainter.paint(painter, option, index, item, showName);
}

QLineEdit *FileRowDelegate::openNameEditor(QWidget *parent, const FileItemPtr &item) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFont(FileRowPainter::nameFont(editor->font()));
    editor->setFrame(true);
    m_editor = editor;
    m_editingItem = item;
    m_originalName = item->name();
    return editor;
}

void FileRowDelegate::selectInitialRange() const
{
    if (!m_editor || !m_editingItem)
        return;
    const InlineRenameRange range = InlineRenameRange::forName(m_originalName, m_editingItem->isDirectory());
    // Selected from its end back to its start: the cursor stays at the start, so a name wider
    // than the editor shows from its first character, not from the end of the selection.
    if (range.length > 0)
        m_editor->setSelection(range.start + range.length, -range.length);
    else
        m_editor->setCursorPosition(range.start);
}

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
