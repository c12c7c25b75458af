#pragma once

#include "preferences/WorkspaceTreeDrop.h"
#include "preferences/WorkspaceTreeNode.h"

#include <QTreeView>

class QMimeData;
#include <functional>
#include <optional>

class WorkspaceTreeModel;

// The tree of saved workspaces and sets. It keeps its selection in step with a selected id
// held by its owner, both ways: update() selects the owner's row without reporting it; a row
// the user selects is written back one main-queue turn later, and only when it differs (a
// cleared selection writes nothing, so the next update selects the owner's row again). A
// double-click, and every accepted drop, reaches the owner one turn later too.
//
// Rows are dragged only within this tree; drops from anywhere else are refused. What a drop
// does is worked out by WorkspaceTreeDrop; the tree never changes the library itself.
class WorkspaceTreeList : public QTreeView
{
    Q_OBJECT
public:
    struct Callbacks
    {
        std::function<void(const std::optional<QString> &)> writeSelection;
        std::function<void()> onActivateSelection;
        std::function<void(qint64 from, qint64 to)> onMoveWorkspace;
        std::function<void(qint64 from, qint64 to)> onMoveWorkspaceSet;
        std::function<void(const QString &workspaceID, const QString &setID, std::optional<qint64>)> onMoveWorkspaceToSet;
        std::function<void(const QString &setID, const QString &workspaceID, std::optional<qint64>)>
            onExtractWorkspaceFromSet;
        std::function<void(const QString &sourceSetID, const QString &workspaceID, const QString &destinationSetID,
                           std::optional<qint64>)>
            onMoveWorkspaceBetweenSets;
    };

    explicit WorkspaceTreeList(QWidget *parent = nullptr);

    // Shows nodes (reloading only when they changed; every set is expanded after a reload) and
    // selects the row of selectedID.
    void update(const QList<WorkspaceTreeNode> &nodes, const std::optional<QString> &selectedID, Callbacks callbacks);

    WorkspaceTreeModel *treeModel() const { return m_model; }
    bool isSyncingSelection() const { return m_isSyncingSelection; }

    // Drags the row; returns when the drag has ended. Drops are taken only while one of this
    // tree's own drags is under way.
    void dragRow(const QModelIndex &index);
    // What dragRow() runs with the row's data: a QDrag by default. Tests deliver the drop
    // events themselves here.
    std::function<void(QMimeData *data)> runDrag;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applySelection();
    void userSelectionChanged();
    void rowDoubleClicked(const QModelIndex &index);
    void dropResolved(const WorkspaceTreeDrop &drop);
    bool isOwnDrag() const { return m_isDragging; }

    WorkspaceTreeModel *m_model;
    std::optional<QString> m_selectedID;
    Callbacks m_callbacks;
    bool m_isSyncingSelection = false;
    bool m_isDragging = false;
};
