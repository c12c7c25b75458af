#include "views/KeyHandlingOutlineView.h"

#include "platform/ui/WindowActivationPress.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewKeyMap.h"
#include "views/FocusSelectionLook.h"
#include "views/ListColumns.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

KeyHandlingOutlineView::KeyHandlingOutlineView(QWidget *parent) : QTreeView(parent)
{
    m_undoActions = new FileUndoActions(this, QStringLiteral("OutlineView"));
}

void KeyHandlingOutlineView::setKeyDelegate(KeyHandlingOutlineViewDelegate *delegate, QObject *guard)
{
    m_keyDelegate = delegate;
    m_guard = guard;
}

void KeyHandlingOutlineView::endEditingWithoutCommit(QWidget *editor)
{
    if (editor && state() == QAbstractItemView::EditingState)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void KeyHandlingOutlineView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool wasEditing = isEditingName();
    QTreeView::closeEditor(editor, hint);
    if (wasEditing && !isEditingName())
        emit nameEditingEnded();
}

void KeyHandlingOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (FileViewContextMenu::openFromKeys(*this, *event)) {
        event->accept();
        return;
    }
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate(); delegate && delegate->outlineViewKeyDown(event))
        return;
    // The current row may stay after the selection went; the keys start from the edges then.
    if (const std::optional<bool> first = FileViewKeyMap::edgeForKeyWithoutSelection(*event, selectionModel())) {
        const QModelIndex target = edgeRow(*first);
        if (target.isValid()) {
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(target);
            event->accept();
            return;
        }
    }
    if (FileViewKeyMap::isWindowCommandKey(*event)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

QModelIndex KeyHandlingOutlineView::edgeRow(bool first)
{
    // Without a current row (a folder just opened resets the rows) the tree moves every key to
    // its first row; the last shown row is found here then: the last row, down through the
    // open folders.
    if (first || currentIndex().isValid() || !model())
        return moveCursor(first ? MoveHome : MoveEnd, Qt::NoModifier);
    QModelIndex last;
    QModelIndex parent = rootIndex();
    while (model()->rowCount(parent) > 0 && (parent == rootIndex() || isExpanded(parent))) {
        last = model()->index(model()->rowCount(parent) - 1, 0, parent);
        parent = last;
    }
    return last;
}

void KeyHandlingOutlineView::mousePressEvent(QMouseEvent *event)
{
    KeyHandlingOutlineViewDelegate *delegate = keyDelegate();
    if (event->button() == Qt::RightButton) {
        // The controller keeps the view's selection in step with the menu's items.
        if (delegate)
            delegate->showContextMenu(event->position().toPoint(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    const QModelIndex clicked = indexAt(event->position().toPoint());
    // A click on the disclosure triangle (left of the row's content) only opens or closes.
    const bool onContent = clicked.isValid() && event->position().x() >= visualRect(clicked).left();
    const bool qualifies = onContent && FileViewKeyMap::isRenameClick(*event, selectionModel(), clicked);
    // Read before the click is processed: processing it may make the pane active.
    const bool paneWasActive = !delegate || !delegate->hasPane() || delegate->isPaneActive();
    const bool bringsWindowForward = WindowActivationPress::bringsWindowForward(*this);
    m_clickRenameArmed = false;
    QTreeView::mousePressEvent(event);
    delegate = keyDelegate();
    if (!delegate)
        return;
    delegate->handleSingleClick();
    // The rename waits for the release: a press held on the row may still become a drag ("click
    // a file, then drag it"), and the editor must not open under it.
    m_clickRenameArmed = qualifies && paneWasActive && !bringsWindowForward;
    m_clickRenamePressPosition = event->position().toPoint();
}

void KeyHandlingOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool armed = std::exchange(m_clickRenameArmed, false);
    const bool moved =
        (event->position().toPoint() - m_clickRenamePressPosition).manhattanLength() >= QApplication::startDragDistance();
    QTreeView::mouseReleaseEvent(event);
    if (armed && event->button() == Qt::LeftButton && !moved)
        if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
            delegate->scheduleClickRename();
}

void KeyHandlingOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // The tree's own double-click handling (expanding, editing) is replaced by opening.
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->handleDoubleClick(clicked);
    event->accept();
}

void KeyHandlingOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse menus were opened on the press; the menu key opens one at the current row.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    KeyHandlingOutlineViewDelegate *delegate = keyDelegate();
    if (!delegate)
        return;
    const QPoint pos = FileViewContextMenu::keyboardRequestPoint(*this);
    delegate->showContextMenu(pos, FileViewContextMenu::popupPoint(*viewport(), pos));
    event->accept();
}

void KeyHandlingOutlineView::keyboardSearch(const QString &search)
{
    // The tree searches the column of its current index, which a click in Date Modified or Kind
    // moves there; names are what a person types.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != ListColumn::name && selectionModel())
        selectionModel()->setCurrentIndex(current.siblingAtColumn(ListColumn::name), QItemSelectionModel::NoUpdate);
    QTreeView::keyboardSearch(search);
}

// Drags

void KeyHandlingOutlineView::startDrag(Qt::DropActions)
{
    m_clickRenameArmed = false;
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->outlineViewStartDrag();
}

QModelIndex KeyHandlingOutlineView::proposedDropItem(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {};
    // The tree view's own split of a row: a margin at the top and the bottom means between
    // rows, which is inside the folder that holds them.
    const QRect rect = visualRect(index);
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (pos.y() - rect.top() < margin || rect.bottom() - pos.y() < margin)
        return index.parent().siblingAtColumn(0);
    return index.siblingAtColumn(0);
}

void KeyHandlingOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->outlineViewDragUpdated(event, proposedDropItem(event->position().toPoint()), true);
}

void KeyHandlingOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    // The tree view places its drop indicator and scrolls near the edges; the answer is ours.
    QTreeView::dragMoveEvent(event);
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->outlineViewDragUpdated(event, proposedDropItem(event->position().toPoint()), false);
}

void KeyHandlingOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->outlineViewDragEnded();
    QTreeView::dragLeaveEvent(event);
}

void KeyHandlingOutlineView::dropEvent(QDropEvent *event)
{
    // The tree view's own drop would hand the data to the item model; the controller drops.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (KeyHandlingOutlineViewDelegate *delegate = keyDelegate())
        delegate->outlineViewDrop(event, proposedDropItem(event->position().toPoint()));
    else
        event->ignore();
}

void KeyHandlingOutlineView::setBlink(const QPersistentModelIndex &row, BlinkState state)
{
    const QPersistentModelIndex old = m_blinkRow;
    m_blinkRow = state == BlinkState::none ? QPersistentModelIndex() : row;
    m_blinkState = m_blinkRow.isValid() ? state : BlinkState::none;
    for (const QPersistentModelIndex &changed : {old, row}) {
        if (changed.isValid()) {
            const QRect rect = visualRect(changed);
            viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
        }
    }
}

// Qt looks at every cell of a changed range, to find what to repaint and to renew what it keeps
// per row: with rows of one height, only whether a row opens, which a change of its data never
// alters (a refresh keeps each entry a folder or not). The rows off screen are drawn from the
// model when they come into view, so a large range is cut to the rows on screen; small ones, as
// most changes are, go through whole.
void KeyHandlingOutlineView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    constexpr int kRowsTakenWhole = 256;
    if (!topLeft.isValid() || topLeft.parent().isValid() || bottomRight.parent().isValid()
        || bottomRight.row() - topLeft.row() < kRowsTakenWhole || !uniformRowHeights()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const auto [firstShown, lastShown] = topLevelRowsOnScreen();
    const int first = std::max(topLeft.row(), firstShown);
    const int last = std::min(bottomRight.row(), lastShown);
    if (first <= last)
        QTreeView::dataChanged(topLeft.siblingAtRow(first), bottomRight.siblingAtRow(last), roles);
}

std::pair<int, int> KeyHandlingOutlineView::topLevelRowsOnScreen() const
{
    const auto topLevelRowOf = [](QModelIndex index) {
        while (index.parent().isValid())
            index = index.parent();
        return index.row();
    };
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return {1, 0};
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
    const int lastRow = model()->rowCount() - 1;
    return {topLevelRowOf(top), bottom.isValid() ? topLevelRowOf(bottom) : lastRow};
}

void KeyHandlingOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_blinkState == BlinkState::none || !m_blinkRow.isValid() || index.siblingAtColumn(0) != m_blinkRow) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // A blinking row shows no selection: the blink is the row's look while it lasts. The tree
    // view's own row drawing asks the selection model itself, so the row is drawn here, cell by
    // cell, with the plain look.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_Selected;
    const QHeaderView *columns = header();
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    const int indent = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
    for (int visual = 0; visual < columns->count(); ++visual) {
        const int logical = columns->logicalIndex(visual);
        if (columns->isSectionHidden(logical))
            continue;
        const QModelIndex cell = index.siblingAtColumn(logical);
        if (!cell.isValid())
            continue;
        QStyleOptionViewItem cellOption = plain;
        int left = columns->sectionViewportPosition(logical);
        int width = columns->sectionSize(logical);
        if (logical == treePosition() || (treePosition() < 0 && visual == 0)) {
            drawBranches(painter, QRect(left, option.rect.top(), indent, option.rect.height()), index);
            left += indent;
            width -= indent;
        }
        cellOption.rect = QRect(left, option.rect.top(), width, option.rect.height());
        itemDelegateForIndex(cell)->paint(painter, cellOption, cell);
    }
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(m_blinkState == BlinkState::blinkOn ? 0.35f : 0.15f);
    painter->fillRect(QRect(0, option.rect.top(), viewport()->width(), option.rect.height()), tint);
}

void KeyHandlingOutlineView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTreeView::initViewItemOption(option);
    FocusSelectionLook::apply(*this, *option);
}

void KeyHandlingOutlineView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void KeyHandlingOutlineView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
