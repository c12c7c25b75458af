#include "views/ListItemModel.h"

#include "fileops/DropImportPasteboard.h"

#include "browser/ListingRowChanges.h"
#include "browser/UrlHelpers.h"
#include "platform/ByteCountText.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"

ListItemModel::ListItemModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
    for (int id = 0; id <= ListColumn::location; ++id)
        m_titles << L10n::text(ListColumn::of(ListColumn::Id(id)).titleKey);
}

ListItemModel::~ListItemModel() = default;

void ListItemModel::setItems(const FileItemList &items)
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    m_root->children = items;
    m_openNodes.clear();
    endResetModel();
}

bool ListItemModel::refreshItems(const FileItemList &items)
{
    const std::optional<RefreshedRows> change = RefreshedRows::between(m_root->children, items);
    if (!change)
        return false;
    // An open folder that changed on disk comes without its children: they are read again by a
    // full reload, which opens it again and selects again what was selected in it.
    for (const auto &[row, node] : m_root->open) {
        const FileItemPtr &next = items.at(change->isReordered() ? change->newRowOfOldRow().at(row) : row);
        if (next != node->item && !next->cachedChildren())
            return false;
    }
    if (change->isReordered())
        reorderTopLevel(items, change->newRowOfOldRow());
    else
        m_root->children = items;
    for (auto &[row, node] : m_root->open)
        if (node->item != items.at(row))
            adoptItem(*node, items.at(row));
    const int last = columnCount() - 1;
    for (const auto &[first, end] : change->changedRuns())
        emit dataChanged(createIndex(first, 0, m_root.get()), createIndex(end, last, m_root.get()));
    return true;
}

bool ListItemModel::updateItems(const FileItemList &items)
{
    // Every run is a remove or insert the views and the selection each go through once; beyond
    // this many, one reset is cheaper.
    constexpr qsizetype kMaxRuns = 256;
    const std::optional<ListingRowChanges> changes = ListingRowChanges::between(m_root->children, items);
    if (!changes || changes->removedRuns().size() + changes->insertedRuns().size() > kMaxRuns)
        return false;
    const ListingRowChanges::Runs &removed = changes->removedRuns();
    // From the bottom up, so that the runs still to remove keep their rows.
    for (auto run = removed.crbegin(); run != removed.crend(); ++run)
        removeTopLevelRows(run->first, run->second);
    for (const auto &[first, last] : changes->insertedRuns())
        insertTopLevelRows(first, items.mid(first, last - first + 1));
    return refreshItems(items);
}

void ListItemModel::removeTopLevelRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    m_root->children.remove(first, last - first + 1);
    shiftOpenRows(first, last, first - last - 1);
    endRemoveRows();
}

void ListItemModel::insertTopLevelRows(int first, const FileItemList &items)
{
    const int last = first + int(items.size()) - 1;
    beginInsertRows({}, first, last);
    m_root->children.insert(first, items.size(), nullptr);
    std::copy(items.cbegin(), items.cend(), m_root->children.begin() + first);
    shiftOpenRows(first, first - 1, int(items.size()));
    endInsertRows();
}

void ListItemModel::shiftOpenRows(int first, int last, int delta)
{
    std::unordered_map<int, std::unique_ptr<Node>> open;
    for (auto &[row, node] : m_root->open) {
        if (row >= first && row <= last) {
            forget(*node);
            continue;
        }
        if (row >= first)
            node->row += delta;
        open.emplace(node->row, std::move(node));
    }
    m_root->open = std::move(open);
}

void ListItemModel::reorderTopLevel(const FileItemList &items, const QList<int> &newRowOfOldRow)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Rows below open folders keep their indexes (their parent node moves with its row); only
    // the top level's rows get new numbers.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex &index : persistent) {
        if (parentNodeOf(index) != m_root.get() || index.row() >= newRowOfOldRow.size())
            continue;
        from.append(index);
        to.append(createIndex(newRowOfOldRow[index.row()], index.column(), m_root.get()));
    }
    std::unordered_map<int, std::unique_ptr<Node>> open;
    for (auto &[row, node] : m_root->open) {
        node->row = newRowOfOldRow[row];
        open.emplace(node->row, std::move(node));
    }
    m_root->open = std::move(open);
    m_root->children = items;
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListItemModel::adoptItem(Node &node, const FileItemPtr &item)
{
    m_openNodes.remove(node.item.get());
    node.item = item;
    m_openNodes.insert(item.get(), &node);
}

const FileItemList &ListItemModel::topLevelItems() const
{
    return m_root->children;
}

void ListItemModel::setSearchMode(bool searchMode)
{
    if (m_searchMode == searchMode)
        return;
    // Whether rows have children changes for every row: the outline starts again.
    beginResetModel();
    m_searchMode = searchMode;
    m_root->open.clear();
    m_openNodes.clear();
    endResetModel();
}

void ListItemModel::setLocationColumnShown(bool shown)
{
    if (m_locationShown == shown)
        return;
    if (shown) {
        beginInsertColumns({}, ListColumn::location, ListColumn::location);
        m_locationShown = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, ListColumn::location, ListColumn::location);
        m_locationShown = false;
        endRemoveColumns();
    }
}

ListItemModel::Node *ListItemModel::parentNodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : nullptr;
}

ListItemModel::Node *ListItemModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    if (index.model() != this)
        return nullptr;
    Node *parent = parentNodeOf(index);
    const auto found = parent->open.find(index.row());
    return found == parent->open.end() ? nullptr : found->second.get();
}

FileItemPtr ListItemModel::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const Node *parent = parentNodeOf(index);
    if (index.row() < 0 || index.row() >= parent->children.size())
        return nullptr;
    return parent->children.at(index.row());
}

bool ListItemModel::isExpandable(const QModelIndex &index) const
{
    if (m_searchMode)
        return false;
    const FileItemPtr item = itemAt(index);
    return item && item->isNavigableFolder();
}

void ListItemModel::openFolder(const QModelIndex &index, const FileItemList &children)
{
    const FileItemPtr item = itemAt(index);
    if (!item || !isExpandable(index))
        return;
    Node *parent = parentNodeOf(index);
    const QModelIndex first = index.siblingAtColumn(0);
    if (!parent->open.contains(first.row())) {
        auto node = std::make_unique<Node>();
        node->parent = parent;
        node->row = first.row();
        node->item = item;
        m_openNodes.insert(item.get(), node.get());
        parent->open.emplace(first.row(), std::move(node));
    }
    setChildren(item.get(), children);
}

bool ListItemModel::setChildren(const FileItem *folder, const FileItemList &children)
{
    Node *node = m_openNodes.value(folder);
    if (!node)
        return false;
    const QModelIndex parentIndex = createIndex(node->row, 0, node->parent);
    if (!node->children.isEmpty()) {
        beginRemoveRows(parentIndex, 0, int(node->children.size()) - 1);
        for (auto &entry : node->open)
            forget(*entry.second);
        node->open.clear();
        node->children.clear();
        endRemoveRows();
    }
    if (!children.isEmpty()) {
        beginInsertRows(parentIndex, 0, int(children.size()) - 1);
        node->children = children;
        endInsertRows();
    }
    return true;
}

void ListItemModel::closeFolder(const QModelIndex &index)
{
    Node *node = nodeOf(index.siblingAtColumn(0));
    if (!index.isValid() || !node)
        return;
    const QModelIndex first = index.siblingAtColumn(0);
    if (!node->children.isEmpty()) {
        beginRemoveRows(first, 0, int(node->children.size()) - 1);
        node->children.clear();
        for (auto &entry : node->open)
            forget(*entry.second);
        node->open.clear();
        endRemoveRows();
    }
    m_openNodes.remove(node->item.get());
    parentNodeOf(first)->open.erase(first.row());
}

void ListItemModel::forget(Node &node)
{
    m_openNodes.remove(node.item.get());
    for (auto &entry : node.open)
        forget(*entry.second);
}

bool ListItemModel::isOpen(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index.siblingAtColumn(0)) != nullptr;
}

QModelIndex ListItemModel::indexOfOpenFolder(const FileItem *folder) const
{
    const Node *node = m_openNodes.value(folder);
    return node ? createIndex(node->row, 0, node->parent) : QModelIndex();
}

void ListItemModel::refreshRows(const QModelIndexList &rows)
{
    const int last = columnCount() - 1;
    for (const QModelIndex &row : rows) {
        if (row.isValid() && row.model() == this)
            emit dataChanged(row.siblingAtColumn(0), row.siblingAtColumn(last));
    }
}

QModelIndex ListItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    Node *node = nodeOf(parent);
    if (!node || row >= node->children.size())
        return {};
    return createIndex(row, column, node);
}

QModelIndex ListItemModel::parent(const QModelIndex &child) const
{
    Node *parent = parentNodeOf(child);
    if (!parent || parent == m_root.get())
        return {};
    return createIndex(parent->row, 0, parent->parent);
}

int ListItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node *node = nodeOf(parent);
    return node ? int(node->children.size()) : 0;
}

int ListItemModel::columnCount(const QModelIndex &) const
{
    return m_locationShown ? ListColumn::kFixedCount + 1 : ListColumn::kFixedCount;
}

bool ListItemModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !m_root->children.isEmpty();
    if (parent.column() > 0)
        return false;
    // A closed folder shows its disclosure triangle; its rows come when it opens.
    return isExpandable(parent);
}

QString ListItemModel::dateText(const FileItem &item)
{
    return item.modificationDate() ? FileItem::modificationDateText(*item.modificationDate()) : QStringLiteral("--");
}

QString ListItemModel::sizeText(const FileItem &item)
{
    return item.isDirectory() || !item.isSizeKnown() ? QStringLiteral("--") : ByteCountText::file(item.size());
}

QString ListItemModel::locationText(const FileItem &item)
{
    return displayLocationPath(FilePath::toUrl(FilePath::parent(item.path())), true);
}

QVariant ListItemModel::data(const QModelIndex &index, int role) const
{
    const FileItemPtr item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case ListColumn::name:
            return item->name();
        case ListColumn::dateModified:
            return dateText(*item);
        case ListColumn::size:
            return sizeText(*item);
        case ListColumn::kind:
            return item->kindDescription();
        case ListColumn::location:
            return locationText(*item);
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(
            (index.column() == ListColumn::size ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ListItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (section == ListColumn::size ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListItemModel::flags(const QModelIndex &index) const
{
    // Every row and the space around them takes drops: the controller decides where they go.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (!itemAt(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == ListColumn::name)
        flags |= Qt::ItemIsEditable;
    if (!isExpandable(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QStringList ListItemModel::mimeTypes() const
{
    return DropImportResolver::readableDraggedTypes();
}

Qt::DropActions ListItemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

bool ListItemModel::canDropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) const
{
    return true;
}
