#pragma once

#include "sidebar/SidebarDropRules.h"

#include <QPixmap>
#include <QPointer>
#include <QTreeView>
#include <optional>

class SidebarItem;
class SidebarItemModel;
class SidebarViewController;

// The sidebar's outline. It turns mouse, key, context-menu and drag events into calls on its
// controller: a press remembers whether the row was already selected (a click on it opens it
// again), Return and Enter open a selected workspace and go nowhere else, a right click shows the
// row's menu without changing the selection or taking the keys (only a primary press takes them),
// a press on a volume's eject button ejects without selecting. As drag source it writes the
// controller's payload; during the drag of a user favourite it hides the favourite's row the
// first time the drag leaves the Favorites section and remembers whether the last drag event it
// saw was inside. As drop target it maps the pointer to a proposed drop and draws where the drop
// would land.
class SidebarOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit SidebarOutlineView(SidebarViewController *controller, QWidget *parent = nullptr);

    SidebarItemModel *sidebarModel() const;
    SidebarItem *itemAt(const QPoint &viewportPoint) const;
    SidebarItem *selectedItem() const;

    // During the base class's handling of a press: the row's item when it was already selected.
    SidebarItem *clickedPreviouslySelectedItem() const { return m_clickedPreviouslySelectedItem; }
    // Whether the selection is changing under a mouse press (not by keys or by the program).
    bool isHandlingMousePress() const { return m_isHandlingMousePress; }

    // Favourite drag state.
    bool isDraggingFavorite() const { return m_isDraggingFavorite; }
    bool isDraggedItemHidden() const { return m_isDraggedItemHidden; }
    bool lastDragEventWasInside() const { return m_lastDragInside; }
    void beginFavoriteDrag();
    void endFavoriteDrag();

    // The proposed drop for the pointer at viewportPoint; with onFallback the nearest gap of the
    // row under the pointer instead of the row itself.
    SidebarDropRules::Proposal proposalAt(const QPoint &viewportPoint, bool gapOnly) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The keys pass over the section headings, which are never selected and draw no mark: a move
    // that would rest on one goes on in its direction, or stays where it was when no selectable
    // row is left that way.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;
    // The selection is drawn emphasised only while the keys go to this view.
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isSelectableRow(const QModelIndex &index) const;
    // The first selectable row from start on (start included), downwards or upwards; none when
    // there is none.
    QModelIndex selectableRowFrom(QModelIndex start, bool down) const;
    // The row the keys stand on now, or the selected row or the first selectable one when they
    // stand on none or on a heading.
    void keepCurrentOnSelectableRow(const QModelIndex &fallback);

    void startDragOf(SidebarItem *item);
    void noteFavoriteDragPosition(std::optional<QPoint> viewportPoint);
    bool isOnEjectButton(const QPoint &viewportPoint, QModelIndex *index = nullptr) const;
    void showDropIndicator(const std::optional<SidebarDropRules::Proposal> &proposal);
    QRect indicatorRect(const SidebarDropRules::Proposal &proposal) const;
    void handleDrag(QDragMoveEvent *event);

    SidebarViewController *m_controller;
    SidebarItem *m_clickedPreviouslySelectedItem = nullptr;
    bool m_isHandlingMousePress = false;
    QPersistentModelIndex m_ejectPressIndex;
    QPersistentModelIndex m_dragPressIndex; // headers are not selectable, so drags start here
    QPoint m_dragPressPoint;
    bool m_isDraggingFavorite = false;
    bool m_isDraggedItemHidden = false;
    bool m_lastDragInside = true;
    std::optional<SidebarDropRules::Proposal> m_shownProposal;
};
