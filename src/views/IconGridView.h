#pragma once

#include "browser/FixedGridLayout.h"
#include "browser/MarqueeSelection.h"
#include "views/DropTargetState.h"
#include "views/FileUndoActions.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <optional>

class CollectionViewDropDelegate;
class IconGridItemDelegate;
class IconGridKeyDelegate;
class MarqueeOverlay;

// The icon view's grid: an item view over a flat model whose rows it places in a fixed grid of
// square cells (icon size + 42). Frames, hit tests, the rows on screen and the marquee's hits all
// come from the grid arithmetic; the layout is redone when the width, the row count or the cell
// size changes, never on scrolling.
//
// Its own mouse handling: a plain press on the background arms the marquee (Shift unites, Ctrl
// toggles), a background click without a drag clears the selection, and a plain click on the one
// selected item is reported for click-to-rename. Presses on items, presses with Alt or Meta and
// second clicks go to the item view's own handling. Ctrl+wheel and the pinch gesture ask the key
// delegate to resize.
//
// Selection made by the program (the marquee, reselection after a reload, selectRows) is not
// reported through userSelectionChanged; clicks and keys are.
class IconGridView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit IconGridView(QWidget *parent = nullptr);
    ~IconGridView() override;

    void setModel(QAbstractItemModel *model) override;

    void setIconSize(qreal side);
    qreal iconSide() const { return m_iconSide; }
    const FixedGridLayout &gridLayout() const { return m_layout; }

    void setKeyDelegate(IconGridKeyDelegate *delegate) { m_keyDelegate = delegate; }
    // Takes every drag over the grid; without one the item view's own handling runs.
    void setDropDelegate(CollectionViewDropDelegate *delegate) { m_dropDelegate = delegate; }
    // The widget the marquee overlay is laid over; the viewport when none is set.
    void setMarqueeOverlayHost(QWidget *host) { m_overlayHost = host; }
    MarqueeOverlay *marqueeOverlay() const { return m_overlay; }

    // The frame of a row in content coordinates; null for a row that was not laid out.
    QRectF contentFrame(int row) const;
    // The offset of the viewport's origin in content coordinates.
    QPointF contentOffset() const;
    QPointF toContent(const QPointF &viewportPoint) const { return viewportPoint + contentOffset(); }
    // The rows whose cells lie (partly) on screen, first and last inclusive; first > last for none.
    std::pair<int, int> visibleRows() const;
    int rowAt(const QPointF &contentPoint) const;

    QSet<int> selectedRows() const;
    int selectedRowCount() const;
    // Replaces the selection without reporting it; the current item becomes the first selected
    // one unless it is selected already.
    void selectRows(const QSet<int> &rows);
    // Adds and removes rows without reporting it.
    void changeSelection(const QSet<int> &add, const QSet<int> &remove);
    bool isSelectionReportMuted() const { return m_muteSelectionReports > 0; }

    void setDropTargetState(int row, DropTargetState state);
    DropTargetState dropTargetState(int row) const { return m_dropStates.value(row, DropTargetState::none); }

    // Inline rename in the delegate's line edit: the text selected from start, length long.
    bool beginEditing(int row, int selectionStart, int selectionLength);
    // Closes the editor; with commit its text is reported as committed.
    void endEditing(bool commit);
    bool isEditing() const { return m_editingRow >= 0; }
    int editingRow() const { return m_editingRow; }
    QWidget *editorWidget() const;

    // Undo and redo of file operations (Ctrl+Z, Ctrl+Shift+Z); afterwards every folder view
    // reloads. Titles and enabled states follow the undo manager.
    QAction *undoAction() const { return m_undoActions->undoAction(); }
    QAction *redoAction() const { return m_undoActions->redoAction(); }

    // Scrolls so that the row's cell is centred vertically (as far as the content allows).
    void scrollRowToCenter(int row);

    // Item view interface.
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

signals:
    // A selection change by the user (clicks, keys); the program's own changes are muted.
    void userSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    // The rows on screen changed (scrolling, layout, a new model).
    void visibleRowsChanged(int first, int last);
    // The content moved under the viewport.
    void scrolled();
    // The layout was redone (width, count or cell size).
    void relaidOut();
    // The pointer came over a row (mouse tracking, window active).
    void rowEntered(int row);
    // The editor closed: committed with its text (Return, a click elsewhere), or cancelled.
    void editingEnded(int row, const QString &text, bool committed);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void updateGeometries() override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The selection is drawn emphasised only while the keys go to this view.
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void relayout();
    void relayoutMovedRows();
    void announceVisibleRows();
    QItemSelection selectionOf(const QSet<int> &rows) const;
    QItemSelection selectionOfSortedRows(const std::vector<int> &rows) const;
    void updateMarqueeOverlay(const QRectF &contentRect);
    void hideMarqueeOverlay();
    QSet<int> rowsIntersecting(const QRectF &contentRect) const;

    FixedGridLayout m_layout;
    FileUndoActions *m_undoActions = nullptr;
    qreal m_iconSide = 48;
    IconGridItemDelegate *m_itemDelegate = nullptr;
    IconGridKeyDelegate *m_keyDelegate = nullptr;
    CollectionViewDropDelegate *m_dropDelegate = nullptr;
    std::optional<QPointF> m_itemPressPoint; // where a press on an item began, for a drag
    bool m_clickOnSelectedItem = false;      // the press was a plain click on the only selected item
    QPointer<QWidget> m_overlayHost;
    MarqueeOverlay *m_overlay = nullptr;
    QSet<int> marqueeInitialRows() const;

    MarqueeSelection m_marquee;
    // The selection at arming, on its items: rows that come or go during the drag (another
    // program's files, a download) move them.
    QList<QPersistentModelIndex> m_marqueeInitial;
    int m_muteSelectionReports = 0;
    QHash<int, DropTargetState> m_dropStates;
    std::pair<int, int> m_announcedRows{0, -1};
    int m_layoutCount = -1;
    int m_editingRow = -1;
    QPersistentModelIndex m_editingIndex;
    std::optional<QString> m_committedText;
    qreal m_layoutWidth = -1;
};
