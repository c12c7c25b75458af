#include "preferences/WorkspaceTreeModel.h"

#include "platform/SymbolIcon.h"

#include <QMimeData>
#include <algorithm>

namespace {

// Rows carry their parent's row + 1 as internal id; top-level rows carry 0.
constexpr quintptr topLevel = 0;

QString payload(const QMimeData *data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(WorkspaceTreeDrop::mimeType)))
        return {};
    return QString::fromUtf8(data->data(QString::fromLatin1(WorkspaceTreeDrop::mimeType)));
}

} // namespace

WorkspaceTreeModel::WorkspaceTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

bool WorkspaceTreeModel::setNodes(const QList<WorkspaceTreeNode> &nodes)
{
    if (std::equal(nodes.begin(), nodes.end(), m_nodes.begin(), m_nodes.end()))
        return false;
    beginResetModel();
    m_nodes = nodes;
    endResetModel();
    return true;
}

const WorkspaceTreeNode *WorkspaceTreeModel::node(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (index.internalId() == topLevel)
        return &m_nodes.at(index.row());
    return &m_nodes.at(qsizetype(index.internalId() - 1)).children.at(index.row());
}

QModelIndex WorkspaceTreeModel::indexOfID(const QString &id) const
{
    for (int row = 0; row < m_nodes.size(); ++row) {
        const WorkspaceTreeNode &root = m_nodes.at(row);
        if (root.id == id)
            return createIndex(row, 0, topLevel);
        for (int child = 0; child < root.children.size(); ++child) {
            if (root.children.at(child).id == id)
                return createIndex(child, 0, quintptr(row + 1));
        }
    }
    return {};
}

QModelIndex WorkspaceTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, topLevel);
    return createIndex(row, 0, quintptr(parent.row() + 1));
}

QModelIndex WorkspaceTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    return createIndex(int(child.internalId() - 1), 0, topLevel);
}

int WorkspaceTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_nodes.size());
    if (parent.column() != 0 || parent.internalId() != topLevel)
        return 0;
    return int(m_nodes.at(parent.row()).children.size());
}

int WorkspaceTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WorkspaceTreeModel::data(const QModelIndex &index, int role) const
{
    const WorkspaceTreeNode *row = node(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row->name;
    case Qt::DecorationRole:
        return SymbolIcon::named(row->kind == WorkspaceTreeNodeKind::workspaceSet ? QStringLiteral("square.stack.3d.up")
                                                                                 : QStringLiteral("square.on.square"));
    case idRole:
        return row->id;
    case kindRole:
        return int(row->kind);
    case detailRole:
        return row->detail.value_or(QString());
    default:
        return {};
    }
}

Qt::ItemFlags WorkspaceTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (node(index)->kind != WorkspaceTreeNodeKind::workspaceSet)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QStringList WorkspaceTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(WorkspaceTreeDrop::mimeType)};
}

QMimeData *WorkspaceTreeModel::mimeData(const QModelIndexList &indexes) const
{
    const WorkspaceTreeNode *row = indexes.isEmpty() ? nullptr : node(indexes.first());
    if (!row)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(WorkspaceTreeDrop::mimeType), row->id.toUtf8());
    return data;
}

Qt::DropActions WorkspaceTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions WorkspaceTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

int WorkspaceTreeModel::dropIndex(int row, const QModelIndex &parent) const
{
    return !parent.isValid() && row < 0 ? rowCount() : row;
}

bool WorkspaceTreeModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                         const QModelIndex &parent) const
{
    const QString dragged = payload(data);
    return !dragged.isEmpty() && WorkspaceTreeDrop::validate(dragged, node(parent), dropIndex(row, parent));
}

bool WorkspaceTreeModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::optional<WorkspaceTreeDrop> drop
        = WorkspaceTreeDrop::resolve(payload(data), m_nodes, node(parent), dropIndex(row, parent));
    if (!drop)
        return false;
    emit dropResolved(*drop);
    return true;
}
