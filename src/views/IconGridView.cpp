#include "views/IconGridView.h"

#include "platform/ui/WindowActivationPress.h"
#include "views/CollectionViewDropDelegate.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewKeyMap.h"
#include "views/FocusSelectionLook.h"
#include "views/IconGridAccessible.h"
#include "views/IconGridItemDelegate.h"
#include "views/IconGridKeyDelegate.h"
#include "views/MarqueeOverlay.h"

#include <QApplication>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One wheel notch (120 units) with Ctrl held zooms as a pinch of magnification 0.1 would.
constexpr qreal kMagnificationPerNotch = 0.1;

} // namespace

IconGridView::IconGridView(QWidget *parent)
    : QAbstractItemView(parent)
{
    IconGridAccessible::install();
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers);
    setAutoScroll(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    m_itemDelegate = new IconGridItemDelegate(this);
    m_itemDelegate->setDropTargetStateProvider([this](int row) { return dropTargetState(row); });
    setItemDelegate(m_itemDelegate);
    m_overlay = new MarqueeOverlay(viewport());
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        if (index.isValid() && window()->isActiveWindow())
            emit rowEntered(index.row());
    });
    setIconSize(m_iconSide);

    m_undoActions = new FileUndoActions(this);
}

IconGridView::~IconGridView() = default;

void IconGridView::setModel(QAbstractItemModel *model)
{
    if (this->model()) {
        disconnect(this->model(), nullptr, this, nullptr);
    }
    QAbstractItemView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_dropStates.clear();
            // The reset took the editor away: the rename ends without commit.
            if (isEditing()) {
                const int row = m_editingRow;
                m_editingRow = -1;
                m_editingIndex = QPersistentModelIndex();
                m_committedText.reset();
                emit editingEnded(row, QString(), false);
            }
            relayout();
        });
        // Rows that come or go move the rows after them: the drag marks of rows are redrawn by
        // the next drag move, as after a new order.
        connect(model, &QAbstractItemModel::rowsInserted, this, &IconGridView::relayoutMovedRows);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &IconGridView::relayoutMovedRows);
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
            // Rows moved (a refresh that changed the order): the editor went with its item, and
            // the drag marks of rows are redrawn by the next drag move.
            if (m_editingIndex.isValid())
                m_editingRow = m_editingIndex.row();
            m_dropStates.clear();
            relayout();
        });
    }
    relayout();
}

void IconGridView::setIconSize(qreal side)
{
    m_iconSide = side;
    m_layoutWidth = -1;
    relayout();
}

void IconGridView::relayout()
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    const qreal cell = m_iconSide + IconGridItemDelegate::kCellExtra;
    m_layout.itemSize = QSizeF(cell, cell);
    m_layout.prepare(QSizeF(viewport()->size()), count);
    m_layoutCount = count;
    m_layoutWidth = viewport()->width();
    updateGeometries();
    viewport()->update();
    announceVisibleRows();
    emit relaidOut();
}

void IconGridView::relayoutMovedRows()
{
    m_dropStates.clear();
    relayout();
}

void IconGridView::updateGeometries()
{
    const int viewportHeight = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, int(std::ceil(m_layout.contentSize().height())) - viewportHeight));
    bar->setPageStep(std::max(1, viewportHeight));
    bar->setSingleStep(std::max(1, int((m_layout.itemSize.height() + m_layout.lineSpacing) / 3)));
    QAbstractItemView::updateGeometries();
}

void IconGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    if (viewport()->width() != m_layoutWidth)
        relayout();
    else {
        m_layout.prepare(QSizeF(viewport()->size()), m_layoutCount);
        updateGeometries();
        announceVisibleRows();
    }
}

QPointF IconGridView::contentOffset() const
{
    return QPointF(0, verticalScrollBar()->value());
}

QRectF IconGridView::contentFrame(int row) const
{
    return m_layout.frame(row).value_or(QRectF());
}

int IconGridView::rowAt(const QPointF &contentPoint) const
{
    const auto hit = m_layout.itemAt(contentPoint);
    if (!hit || !model() || hit->item >= model()->rowCount(rootIndex()))
        return -1;
    return hit->item;
}

std::pair<int, int> IconGridView::visibleRows() const
{
    const QRectF visible(contentOffset(), QSizeF(viewport()->size()));
    const auto items = m_layout.itemsIntersecting(visible);
    if (items.empty())
        return {0, -1};
    return {items.front().item, items.back().item};
}

void IconGridView::announceVisibleRows()
{
    const auto rows = visibleRows();
    if (rows == m_announcedRows)
        return;
    m_announcedRows = rows;
    emit visibleRowsChanged(rows.first, rows.second);
}

QRect IconGridView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex())
        return QRect();
    const auto frame = m_layout.frame(index.row());
    if (!frame)
        return QRect();
    return frame->translated(-contentOffset()).toAlignedRect();
}

QModelIndex IconGridView::indexAt(const QPoint &point) const
{
    const int row = rowAt(toContent(point));
    return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void IconGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const auto frame = index.isValid() ? m_layout.frame(index.row()) : std::nullopt;
    if (!frame)
        return;
    const qreal height = viewport()->height();
    const qreal current = verticalScrollBar()->value();
    qreal target = current;
    switch (hint) {
    case PositionAtTop:
        target = frame->top();
        break;
    case PositionAtBottom:
        target = frame->bottom() - height;
        break;
    case PositionAtCenter:
        target = frame->center().y() - height / 2;
        break;
    case EnsureVisible:
        if (frame->top() < current)
            target = frame->top();
        else if (frame->bottom() > current + height)
            target = frame->bottom() - height;
        break;
    }
    verticalScrollBar()->setValue(int(std::round(target)));
}

void IconGridView::scrollRowToCenter(int row)
{
    if (model() && row >= 0 && row < model()->rowCount(rootIndex()))
        scrollTo(model()->index(row, 0, rootIndex()), PositionAtCenter);
}

QModelIndex IconGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    if (count == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const int row = current.row();
    const int columns = m_layout.columns();
    const int rowPitch = int(m_layout.itemSize.height() + m_layout.lineSpacing);
    const int pageRows = std::max(1, viewport()->height() / std::max(1, rowPitch));
    const int lastGridRow = (count - 1) / columns;
    int target = row;
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveRight:
    case MoveNext:
        target = row + 1;
        break;
    case MoveUp:
        target = row - columns >= 0 ? row - columns : row;
        break;
    case MoveDown:
        // Into the last, shorter row: the last item when nothing lies straight below.
        target = row + columns < count ? row + columns : (row / columns < lastGridRow ? count - 1 : row);
        break;
    case MovePageUp:
        target = std::max(row % columns, row - pageRows * columns);
        break;
    case MovePageDown:
        target = std::min(count - 1, row + pageRows * columns);
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    }
    target = std::clamp(target, 0, count - 1);
    return model()->index(target, 0, rootIndex());
}

int IconGridView::horizontalOffset() const
{
    return 0;
}

int IconGridView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool IconGridView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

QSet<int> IconGridView::rowsIntersecting(const QRectF &contentRect) const
{
    QSet<int> rows;
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    for (const FixedGridLayout::Index &index : m_layout.itemsIntersecting(contentRect)) {
        if (index.item < count)
            rows.insert(index.item);
    }
    return rows;
}

void IconGridView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    const QRectF content = QRectF(rect.normalized()).translated(contentOffset());
    selectionModel()->select(selectionOf(rowsIntersecting(content)), command);
}

QItemSelection IconGridView::selectionOfSortedRows(const std::vector<int> &rows) const
{
    QItemSelection selection;
    size_t i = 0;
    while (i < rows.size()) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(model()->index(rows[i], 0, rootIndex()), model()->index(rows[j], 0, rootIndex()));
        i = j + 1;
    }
    return selection;
}

QItemSelection IconGridView::selectionOf(const QSet<int> &rows) const
{
    if (!model())
        return {};
    std::vector<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    const int count = model()->rowCount(rootIndex());
    sorted.erase(std::remove_if(sorted.begin(), sorted.end(), [count](int r) { return r < 0 || r >= count; }),
                 sorted.end());
    return selectionOfSortedRows(sorted);
}

QRegion IconGridView::visualRegionForSelection(const QItemSelection &selection) const
{
    // Only the rows on screen can need repainting.
    const auto [first, last] = visibleRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        const int top = std::max(first, range.top());
        const int bottom = std::min(last, range.bottom());
        for (int row = top; row <= bottom; ++row)
            region += visualRect(model()->index(row, 0, rootIndex()));
    }
    return region;
}

QSet<int> IconGridView::marqueeInitialRows() const
{
    QSet<int> rows;
    for (const QPersistentModelIndex &index : m_marqueeInitial)
        if (index.isValid())
            rows.insert(index.row());
    return rows;
}

QSet<int> IconGridView::selectedRows() const
{
    QSet<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    return rows;
}

int IconGridView::selectedRowCount() const
{
    int count = 0;
    if (selectionModel())
        for (const QItemSelectionRange &range : selectionModel()->selection())
            count += range.height();
    return count;
}

void IconGridView::selectRows(const QSet<int> &rows)
{
    if (!selectionModel())
        return;
    ++m_muteSelectionReports;
    if (rows.isEmpty()) {
        selectionModel()->clearSelection();
    } else {
        selectionModel()->select(selectionOf(rows), QItemSelectionModel::ClearAndSelect);
        // The keys start from the selection: an arrow moves from the first selected item, not
        // from an item the program's selection left behind.
        if (!rows.contains(currentIndex().row()))
            selectionModel()->setCurrentIndex(model()->index(*std::min_element(rows.begin(), rows.end()), 0, rootIndex()),
                                              QItemSelectionModel::NoUpdate);
    }
    --m_muteSelectionReports;
}

void IconGridView::changeSelection(const QSet<int> &add, const QSet<int> &remove)
{
    if (!selectionModel())
        return;
    ++m_muteSelectionReports;
    if (!remove.isEmpty())
        selectionModel()->select(selectionOf(remove), QItemSelectionModel::Deselect);
    if (!add.isEmpty())
        selectionModel()->select(selectionOf(add), QItemSelectionModel::Select);
    --m_muteSelectionReports;
}

void IconGridView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (m_muteSelectionReports == 0)
        emit userSelectionChanged(selected, deselected);
}

void IconGridView::setDropTargetState(int row, DropTargetState state)
{
    if (state == DropTargetState::none)
        m_dropStates.remove(row);
    else
        m_dropStates.insert(row, state);
    if (model() && row >= 0 && row < model()->rowCount(rootIndex()))
        viewport()->update(visualRect(model()->index(row, 0, rootIndex())));
}

void IconGridView::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    announceVisibleRows();
    emit scrolled();
}

void IconGridView::paintEvent(QPaintEvent *event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    const int count = model()->rowCount(rootIndex());
    const QRectF dirty = QRectF(event->rect()).translated(contentOffset());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    QStyleOptionViewItem option = base;
    const QModelIndex current = currentIndex();
    for (const FixedGridLayout::Index &cell : m_layout.itemsIntersecting(dirty)) {
        // A row past the model's current count paints nothing.
        if (cell.item >= count)
            continue;
        const QModelIndex index = model()->index(cell.item, 0, rootIndex());
        option.rect = visualRect(index);
        option.state = QStyle::State_Enabled | (base.state & QStyle::State_Active);
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (cell.item == m_editingRow)
            option.state |= QStyle::State_Editing;
        m_itemDelegate->paint(&painter, option, index);
    }
}

void IconGridView::mousePressEvent(QMouseEvent *event)
{
    m_clickOnSelectedItem = false;
    const QPointF point = toContent(event->position());
    if (m_keyDelegate)
        m_keyDelegate->gridMouseDown(point);
    if (event->button() == Qt::RightButton) {
        // The context menu decides what a secondary click selects.
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    const bool bringsWindowForward = WindowActivationPress::bringsWindowForward(*this);
    const int row = rowAt(point);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (row < 0 && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        const QSet<int> selected = selectedRows();
        m_marquee.arm(point, MarqueeSelection::modeFor(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier));
        m_marqueeInitial.clear();
        for (const int selectedRow : selected)
            m_marqueeInitial.append(QPersistentModelIndex(model()->index(selectedRow, 0, rootIndex())));
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    m_itemPressPoint.reset();
    if (row >= 0)
        m_itemPressPoint = event->position();
    bool renameClick = false;
    if (row >= 0 && !FileViewKeyMap::hasSelectionModifiers(modifiers) && selectionModel()) {
        const QItemSelection selection = selectionModel()->selection();
        renameClick = selection.size() == 1 && selection.first().top() == row && selection.first().bottom() == row;
    }
    QAbstractItemView::mousePressEvent(event);
    // Told on the release: a press held on the item may still become a drag ("click a file,
    // then drag it"), and the rename it starts must not open the editor under the drag.
    m_clickOnSelectedItem = renameClick && !bringsWindowForward;
}

void IconGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF point = toContent(event->position());
    if (m_keyDelegate)
        m_keyDelegate->gridMouseDown(point);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The second click goes to the item view's own press handling, then opens the item.
    QAbstractItemView::mousePressEvent(event);
    const int row = rowAt(point);
    if (row >= 0 && m_keyDelegate)
        m_keyDelegate->gridDoubleClicked(row);
}

void IconGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_marquee.isArmed()) {
        event->accept();
        const auto rect = m_marquee.moveTo(toContent(event->position()));
        if (!rect)
            return;
        updateMarqueeOverlay(*rect);
        // Both the selection at arming and the one applied so far are taken where their items
        // are now, not at the rows they had.
        const QSet<int> selection =
            MarqueeSelection::combine(marqueeInitialRows(), rowsIntersecting(*rect), m_marquee.mode());
        const QSet<int> applied = selectedRows();
        if (selection == applied)
            return;
        changeSelection(selection - applied, applied - selection);
        if (m_keyDelegate)
            m_keyDelegate->gridMarqueeSelectionChanged(selection);
        return;
    }
    // With a button held over an item the item view would select by dragging; dragging items
    // out is the drag source's, so only hovering reaches it.
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        if (m_itemPressPoint && (event->buttons() & Qt::LeftButton)
            && (event->position() - *m_itemPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_itemPressPoint.reset();
            if (m_keyDelegate)
                m_keyDelegate->gridStartDrag();
        }
        return;
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void IconGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag that started cleared the press point; a release away from it ends no click either.
    const bool clickOnSelectedItem =
        std::exchange(m_clickOnSelectedItem, false) && event->button() == Qt::LeftButton && m_itemPressPoint
        && (event->position() - *m_itemPressPoint).manhattanLength() < QApplication::startDragDistance();
    m_itemPressPoint.reset();
    if (!m_marquee.isArmed()) {
        QAbstractItemView::mouseReleaseEvent(event);
        if (clickOnSelectedItem && m_keyDelegate)
            m_keyDelegate->gridClickOnSelectedItem();
        return;
    }
    event->accept();
    const bool wasActive = m_marquee.finish();
    const QSet<int> marqueeSelection = selectedRows();
    m_marqueeInitial.clear();
    hideMarqueeOverlay();
    if (wasActive) {
        if (m_keyDelegate)
            m_keyDelegate->gridMarqueeSelectionChanged(marqueeSelection);
        return;
    }
    if (FileViewKeyMap::hasSelectionModifiers(event->modifiers()))
        return;
    selectRows({});
    if (m_keyDelegate)
        m_keyDelegate->gridClickedEmptySpace();
}

void IconGridView::updateMarqueeOverlay(const QRectF &contentRect)
{
    QWidget *host = m_overlayHost ? m_overlayHost.data() : viewport();
    if (m_overlay->parentWidget() != host)
        m_overlay->setParent(host);
    m_overlay->setGeometry(host->rect());
    m_overlay->raise();
    const QPointF viewportOrigin = host == viewport() ? QPointF()
                                   : host->isAncestorOf(viewport())
                                       ? QPointF(viewport()->mapTo(host, QPoint(0, 0)))
                                       : QPointF(host->mapFromGlobal(viewport()->mapToGlobal(QPoint(0, 0))));
    m_overlay->setSelectionRect(contentRect.translated(-contentOffset() + viewportOrigin));
    m_overlay->show();
}

void IconGridView::hideMarqueeOverlay()
{
    m_overlay->setSelectionRect(QRectF());
    m_overlay->hide();
}

void IconGridView::keyPressEvent(QKeyEvent *event)
{
    if (FileViewContextMenu::openFromKeys(*this, *event)) {
        event->accept();
        return;
    }
    if (m_keyDelegate && m_keyDelegate->gridKeyDown(event)) {
        event->accept();
        return;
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
    const QPersistentModelIndex before = currentIndex();
    QAbstractItemView::keyPressEvent(event);
    // The keys (arrows, Home, End, pages, typed names) move to an item that may lie off screen:
    // it is brought into view. Automatic scrolling is off for drags, which took this with it.
    if (currentIndex().isValid() && currentIndex() != before)
        scrollTo(currentIndex(), EnsureVisible);
}

void IconGridView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        const qreal magnification = event->angleDelta().y() / 120.0 * kMagnificationPerNotch;
        if (m_keyDelegate && magnification != 0)
            m_keyDelegate->gridMagnify(magnification, toContent(event->position()));
        return;
    }
    QAbstractItemView::wheelEvent(event);
}

bool IconGridView::event(QEvent *event)
{
    // A menu asked for by keys is about the selection, or the folder with nothing selected, not
    // about the item the keys would move from next.
    if (event->type() == QEvent::ContextMenu && contextMenuPolicy() == Qt::CustomContextMenu
        && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        emit customContextMenuRequested(FileViewContextMenu::keyboardRequestPoint(*this));
        return true;
    }
    return QAbstractItemView::event(event);
}

bool IconGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_keyDelegate
            && m_keyDelegate->gridMagnify(gesture->value(), toContent(gesture->position()))) {
            event->accept();
            return true;
        }
    }
    return QAbstractItemView::viewportEvent(event);
}

void IconGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_dropDelegate) {
        QAbstractItemView::dragEnterEvent(event);
        return;
    }
    event->ignore();
    const Qt::DropAction action = m_dropDelegate->collectionViewDraggingUpdated(event);
    if (action != Qt::IgnoreAction) {
        event->setDropAction(action);
        event->accept();
    }
    // Otherwise the delegate has taken the entry itself when later moves may be dropped.
}

void IconGridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dropDelegate) {
        QAbstractItemView::dragMoveEvent(event);
        return;
    }
    const Qt::DropAction action = m_dropDelegate->collectionViewDraggingUpdated(event);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void IconGridView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_dropDelegate)
        m_dropDelegate->collectionViewDraggingExited();
    QAbstractItemView::dragLeaveEvent(event);
}

void IconGridView::dropEvent(QDropEvent *event)
{
    if (!m_dropDelegate) {
        QAbstractItemView::dropEvent(event);
        return;
    }
    if (!m_dropDelegate->collectionViewPerformDragOperation(event))
        event->ignore();
}

QWidget *IconGridView::editorWidget() const
{
    return m_editingIndex.isValid() ? indexWidget(m_editingIndex) : nullptr;
}

bool IconGridView::beginEditing(int row, int selectionStart, int selectionLength)
{
    if (isEditing() || !model() || row < 0 || row >= model()->rowCount(rootIndex()))
        return false;
    const QModelIndex index = model()->index(row, 0, rootIndex());
    m_editingRow = row;
    m_editingIndex = index;
    m_committedText.reset();
    edit(index);
    auto *editor = qobject_cast<QLineEdit *>(indexWidget(index));
    if (!editor) {
        m_editingRow = -1;
        m_editingIndex = QPersistentModelIndex();
        return false;
    }
    update(index); // the name gives way to the editor
    editor->setText(index.data(Qt::EditRole).toString());
    // Selected from its end back to its start: the cursor stays at the start, so a name wider than
    // the editor shows from its first character, not from the end of the selection.
    if (selectionLength > 0)
        editor->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        editor->setCursorPosition(selectionStart);
    return true;
}

void IconGridView::endEditing(bool commit)
{
    QWidget *editor = editorWidget();
    if (!editor)
        return;
    if (commit)
        commitData(editor);
    closeEditor(editor, commit ? QAbstractItemDelegate::SubmitModelCache : QAbstractItemDelegate::RevertModelCache);
}

void IconGridView::commitData(QWidget *editor)
{
    // The name is not written into the model: the pane renames the file and the listing follows.
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor); lineEdit && isEditing())
        m_committedText = lineEdit->text();
}

void IconGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!isEditing()) {
        QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    const int row = m_editingRow;
    const bool committed = hint != QAbstractItemDelegate::RevertModelCache && m_committedText.has_value();
    const QString text = m_committedText.value_or(QString());
    update(m_editingIndex); // the name comes back
    m_editingRow = -1;
    m_editingIndex = QPersistentModelIndex();
    m_committedText.reset();
    const QWidget *focused = QApplication::focusWidget();
    const bool editorHadFocus = focused && (focused == editor || editor->isAncestorOf(focused));
    // Never on to the next item (Tab): one rename at a time.
    QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (editorHadFocus)
        setFocus(Qt::OtherFocusReason);
    emit editingEnded(row, text, committed);
}

void IconGridView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QAbstractItemView::initViewItemOption(option);
    FocusSelectionLook::apply(*this, *option);
}

void IconGridView::focusInEvent(QFocusEvent *event)
{
    QAbstractItemView::focusInEvent(event);
    viewport()->update();
}

void IconGridView::focusOutEvent(QFocusEvent *event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update();
}
