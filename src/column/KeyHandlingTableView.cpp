#include "column/KeyHandlingTableView.h"

#include "column/ColumnTableView.h"
#include "column/ColumnTableViewDelegate.h"
#include "column/HorizontalScrollView.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

constexpr Qt::KeyboardModifiers kNonRenameModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

UndoManager &undoManager()
{
    return FileOperationManager::shared().undoManager();
}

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
    m_undoAction = new QAction(L10n::text(QStringLiteral("menu.undo")), this);
    m_undoAction->setObjectName(QStringLiteral("undo:"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setShortcutContext(Qt::WidgetShortcut);
    m_redoAction = new QAction(L10n::text(QStringLiteral("menu.redo")), this);
    m_redoAction->setObjectName(QStringLiteral("redo:"));
    m_redoAction->setShortcut(QKeySequence::Redo);
    m_redoAction->setShortcutContext(Qt::WidgetShortcut);
    addAction(m_undoAction);
    addAction(m_redoAction);
    connect(m_undoAction, &QAction::triggered, this, &KeyHandlingTableView::undo);
    connect(m_redoAction, &QAction::triggered, this, &KeyHandlingTableView::redo);
    connect(&undoManager(), &UndoManager::changed, this, &KeyHandlingTableView::validateUndoActions);
    validateUndoActions();
}

void KeyHandlingTableView::undo()
{
    // Also when nothing could be undone: the folder views reload either way.
    undoManager().undo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void KeyHandlingTableView::redo()
{
    undoManager().redo();
    NotificationCenter::shared().post(AppNotification::directoryChanged);
}

void KeyHandlingTableView::validateUndoActions()
{
    validate(m_undoAction);
    validate(m_redoAction);
}

void KeyHandlingTableView::validate(QAction *action)
{
    UndoManager &undo = undoManager();
    const bool isUndo = action == m_undoAction;
    const bool can = isUndo ? undo.canUndo() : undo.canRedo();
    action->setEnabled(can);
    if (can)
        action->setText(L10n::format(isUndo ? QStringLiteral("menu.undo.withAction") : QStringLiteral("menu.redo.withAction"),
                                     {isUndo ? undo.undoActionName() : undo.redoActionName()}));
    else
        action->setText(L10n::text(isUndo ? QStringLiteral("menu.undo") : QStringLiteral("menu.redo")));
}

bool KeyHandlingTableView::isFocusedInWindow() const
{
    return isVisible() && window() && window()->focusWidget() == this;
}

void KeyHandlingTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_column) {
        if (ColumnTableViewDelegate *delegate = m_column->delegate();
            delegate && delegate->columnTableViewHandleKeyDown(m_column, event)) {
            event->accept();
            return;
        }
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
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    const bool gate = event->button() == Qt::LeftButton && row >= 0 && selected.size() == 1
                      && selected.first().row() == row && !(event->modifiers() & kNonRenameModifiers)
                      && isFocusedInWindow();
    QPointer<ColumnTableView> column = m_column;
    bool renameWanted = false;
    if (gate && column) {
        ColumnTableViewDelegate *delegate = column->delegate();
        renameWanted = !delegate || delegate->columnTableViewShouldBeginRenameOnClick(column);
    }
    QListView::mousePressEvent(event);
    if (!column || event->button() != Qt::LeftButton)
        return;
    column->handleSingleClick();
    if (!column)
        return;
    if (gate) {
        if (renameWanted)
            column->scheduleInlineRename();
    } else if (row < 0) {
        column->handleEmptyAreaClick();
    }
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
    const QRect current = visualRect(currentIndex());
    const QPoint pos = current.isValid() ? current.center() : QPoint(0, 0);
    m_column->showContextMenu(pos, viewport()->mapToGlobal(pos));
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
