#pragma once

#include "views/FileUndoActions.h"

#include <QPointer>
#include <QTreeView>


// What the list view's outline offers its controller first: keys, the click on the only
// selected row, secondary clicks and the context menu.
class KeyHandlingOutlineViewDelegate
{
public:
    virtual ~KeyHandlingOutlineViewDelegate() = default;
    // True when the key was handled; otherwise the tree view handles it.
    virtual bool outlineViewKeyDown(QKeyEvent *event) = 0;
    // Any click in the outline (after the tree view has processed it).
    virtual void handleSingleClick() = 0;
    virtual void handleDoubleClick(const QModelIndex &clicked) = 0;
    // A plain click on the only selected row, in a pane that was active already.
    virtual void scheduleClickRename() = 0;
    // Whether the controller has a pane, and whether that pane is active.
    virtual bool hasPane() const = 0;
    virtual bool isPaneActive() const = 0;
    // A secondary click (or the menu key) at pos in viewport coordinates.
    virtual void showContextMenu(const QPoint &viewportPos, const QPoint &globalPos) = 0;

    // Drags. The proposed item is the row a drop would go onto: the row under the pointer, or,
    // between two rows, the folder that holds them (invalid at the top level and below the rows).
    virtual void outlineViewStartDrag() = 0;
    virtual void outlineViewDragUpdated(QDragMoveEvent *event, const QModelIndex &proposedItem, bool entered) = 0;
    virtual void outlineViewDragEnded() = 0;
    virtual void outlineViewDrop(QDropEvent *event, const QModelIndex &proposedItem) = 0;
};

// The list view's tree. Keys go to the key delegate first; a plain single click on the only
// selected row may start the click-to-rename; Undo and Redo act on the file operations' undo
// manager (see FileUndoActions).
class KeyHandlingOutlineView : public QTreeView
{
    Q_OBJECT
public:
    // The spring-loading look of a row: painted over the row, without the selection.
    enum class BlinkState { none, blinkOn, blinkOff };

    explicit KeyHandlingOutlineView(QWidget *parent = nullptr);

    void setKeyDelegate(KeyHandlingOutlineViewDelegate *delegate, QObject *guard);
    KeyHandlingOutlineViewDelegate *keyDelegate() const { return m_guard ? m_keyDelegate : nullptr; }

    // Undo and redo of file operations, whose every check prints a diagnostic line.
    QAction *undoAction() const { return m_undoActions->undoAction(); }
    QAction *redoAction() const { return m_undoActions->redoAction(); }

    // Ends the open name editor without committing.
    void endEditingWithoutCommit(QWidget *editor);
    bool isEditingName() const { return state() == QAbstractItemView::EditingState; }

    // The row that blinks while a drag springs it open (none: no row blinks).
    void setBlink(const QPersistentModelIndex &row, BlinkState state);
    QPersistentModelIndex blinkRow() const { return m_blinkRow; }
    BlinkState blinkState() const { return m_blinkState; }
    // The row a drop at pos (viewport coordinates) is proposed for; see the delegate.
    QModelIndex proposedDropItem(const QPoint &pos) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The selection is drawn emphasised only while the keys go to this view.
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
public:
    // Typed letters select by name, whichever column the current row was clicked in.
    void keyboardSearch(const QString &search) override;

protected:
    // A change of thousands of top-level rows (another program touching a whole folder) is
    // taken for the rows on screen only; see the definition.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

signals:
    // The name editor closed (committed or not); the view is no longer editing.
    void nameEditingEnded();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The row Home or Down (first), End or Up go to when nothing is selected.
    QModelIndex edgeRow(bool first);
    // The top-level rows on screen, first and last; first > last when none is.
    std::pair<int, int> topLevelRowsOnScreen() const;

    KeyHandlingOutlineViewDelegate *m_keyDelegate = nullptr;
    QPointer<QObject> m_guard;
    FileUndoActions *m_undoActions = nullptr;
    QPersistentModelIndex m_blinkRow;
    BlinkState m_blinkState = BlinkState::none;
    // A press on the only selected row of the active pane: its release, unless it ended a drag,
    // is a click that renames.
    bool m_clickRenameArmed = false;
    QPoint m_clickRenamePressPosition;
};
