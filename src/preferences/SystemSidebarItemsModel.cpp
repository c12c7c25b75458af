#include "preferences/SystemSidebarItemsModel.h"

#include "preferences/SidebarItemPresentation.h"
#include "platform/MainQueue.h"

#include <QMimeData>
#include <algorithm>

void SystemSidebarItemsModel::update(const QList<SystemSidebarItemID> &ids, VisibleProvider visibleProvider,
                                     ToggleAction onToggleVisibility, MoveAction onMove)
{
    beginResetModel();
    m_ids = ids;
    m_visibleProvider = std::move(visibleProvider);
    m_onToggleVisibility = std::move(onToggleVisibility);
    m_onMove = std::move(onMove);
    m_visible.clear();
    for (SystemSidebarItemID id : m_ids)
        m_visible.append(m_visibleProvider ? m_visibleProvider(id) : true);
    endResetModel();
}

int SystemSidebarItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int SystemSidebarItemsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant SystemSidebarItemsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SystemSidebarItemID id = m_ids.at(index.row());
    if (index.column() == visibleColumn)
        return role == Qt::CheckStateRole ? QVariant(m_visible.at(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return SidebarItemPresentation::title(id);
    case Qt::DecorationRole:
        return SidebarItemPresentation::icon(id);
    default:
        return {};
    }
}

bool SystemSidebarItemsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A box clicked after its row went away calls nothing.
    if (role != Qt::CheckStateRole || index.column() != visibleColumn
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    // The box shows the click at once; the stored state comes back with the next update.
    m_visible[index.row()] = ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    const SystemSidebarItemID id = m_ids.at(index.row());
    if (ToggleAction action = m_onToggleVisibility)
        MainQueue::async(nullptr, [action, id, ticked] { action(id, ticked); });
    return true;
}

Qt::ItemFlags SystemSidebarItemsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == visibleColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList SystemSidebarItemsModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *SystemSidebarItemsModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || indexes.first().row() < 0 || indexes.first().row() >= m_ids.size())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(mimeType, rawValue(m_ids.at(indexes.first().row())).toUtf8());
    return data;
}

Qt::DropActions SystemSidebarItemsModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions SystemSidebarItemsModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

std::optional<std::pair<int, int>> SystemSidebarItemsModel::moveForDrop(const QMimeData *data, int proposedRow) const
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    const QString raw = QString::fromUtf8(data->data(mimeType));
    int source = -1;
    for (int row = 0; row < m_ids.size(); ++row) {
        if (rawValue(m_ids.at(row)) == raw) {
            source = row;
            break;
        }
    }
    if (source < 0)
        return std::nullopt;
    const int drop = std::clamp(proposedRow, 0, int(m_ids.size()));
    if (drop == source || drop == source + 1)
        return std::nullopt;
    return std::make_pair(source, drop);
}

bool SystemSidebarItemsModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                              const QModelIndex &parent) const
{
    return !parent.isValid() && data && data->hasFormat(mimeType);
}

bool SystemSidebarItemsModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                           const QModelIndex &parent)
{
    if (parent.isValid())
        return false;
    const auto move = moveForDrop(data, row < 0 ? int(m_ids.size()) : row);
    if (!move)
        return false;
    if (MoveAction action = m_onMove)
        MainQueue::async(nullptr, [action, move] { action(move->first, move->second); });
    return true;
}
