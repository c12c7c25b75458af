#include "sidebar/SidebarItemModel.h"

#include "platform/FilePath.h"
#include "sidebar/SidebarSection.h"

#include <sys/stat.h>

SidebarItemModel::SidebarItemModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

int SidebarItemModel::badgeCount(const SidebarItem &item)
{
    if (item.workspaceSetSnapshot)
        return int(item.workspaceSetSnapshot->tabs.size());
    if (!item.trailingDetail)
        return 0;
    const QStringList words = item.trailingDetail->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return 0;
    bool ok = false;
    const int count = words.first().toInt(&ok, 10);
    return ok ? count : 0;
}

bool SidebarItemModel::isMissingFolder(const SidebarItem &item)
{
    if (item.type != SidebarItemType::folder || !item.hasURL())
        return false;
    struct stat info {};
    return ::stat(FilePath::fromUrl(item.url).constData(), &info) != 0;
}

void SidebarItemModel::setItems(QList<SidebarItemPtr> items)
{
    beginResetModel();
    m_items = std::move(items);
    m_parents.clear();
    m_shared.clear();
    m_facts.clear();
    for (const SidebarItemPtr &item : m_items)
        indexSubtree(item, nullptr);
    endResetModel();
}

void SidebarItemModel::replaceChildren(SidebarItem *parent, QList<SidebarItemPtr> children)
{
    if (!parent || !contains(parent))
        return;
    const QModelIndex parentIndex = indexOf(parent);
    if (!parent->children.isEmpty()) {
        beginRemoveRows(parentIndex, 0, int(parent->children.size()) - 1);
        for (const SidebarItemPtr &child : std::as_const(parent->children))
            forgetSubtree(child.get());
        parent->children.clear();
        endRemoveRows();
    }
    if (!children.isEmpty()) {
        beginInsertRows(parentIndex, 0, int(children.size()) - 1);
        parent->children = std::move(children);
        for (const SidebarItemPtr &child : std::as_const(parent->children))
            indexSubtree(child, parent);
        endInsertRows();
    }
}

void SidebarItemModel::indexSubtree(const SidebarItemPtr &item, SidebarItem *parent)
{
    m_parents.insert(item.get(), parent);
    m_shared.insert(item.get(), item);
    RowFacts facts;
    facts.isMissing = isMissingFolder(*item);
    if (item->type == SidebarItemType::workspaceSet) {
        facts.showsBadge = m_showsSetCount;
        facts.badgeText = m_showsSetCount ? QString::number(badgeCount(*item)) : QString();
    }
    m_facts.insert(item.get(), facts);
    for (const SidebarItemPtr &child : std::as_const(item->children))
        indexSubtree(child, item.get());
}

void SidebarItemModel::forgetSubtree(const SidebarItem *item)
{
    for (const SidebarItemPtr &child : item->children)
        forgetSubtree(child.get());
    m_parents.remove(item);
    m_facts.remove(item);
    m_shared.remove(item);
}

SidebarItemPtr SidebarItemModel::sharedItem(const SidebarItem *item) const
{
    return m_shared.value(item);
}

SidebarItem *SidebarItemModel::itemAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<SidebarItem *>(index.internalPointer()) : nullptr;
}

SidebarItem *SidebarItemModel::parentOf(const SidebarItem *item) const
{
    return m_parents.value(item, nullptr);
}

int SidebarItemModel::rowOf(const SidebarItem *item) const
{
    const SidebarItem *parent = parentOf(item);
    const QList<SidebarItemPtr> &siblings = parent ? parent->children : m_items;
    for (int row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == item)
            return row;
    }
    return -1;
}

QModelIndex SidebarItemModel::indexOf(const SidebarItem *item) const
{
    if (!item || !contains(item))
        return {};
    const int row = rowOf(item);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<SidebarItem *>(item));
}

QModelIndex SidebarItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const SidebarItem *parentItem = itemAt(parent);
    const QList<SidebarItemPtr> &rows = parentItem ? parentItem->children : m_items;
    if (row >= rows.size())
        return {};
    return createIndex(row, 0, rows[row].get());
}

QModelIndex SidebarItemModel::parent(const QModelIndex &child) const
{
    return indexOf(parentOf(itemAt(child)));
}

int SidebarItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const SidebarItem *item = itemAt(parent);
    return int(item ? item->children.size() : m_items.size());
}

int SidebarItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool SidebarItemModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant SidebarItemModel::data(const QModelIndex &index, int role) const
{
    const SidebarItem *item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item->name;
    case Qt::DecorationRole:
        return item->icon.isNull() ? QVariant() : QVariant(item->icon);
    case ItemRole:
        return QVariant::fromValue(quintptr(item));
    case TypeRole:
        return int(item->type);
    case IsMissingRole:
        return m_facts.value(item).isMissing;
    case BadgeTextRole: {
        const RowFacts facts = m_facts.value(item);
        return facts.showsBadge ? QVariant(facts.badgeText) : QVariant();
    }
    case IsFavoritesHeaderRole:
        return SidebarSections::isHeader(item, SidebarSection::favorites);
    default:
        return {};
    }
}

Qt::ItemFlags SidebarItemModel::flags(const QModelIndex &index) const
{
    const SidebarItem *item = itemAt(index);
    if (!item)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (item->type != SidebarItemType::header)
        flags |= Qt::ItemIsSelectable;
    if (item->type != SidebarItemType::header && item->type != SidebarItemType::workspaceSet)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

Qt::DropActions SidebarItemModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions SidebarItemModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}
