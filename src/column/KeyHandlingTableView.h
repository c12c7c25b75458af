#pragma once

#include "column/ScrollAxisLock.h"

#include <QListView>
#include <QPointer>

class ColumnTableView;
class QAction;

// The table of one column. Its column's controller has the first say on every key; a plain
// click on the only selected row of a focused table may start the click-to-rename; a click
// below the rows empties the column's selection after the list's own handling; Undo and Redo
// act on the file operations' undo manager; mostly sideways scrolling goes to the strip of
// columns (see ScrollAxisLock).
class KeyHandlingTableView : public QListView
{
    Q_OBJECT
public:
    explicit KeyHandlingTableView(QWidget *parent = nullptr);

    void setColumnTableView(ColumnTableView *column) { m_column = column; }
    ColumnTableView *columnTableView() const { return m_column; }

    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }
    void undo();
    void redo();
    // Titles and enabled states of the two actions from the undo manager.
    void validateUndoActions();

    const ScrollAxisLock &axisLock() const { return m_axisLock; }
    // Whether the window shows this table as its focused widget.
    bool isFocusedInWindow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void validate(QAction *action);

    QPointer<ColumnTableView> m_column;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    ScrollAxisLock m_axisLock;
};
