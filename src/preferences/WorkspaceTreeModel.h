#pragma once

#include "preferences/WorkspaceTreeDrop.h"
#include "preferences/WorkspaceTreeNode.h"

#include <QAbstractItemModel>
#include <QList>

// The rows of the workspace tree for a tree view: saved workspaces and sets at the top level,
// the workspaces of a set below it. Rows are dragged as their identifier under
// WorkspaceTreeDrop::mimeType; a drop is checked by WorkspaceTreeDrop and, when it moves
// something, reported through dropResolved() (the model itself never changes the library).
//
// A drop on the empty space below the rows counts as a drop after the last top-level row.
class WorkspaceTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { idRole = Qt::UserRole + 1, kindRole, detailRole };

    explicit WorkspaceTreeModel(QObject *parent = nullptr);

    // Replaces the rows; returns false, changing nothing, when they are the rows shown.
    bool setNodes(const QList<WorkspaceTreeNode> &nodes);
    const QList<WorkspaceTreeNode> &nodes() const { return m_nodes; }
    const WorkspaceTreeNode *node(const QModelIndex &index) const;
    // The index of the row with that identifier; invalid when there is none.
    QModelIndex indexOfID(const QString &id) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    void dropResolved(const WorkspaceTreeDrop &drop);

private:
    int dropIndex(int row, const QModelIndex &parent) const;

    QList<WorkspaceTreeNode> m_nodes;
};
