#pragma once

#include "column/ScrollAxisLock.h"
#include "views/FileUndoActions.h"

#include <QListView>
#include <QPointer>

class ColumnTableView;

// The table of one column. Its column's controller has the first say on every key; a plain
// click on the only selected row of a focused table may start the click-to-rename once released
// without a drag; a click
// below the rows empties the column's selection after the list's own handling; Undo and Redo
// act on the file operations' undo manager (see FileUndoActions); mostly sideways scrolling goes to the strip of
// columns (see ScrollAxisLock).
class KeyHandlingTableView : public QListView
{
    Q_OBJECT
public:
    enum class BlinkState { none, blinkOn, blinkOff };

    explicit KeyHandlingTableView(QWidget *parent = nullptr);

    void setColumnTableView(ColumnTableView *column) { m_column = column; }
    ColumnTableView *columnTableView() const { return m_column; }

    QAction *undoAction() const { return m_undoActions->undoAction(); }
    QAction *redoAction() const { return m_undoActions->redoAction(); }

    const ScrollAxisLock &axisLock() const { return m_axisLock; }
    // Whether the window shows this table as its focused widget.
    bool isFocusedInWindow() const;

    bool isEditingName() const { return state() == QAbstractItemView::EditingState; }
    void endEditingWithoutCommit(QWidget *editor);

    // The row that blinks while a drag springs it open (-1: none).
    void setBlink(int row, BlinkState state);
    int blinkRow() const { return m_blinkRow; }
    BlinkState blinkState() const { return m_blinkState; }

    // Where a drop at a point of the viewport goes: the row, and whether onto it (else between
    // rows; a point below the rows is between rows, row -1).
    std::pair<int, bool> dropPosition(const QPoint &pos) const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The selection is drawn emphasised only while the keys go to this view.
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<ColumnTableView> m_column;
    FileUndoActions *m_undoActions = nullptr;
    void answerDrag(QDragMoveEvent *event, bool entered);

    ScrollAxisLock m_axisLock;
    // A click-to-rename armed by the press, started by a release that did not move.
    bool m_clickRenameArmed = false;
    QPoint m_clickRenamePressPosition;
    int m_blinkRow = -1;
    BlinkState m_blinkState = BlinkState::none;
};
