#include "preferences/ui/WorkspaceTreeList.h"

#include "platform/MainQueue.h"
#include "preferences/WorkspaceTreeModel.h"
#include "preferences/ui/WorkspaceTreeDelegate.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QPointer>

WorkspaceTreeList::WorkspaceTreeList(QWidget *parent)
    : QTreeView(parent),
      m_model(new WorkspaceTreeModel(this))
{
    setModel(m_model);
    setItemDelegate(new WorkspaceTreeDelegate(this));
    setHeaderHidden(true);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setFrameShape(QFrame::StyledPanel);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &WorkspaceTreeList::userSelectionChanged);
    connect(this, &QTreeView::doubleClicked, this, &WorkspaceTreeList::rowDoubleClicked);
    connect(m_model, &WorkspaceTreeModel::dropResolved, this, &WorkspaceTreeList::dropResolved);
    // The drop reports the move to the owner; the dragged row is never taken out here.
    runDrag = [this](QMimeData *data) {
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    };
}

void WorkspaceTreeList::update(const QList<WorkspaceTreeNode> &nodes, const std::optional<QString> &selectedID,
                               Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_selectedID = selectedID;
    m_isSyncingSelection = true;
    if (m_model->setNodes(nodes)) {
        // Expansion is not remembered: every set shows its workspaces after a reload.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (m_model->node(index)->kind == WorkspaceTreeNodeKind::workspaceSet)
                expand(index);
        }
    }
    applySelection();
}

void WorkspaceTreeList::applySelection()
{
    m_isSyncingSelection = true;
    const QModelIndex index = m_selectedID ? m_model->indexOfID(*m_selectedID) : QModelIndex();
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
    }
    // The flag covers the selection signals of this turn.
    QPointer<WorkspaceTreeList> self(this);
    MainQueue::async(this, [self] {
        if (self)
            self->m_isSyncingSelection = false;
    });
}

void WorkspaceTreeList::userSelectionChanged()
{
    if (m_isSyncingSelection)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const QString id = m_model->node(rows.first())->id;
    if (id == m_selectedID)
        return;
    MainQueue::async(this, [this, id] {
        // A copy: the owner answers with update(), which replaces the callbacks.
        if (const auto write = m_callbacks.writeSelection)
            write(id);
    });
}

void WorkspaceTreeList::rowDoubleClicked(const QModelIndex &index)
{
    const WorkspaceTreeNode *row = m_model->node(index);
    if (!row)
        return;
    const QString id = row->id;
    MainQueue::async(this, [this, id] {
        const Callbacks callbacks = m_callbacks;
        if (id != m_selectedID && callbacks.writeSelection)
            callbacks.writeSelection(id);
        if (callbacks.onActivateSelection)
            callbacks.onActivateSelection();
    });
}

void WorkspaceTreeList::dropResolved(const WorkspaceTreeDrop &drop)
{
    // The callbacks of the moment of the drop run after the view's own drop handling.
    const Callbacks callbacks = m_callbacks;
    MainQueue::async(this, [callbacks, drop] {
        using Kind = WorkspaceTreeDrop::Kind;
        switch (drop.kind) {
        case Kind::moveWorkspace:
            if (callbacks.onMoveWorkspace)
                callbacks.onMoveWorkspace(drop.from, drop.to);
            return;
        case Kind::moveWorkspaceSet:
            if (callbacks.onMoveWorkspaceSet)
                callbacks.onMoveWorkspaceSet(drop.from, drop.to);
            return;
        case Kind::moveWorkspaceToSet:
            if (callbacks.onMoveWorkspaceToSet)
                callbacks.onMoveWorkspaceToSet(drop.workspaceID, drop.setID, drop.position);
            return;
        case Kind::extractWorkspaceFromSet:
            if (callbacks.onExtractWorkspaceFromSet)
                callbacks.onExtractWorkspaceFromSet(drop.setID, drop.workspaceID, drop.position);
            return;
        case Kind::moveWorkspaceBetweenSets:
            if (callbacks.onMoveWorkspaceBetweenSets)
                callbacks.onMoveWorkspaceBetweenSets(drop.setID, drop.workspaceID, drop.destinationSetID, drop.position);
            return;
        }
    });
}

void WorkspaceTreeList::startDrag(Qt::DropActions)
{
    dragRow(currentIndex());
}

void WorkspaceTreeList::dragRow(const QModelIndex &index)
{
    QMimeData *data = index.isValid() ? m_model->mimeData({index}) : nullptr;
    if (!data)
        return;
    QPointer<WorkspaceTreeList> self(this);
    m_isDragging = true;
    runDrag(data);
    if (self)
        m_isDragging = false;
}

void WorkspaceTreeList::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOwnDrag()) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void WorkspaceTreeList::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag()) {
        event->ignore();
        return;
    }
    QTreeView::dragMoveEvent(event);
}

void WorkspaceTreeList::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag()) {
        event->ignore();
        return;
    }
    QTreeView::dropEvent(event);
}
