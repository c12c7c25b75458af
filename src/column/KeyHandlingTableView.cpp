#include "column/KeyHandlingTableView.h"

#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnTableViewDelegate.h"
#include "column/HorizontalScrollView.h"
#include "platform/ui/WindowActivationPress.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewKeyMap.h"
#include "views/FocusSelectionLook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {

HorizontalScrollView *enclosingStrip(QWidget *widget)
{
    for (QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *strip = qobject_cast<HorizontalScrollView *>(ancestor))
            return strip;
    }
    return nullptr;
}

} // namespace

KeyHandlingTableView::KeyHandlingTableView(QWidget *parent) : QListView(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    m_undoActions = new FileUndoActions(this);
}

bool KeyHandlingTableView::isFocusedInWindow() const
{
    return isVisible() && window() && window()->focusWidget() == this;
}

bool KeyHandlingTableView::event(QEvent *event)
{
    // Qt asks the focus widget before it runs a window shortcut (Copy, Duplicate, Get Info...),
    // which reads the pane's selection: what the keys before it did reaches the pane first, as
    // it would had the queue run between the two keys. The column's own keys catch up as they are
    // handled, where the keys may have moved on.
    if (event->type() == QEvent::ShortcutOverride && m_column) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && FileViewKeyMap::command(*key) == FileViewKeyMap::Command::none)
            m_column->catchUpBeforeKey();
    }
    return QListView::event(event);
}

void KeyHandlingTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_column) {
        QPointer<KeyHandlingTableView> self(this);
        const bool heldTheKeys = window() && window()->focusWidget() == this;
        m_column->catchUpBeforeKey();
        if (!self || !m_column)
            return;
        // What the queue ran may have moved the keys on (a waiting Right entered the next column):
        // the key acts where they are now, as it would have after a turn of the queue.
        if (QWidget *holder = window()->focusWidget(); heldTheKeys && holder && holder != this) {
            QCoreApplication::sendEvent(holder, event);
            event->accept();
            return;
        }
        // A key that needs rows still being read waits for them, and later keys wait behind it.
        if (ColumnTableViewDelegate *delegate = m_column->delegate();
            delegate && delegate->columnTableViewHoldsKey(m_column, event)) {
            event->accept();
            return;
        }
    }
    if (FileViewContextMenu::openFromKeys(*this, *event)) {
        event->accept();
        return;
    }
    if (m_column) {
        if (ColumnTableViewDelegate *delegate = m_column->delegate();
            delegate && delegate->columnTableViewHandleKeyDown(m_column, event)) {
            event->accept();
            return;
        }
    }
    // The current row may stay after the selection went; the keys start from the edges then.
    if (const std::optional<bool> first = FileViewKeyMap::edgeForKeyWithoutSelection(*event, selectionModel());
        first && model() && model()->rowCount(rootIndex()) > 0) {
        const QModelIndex target = model()->index(*first ? 0 : model()->rowCount(rootIndex()) - 1, 0, rootIndex());
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
        event->accept();
        return;
    }
    if (FileViewKeyMap::isWindowCommandKey(*event)) {
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void KeyHandlingTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        if (m_column)
            m_column->showContextMenu(event->position().toPoint(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const QModelIndex clicked = indexAt(event->position().toPoint());
    const int row = clicked.isValid() ? clicked.row() : -1;
    const bool bringsWindowForward = WindowActivationPress::bringsWindowForward(*this);
    const bool gate = FileViewKeyMap::isRenameClick(*event, selectionModel(), clicked) && isFocusedInWindow()
                      && !bringsWindowForward;
    QPointer<ColumnTableView> column = m_column;
    bool renameWanted = false;
    if (gate && column) {
        ColumnTableViewDelegate *delegate = column->delegate();
        renameWanted = !delegate || delegate->columnTableViewShouldBeginRenameOnClick(column);
    }
    m_clickRenameArmed = false;
    QListView::mousePressEvent(event);
    if (!column || event->button() != Qt::LeftButton)
        return;
    column->handleSingleClick();
    if (!column)
        return;
    // The rename waits for the release: a press held on the row may still become a drag ("click
    // a file, then drag it"), and the editor must not open under it.
    m_clickRenameArmed = gate && renameWanted;
    m_clickRenamePressPosition = event->position().toPoint();
    if (!gate && row < 0)
        column->handleEmptyAreaClick();
}

void KeyHandlingTableView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool armed = std::exchange(m_clickRenameArmed, false);
    const bool moved =
        (event->position().toPoint() - m_clickRenamePressPosition).manhattanLength() >= QApplication::startDragDistance();
    QPointer<ColumnTableView> column = m_column;
    QListView::mouseReleaseEvent(event);
    if (armed && event->button() == Qt::LeftButton && !moved && column)
        column->scheduleInlineRename();
}

void KeyHandlingTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    if (m_column)
        m_column->handleDoubleClick(indexAt(event->position().toPoint()).row());
    event->accept();
}

void KeyHandlingTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse menus open on the press; the menu key opens one at the current row.
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse || !m_column)
        return;
    const QPoint pos = FileViewContextMenu::keyboardRequestPoint(*this);
    m_column->showContextMenu(pos, FileViewContextMenu::popupPoint(*viewport(), pos));
}

void KeyHandlingTableView::wheelEvent(QWheelEvent *event)
{
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) : QPointF(event->pixelDelta());
    const ScrollAxisLock::Axis axis = m_axisLock.route(delta, event->phase());
    if (axis == ScrollAxisLock::Axis::horizontal) {
        if (HorizontalScrollView *strip = enclosingStrip(this)) {
            strip->scrollWheel(event);
            return;
        }
    }
    QListView::wheelEvent(event);
}

void KeyHandlingTableView::endEditingWithoutCommit(QWidget *editor)
{
    if (editor && state() == QAbstractItemView::EditingState)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void KeyHandlingTableView::setBlink(int row, BlinkState state)
{
    const int old = m_blinkRow;
    m_blinkRow = state == BlinkState::none ? -1 : row;
    m_blinkState = m_blinkRow >= 0 ? state : BlinkState::none;
    for (int changed : {old, row}) {
        if (changed >= 0 && model()) {
            const QRect rect = visualRect(model()->index(changed, 0));
            viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
        }
    }
}

void KeyHandlingTableView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (m_blinkState == BlinkState::none || m_blinkRow < 0 || !model())
        return;
    const QRect rect = visualRect(model()->index(m_blinkRow, 0));
    if (!rect.isValid())
        return;
    QPainter painter(viewport());
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(m_blinkState == BlinkState::blinkOn ? 0.35f : 0.15f);
    painter.fillRect(QRect(0, rect.top(), viewport()->width(), rect.height()), tint);
}

std::pair<int, bool> KeyHandlingTableView::dropPosition(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {-1, false};
    const QRect rect = visualRect(index);
    // Near a row's edge the drop goes between rows (into the column's folder).
    const int margin = std::max(2, rect.height() / 4);
    const bool onRow = pos.y() >= rect.top() + margin && pos.y() <= rect.bottom() - margin;
    return {index.row(), onRow};
}

void KeyHandlingTableView::startDrag(Qt::DropActions)
{
    m_clickRenameArmed = false;
    if (!m_column)
        return;
    std::unique_ptr<QMimeData> data = m_column->makeDragData();
    if (!data)
        return;
    m_column->willBeginDrag();
    auto *drag = new QDrag(this);
    drag->setMimeData(data.release());
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (!rows.isEmpty() && m_column->itemModel())
        if (const FileItemPtr item = m_column->itemModel()->itemAt(rows.constFirst()))
            drag->setPixmap(item->icon().pixmap(32, 32));
    QPointer<ColumnTableView> column = m_column;
    // Spring loading may change the columns while the drag runs; this table may be gone after it.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (column)
        column->draggingSessionEnded(action);
}

void KeyHandlingTableView::answerDrag(QDragMoveEvent *event, bool entered)
{
    if (!m_column) {
        event->ignore();
        return;
    }
    const auto [row, onRow] = dropPosition(event->position().toPoint());
    const Qt::DropAction action = m_column->validateDrop(*event->mimeData(), event->modifiers(), row, onRow);
    if (action == Qt::IgnoreAction) {
        // Refusing the entry would end this table's part in the whole drag: the entry is taken
        // and only the place refused.
        if (entered) {
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void KeyHandlingTableView::dragEnterEvent(QDragEnterEvent *event)
{
    answerDrag(event, true);
}

void KeyHandlingTableView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event, false);
}

void KeyHandlingTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_column)
        m_column->cancelSpringLoading();
    QListView::dragLeaveEvent(event);
}

void KeyHandlingTableView::dropEvent(QDropEvent *event)
{
    if (!m_column) {
        event->ignore();
        return;
    }
    const auto [row, onRow] = dropPosition(event->position().toPoint());
    const Qt::DropAction wanted = m_column->validateDrop(*event->mimeData(), event->modifiers(), row, onRow);
    if (wanted == Qt::IgnoreAction || !m_column->acceptDrop(*event->mimeData(), event->modifiers(), row, onRow)) {
        event->ignore();
        if (m_column)
            m_column->cancelSpringLoading();
        return;
    }
    // The move is carried out here, removing the items only once they are safe at their new
    // place: the drag's source must remove nothing.
    event->setDropAction(wanted == Qt::MoveAction ? Qt::CopyAction : wanted);
    event->accept();
}

void KeyHandlingTableView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QListView::initViewItemOption(option);
    FocusSelectionLook::apply(*this, *option);
}

void KeyHandlingTableView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void KeyHandlingTableView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}
