#include "sidebar/SidebarOutlineView.h"

#include "sidebar/SidebarItemDelegate.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarViewController.h"
#include "views/FileViewContextMenu.h"
#include "views/FileViewKeyMap.h"
#include "views/FocusSelectionLook.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

using namespace SidebarDropRules;

namespace {

constexpr int dragImageSide = 36;

QIcon dragIconOf(const SidebarItem &item)
{
    if (!item.icon.isNull())
        return item.icon;
    return QIcon::fromTheme(QStringLiteral("folder"));
}

QPixmap plainDragImage(const QIcon &icon)
{
    QPixmap image(dragImageSide, dragImageSide);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The icon at half strength with a red removal badge in its lower right corner.
QPixmap badgedDragImage(const QIcon &icon)
{
    QPixmap image(dragImageSide, dragImageSide);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.5);
    icon.paint(&painter, image.rect());
    painter.setOpacity(1.0);
    const QRectF circle(dragImageSide - 17, dragImageSide - 17, 16, 16);
    painter.setBrush(QColor(255, 59, 48));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(circle);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("✕"));
    return image;
}

} // namespace

SidebarOutlineView::SidebarOutlineView(SidebarViewController *controller, QWidget *parent)
    : QTreeView(parent)
    , m_controller(controller)
{
    // Tab reaches the outline, a click does not take the keys by itself: Qt would give them on a
    // press of any button, and a secondary click only opens a row's menu. A primary press takes
    // them in mousePressEvent.
    setFocusPolicy(Qt::TabFocus);
}

SidebarItemModel *SidebarOutlineView::sidebarModel() const
{
    return static_cast<SidebarItemModel *>(model());
}

SidebarItem *SidebarOutlineView::itemAt(const QPoint &viewportPoint) const
{
    return sidebarModel()->itemAt(indexAt(viewportPoint));
}

SidebarItem *SidebarOutlineView::selectedItem() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return selected.isEmpty() ? nullptr : sidebarModel()->itemAt(selected.first());
}

bool SidebarOutlineView::isOnEjectButton(const QPoint &viewportPoint, QModelIndex *found) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid() || !SidebarItemDelegate::isVolumeRow(index))
        return false;
    if (!SidebarItemDelegate::ejectButtonRect(visualRect(index)).contains(viewportPoint))
        return false;
    if (found)
        *found = index;
    return true;
}

// Clicks and keys.

void SidebarOutlineView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        event->accept(); // the context menu never changes the selection
        return;
    }
    QModelIndex eject;
    if (event->button() == Qt::LeftButton && isOnEjectButton(event->position().toPoint(), &eject)) {
        m_ejectPressIndex = eject;
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    SidebarItem *item = sidebarModel()->itemAt(index);
    m_dragPressIndex = event->button() == Qt::LeftButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
    m_dragPressPoint = event->position().toPoint();
    m_clickedPreviouslySelectedItem = item && item == selectedItem() ? item : nullptr;
    const QPersistentModelIndex current = currentIndex();
    m_isHandlingMousePress = true;
    QTreeView::mousePressEvent(event);
    m_isHandlingMousePress = false;
    // A press on a heading selects nothing and leaves the keys where they stood.
    keepCurrentOnSelectableRow(current);
    m_controller->handleMouseDown(itemAt(event->position().toPoint()), 1);
}

void SidebarOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_ejectPressIndex.isValid()) {
        const QPersistentModelIndex pressed = m_ejectPressIndex;
        m_ejectPressIndex = QPersistentModelIndex();
        QModelIndex released;
        if (isOnEjectButton(event->position().toPoint(), &released) && released == pressed) {
            if (const SidebarItem *item = sidebarModel()->itemAt(released); item && item->hasURL())
                m_controller->ejectVolume(item->url);
        }
        event->accept();
        return;
    }
    m_dragPressIndex = QPersistentModelIndex();
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    m_clickedPreviouslySelectedItem = nullptr;
}

void SidebarOutlineView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragPressIndex.isValid() && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_dragPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const QModelIndex pressed = m_dragPressIndex;
        m_dragPressIndex = QPersistentModelIndex();
        startDragOf(sidebarModel()->itemAt(pressed));
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void SidebarOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isOnEjectButton(event->position().toPoint())) {
        event->accept();
        return;
    }
    m_isHandlingMousePress = true;
    QTreeView::mouseDoubleClickEvent(event);
    m_isHandlingMousePress = false;
    m_controller->handleMouseDown(itemAt(event->position().toPoint()), 2);
}

void SidebarOutlineView::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 opens the current row's menu, as the Menu key does.
    if (FileViewContextMenu::openFromKeys(*this, *event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_controller->openSelectedWorkspace();
        event->accept();
        return;
    }
    // Copy, Cut and Paste are the window's commands only: Qt's item-view Copy would put the
    // current row's name on the clipboard.
    if (FileViewKeyMap::isWindowCommandKey(*event)) {
        event->ignore();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool SidebarOutlineView::isSelectableRow(const QModelIndex &index) const
{
    return index.isValid() && (index.flags() & Qt::ItemIsSelectable) && (index.flags() & Qt::ItemIsEnabled);
}

QModelIndex SidebarOutlineView::selectableRowFrom(QModelIndex start, bool down) const
{
    for (QModelIndex row = start; row.isValid(); row = down ? indexBelow(row) : indexAbove(row)) {
        if (isSelectableRow(row))
            return row;
    }
    return {};
}

QModelIndex SidebarOutlineView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTreeView::moveCursor(cursorAction, modifiers);
    if (!to.isValid() || isSelectableRow(to))
        return to;
    bool up = false;
    switch (cursorAction) {
    case MoveUp:
    case MovePageUp:
    case MoveHome:
        up = true;
        break;
    case MoveDown:
    case MovePageDown:
    case MoveEnd:
    case MoveNext:
        break;
    default:
        // Left steps out to the heading the row sits under; the keys stay on the row.
        return from;
    }
    // Past the heading in the key's direction; at an end (Home onto the first heading, End onto an
    // empty last section) back towards where the keys were, as long as that still moves them.
    QModelIndex row = selectableRowFrom(to, !up);
    if (!row.isValid())
        row = selectableRowFrom(to, up);
    if (!row.isValid())
        return from;
    if (from.isValid() && isSelectableRow(from)) {
        const int rowY = visualRect(row).top();
        const int fromY = visualRect(from).top();
        if (up ? rowY >= fromY : rowY <= fromY)
            return from;
    }
    return row;
}

void SidebarOutlineView::keyboardSearch(const QString &search)
{
    const QPersistentModelIndex current = currentIndex();
    QTreeView::keyboardSearch(search);
    keepCurrentOnSelectableRow(current);
}

void SidebarOutlineView::keepCurrentOnSelectableRow(const QModelIndex &fallback)
{
    if (!selectionModel() || !currentIndex().isValid() || isSelectableRow(currentIndex()))
        return;
    QModelIndex row = isSelectableRow(fallback) ? fallback : QModelIndex();
    if (!row.isValid()) {
        const QModelIndexList selected = selectionModel()->selectedRows();
        row = selected.isEmpty() ? selectableRowFrom(model()->index(0, 0, rootIndex()), true) : selected.constFirst();
    }
    selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
}

void SidebarOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    SidebarItem *item = itemAt(event->pos());
    if (!item)
        return;
    const std::unique_ptr<QMenu> menu = m_controller->makeContextMenu(sidebarModel()->sharedItem(item));
    if (menu)
        menu->exec(event->globalPos());
}

// Dragging out.

void SidebarOutlineView::startDrag(Qt::DropActions)
{
    startDragOf(sidebarModel()->itemAt(currentIndex()));
}

void SidebarOutlineView::startDragOf(SidebarItem *item)
{
    setState(NoState);
    std::unique_ptr<QMimeData> data = m_controller->pasteboardWriter(item);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data.release());
    const SidebarItemPtr favorite = m_controller->draggedFavoriteItem();
    if (favorite) {
        const QIcon icon = dragIconOf(*favorite);
        drag->setPixmap(plainDragImage(icon));
        drag->setHotSpot(QPoint(dragImageSide / 2, dragImageSide / 2));
        // Where nothing takes the drop the cursor shows the removal badge.
        drag->setDragCursor(badgedDragImage(icon), Qt::IgnoreAction);
        beginFavoriteDrag();
    }
    const Qt::DropAction result = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (favorite)
        m_controller->favoriteDragEnded(result);
    showDropIndicator(std::nullopt);
}

void SidebarOutlineView::beginFavoriteDrag()
{
    m_isDraggingFavorite = true;
    m_isDraggedItemHidden = false;
    m_lastDragInside = true;
}

void SidebarOutlineView::endFavoriteDrag()
{
    m_isDraggingFavorite = false;
    m_isDraggedItemHidden = false;
    m_lastDragInside = true;
}

void SidebarOutlineView::noteFavoriteDragPosition(std::optional<QPoint> viewportPoint)
{
    if (!m_isDraggingFavorite)
        return;
    m_lastDragInside = viewportPoint && m_controller->isPointInFavoritesSection(*viewportPoint);
    if (!m_lastDragInside && !m_isDraggedItemHidden) {
        m_controller->setDraggedFavoriteHidden();
        m_isDraggedItemHidden = true;
    }
}

// Dropping onto.

Proposal SidebarOutlineView::proposalAt(const QPoint &point, bool gapOnly) const
{
    const QModelIndex index = indexAt(point);
    SidebarItem *row = sidebarModel()->itemAt(index);
    if (!row)
        return propose(*sidebarModel(), nullptr, Indicator::viewport, false);
    const QRect rect = visualRect(index);
    const int offset = point.y() - rect.top();
    Indicator indicator = Indicator::onItem;
    if (gapOnly)
        indicator = offset < rect.height() / 2 ? Indicator::aboveItem : Indicator::belowItem;
    else if (offset < rect.height() / 4)
        indicator = Indicator::aboveItem;
    else if (offset >= rect.height() - rect.height() / 4)
        indicator = Indicator::belowItem;
    return propose(*sidebarModel(), row, indicator, isExpanded(index));
}

void SidebarOutlineView::handleDrag(QDragMoveEvent *event)
{
    const QPoint point = event->position().toPoint();
    noteFavoriteDragPosition(point);
    const QMimeData *data = event->mimeData();
    Proposal proposal = proposalAt(point, false);
    Validation validation = m_controller->validateDrop(*data, proposal);
    if (validation.action == Qt::IgnoreAction && proposal.childIndex == -1) {
        proposal = proposalAt(point, true);
        validation = m_controller->validateDrop(*data, proposal);
    }
    if (validation.action == Qt::IgnoreAction) {
        showDropIndicator(std::nullopt);
        event->ignore();
        return;
    }
    showDropIndicator(validation.retarget.value_or(proposal));
    event->setDropAction(validation.action);
    event->accept();
}

void SidebarOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    handleDrag(event);
    // Entering is accepted whatever the position, so later moves keep reaching the outline.
    event->accept();
}

void SidebarOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    handleDrag(event);
}

void SidebarOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    noteFavoriteDragPosition(std::nullopt);
    showDropIndicator(std::nullopt);
    event->accept();
}

void SidebarOutlineView::dropEvent(QDropEvent *event)
{
    const QPoint point = event->position().toPoint();
    noteFavoriteDragPosition(point);
    showDropIndicator(std::nullopt);
    const QMimeData *data = event->mimeData();
    Proposal proposal = proposalAt(point, false);
    Validation validation = m_controller->validateDrop(*data, proposal);
    if (validation.action == Qt::IgnoreAction && proposal.childIndex == -1) {
        proposal = proposalAt(point, true);
        validation = m_controller->validateDrop(*data, proposal);
    }
    if (validation.action == Qt::IgnoreAction
        || !m_controller->acceptDrop(*data, validation.retarget.value_or(proposal))) {
        event->ignore();
        return;
    }
    event->setDropAction(validation.action);
    event->accept();
}

void SidebarOutlineView::showDropIndicator(const std::optional<Proposal> &proposal)
{
    if (m_shownProposal == proposal)
        return;
    m_shownProposal = proposal;
    viewport()->update();
}

QRect SidebarOutlineView::indicatorRect(const Proposal &proposal) const
{
    SidebarItemModel *sidebar = sidebarModel();
    const int width = viewport()->width();
    if (proposal.childIndex == -1)
        return visualRect(sidebar->indexOf(proposal.target)).adjusted(0, 0, -1, -1);
    const QList<SidebarItemPtr> &siblings = proposal.target ? proposal.target->children : sidebar->items();
    int y = 0;
    if (proposal.childIndex < siblings.size()) {
        y = visualRect(sidebar->indexOf(siblings[proposal.childIndex].get())).top();
    } else if (!siblings.isEmpty()) {
        // After the last sibling and everything shown below it.
        QModelIndex last = sidebar->indexOf(siblings.last().get());
        while (isExpanded(last) && sidebar->rowCount(last) > 0)
            last = sidebar->index(sidebar->rowCount(last) - 1, 0, last);
        y = visualRect(last).bottom() + 1;
    } else if (proposal.target) {
        y = visualRect(sidebar->indexOf(proposal.target)).bottom() + 1;
    }
    const int indent = proposal.target ? indentation() : 0;
    return QRect(indent, y - 1, width - indent, 2);
}

void SidebarOutlineView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (!m_shownProposal)
        return;
    QPainter painter(viewport());
    const QColor accent = palette().color(QPalette::Highlight);
    const QRect rect = indicatorRect(*m_shownProposal);
    if (m_shownProposal->childIndex == -1) {
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 4, 4);
    } else {
        painter.fillRect(rect, accent);
    }
}

void SidebarOutlineView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTreeView::initViewItemOption(option);
    FocusSelectionLook::apply(*this, *option);
}

void SidebarOutlineView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    // The focus mark needs a row to stand on: the selected place, else the first selectable one,
    // unselected; never a heading, which draws no mark.
    if (model() && selectionModel() && !isSelectableRow(currentIndex())) {
        const QModelIndexList selected = selectionModel()->selectedRows();
        const QModelIndex row
            = selected.isEmpty() ? selectableRowFrom(model()->index(0, 0, rootIndex()), true) : selected.constFirst();
        if (row.isValid())
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

void SidebarOutlineView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}
