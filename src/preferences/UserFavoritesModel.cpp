#include "preferences/UserFavoritesModel.h"

#include "platform/MainQueue.h"
#include "platform/SymbolIcon.h"

#include <QMimeData>
#include <algorithm>
#include <charconv>

void UserFavoritesModel::update(const QList<UserFavorite> &items, MoveAction onMove)
{
    beginResetModel();
    m_items = items;
    m_onMove = std::move(onMove);
    endResetModel();
}

std::optional<qint64> UserFavoritesModel::parseRow(const QByteArray &payload)
{
    const char *begin = payload.constData();
    const char *end = begin + payload.size();
    // from_chars takes a minus but no plus; a plus is taken here, and a second sign is refused
    // by from_chars itself.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '-' || *begin == '+'))
            return std::nullopt;
    }
    if (begin == end)
        return std::nullopt;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> UserFavoritesModel::moveForDrop(const QMimeData *data, int proposedRow) const
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    const auto source = parseRow(data->data(mimeType));
    if (!source || *source < 0 || *source >= m_items.size())
        return std::nullopt;
    const int from = int(*source);
    const int drop = std::clamp(proposedRow, 0, int(m_items.size()));
    if (drop == from || drop == from + 1)
        return std::nullopt;
    return std::make_pair(from, drop);
}

int UserFavoritesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant UserFavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const UserFavorite &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.name;
    case Qt::DecorationRole:
        return item.icon.isNull() ? SymbolIcon::named(QStringLiteral("folder")) : item.icon;
    case Qt::ToolTipRole:
        return item.url ? item.url->toLocalFile() : QString();
    default:
        return {};
    }
}

Qt::ItemFlags UserFavoritesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList UserFavoritesModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *UserFavoritesModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || indexes.first().row() < 0 || indexes.first().row() >= m_items.size())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(mimeType, QByteArray::number(indexes.first().row()));
    return data;
}

Qt::DropActions UserFavoritesModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions UserFavoritesModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool UserFavoritesModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                         const QModelIndex &parent) const
{
    return !parent.isValid() && data && data->hasFormat(mimeType);
}

bool UserFavoritesModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    if (parent.isValid())
        return false;
    const auto move = moveForDrop(data, row < 0 ? int(m_items.size()) : row);
    if (!move)
        return false;
    if (MoveAction action = m_onMove)
        MainQueue::async(nullptr, [action, move] { action(move->first, move->second); });
    return true;
}
