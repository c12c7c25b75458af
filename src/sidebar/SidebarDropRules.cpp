#include "sidebar/SidebarDropRules.h"

#include "platform/FilePath.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarSection.h"

#include <QMimeData>
#include <algorithm>

namespace SidebarDropRules {

namespace {

SidebarItem *topLevelHeader(const SidebarItemModel &model, SidebarSection section)
{
    for (const SidebarItemPtr &item : model.items()) {
        if (SidebarSections::isHeader(item.get(), section))
            return item.get();
    }
    return nullptr;
}

int topLevelPosition(const SidebarItemModel &model, const SidebarItem *item)
{
    const QList<SidebarItemPtr> &items = model.items();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].get() == item)
            return i;
    }
    return -1;
}

int childPosition(const SidebarItem &parent, const SidebarItem *child)
{
    for (int i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].get() == child)
            return i;
    }
    return -1;
}

bool isSetRow(const SidebarItem *item)
{
    return item && item->type == SidebarItemType::workspaceSet && item->workspaceSetID;
}

qint64 countBefore(const SidebarItem &header, int childIndex, const std::function<bool(const SidebarItem &)> &counts)
{
    const int end = std::clamp(childIndex, 0, int(header.children.size()));
    return std::count_if(header.children.begin(), header.children.begin() + end,
                         [&counts](const SidebarItemPtr &child) { return counts(*child); });
}

} // namespace

Proposal propose(const SidebarItemModel &model, SidebarItem *row, Indicator indicator, bool rowIsExpanded)
{
    if (!row || indicator == Indicator::viewport)
        return {nullptr, int(model.items().size())};
    SidebarItem *parent = model.parentOf(row);
    const int position = parent ? childPosition(*parent, row) : topLevelPosition(model, row);
    switch (indicator) {
    case Indicator::onItem:
        return {row, -1};
    case Indicator::aboveItem:
        return {parent, position};
    case Indicator::belowItem:
        if (rowIsExpanded && !row->children.isEmpty())
            return {row, 0};
        return {parent, position + 1};
    case Indicator::viewport:
        break;
    }
    return {};
}

DragKind dragKind(const QMimeData &data)
{
    const std::pair<const QString *, DragKind> order[] = {
        {&sectionHeaderDragType, DragKind::sectionHeader}, {&userFavoriteDragType, DragKind::userFavorite},
        {&systemSidebarDragType, DragKind::systemItem},    {&workspaceDragType, DragKind::workspace},
        {&setWorkspaceDragType, DragKind::setWorkspace},   {&workspaceSetDragType, DragKind::workspaceSet},
    };
    for (const auto &[type, kind] : order) {
        if (data.hasFormat(*type))
            return kind;
    }
    return DragKind::files;
}

QString payload(const QMimeData &data, DragKind kind)
{
    switch (kind) {
    case DragKind::sectionHeader: return QString::fromUtf8(data.data(sectionHeaderDragType));
    case DragKind::userFavorite: return QString::fromUtf8(data.data(userFavoriteDragType));
    case DragKind::systemItem: return QString::fromUtf8(data.data(systemSidebarDragType));
    case DragKind::workspace: return QString::fromUtf8(data.data(workspaceDragType));
    case DragKind::setWorkspace: return QString::fromUtf8(data.data(setWorkspaceDragType));
    case DragKind::workspaceSet: return QString::fromUtf8(data.data(workspaceSetDragType));
    case DragKind::files: break;
    }
    return {};
}

std::optional<QList<QUrl>> localFileURLs(const QMimeData &data)
{
    if (!data.hasFormat(QStringLiteral("text/uri-list")))
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty() || !std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        return std::nullopt;
    return urls;
}

int systemCount(const SidebarItem &header)
{
    return int(std::count_if(header.children.begin(), header.children.end(),
                             [](const SidebarItemPtr &child) { return child->systemItemID.has_value(); }));
}

SidebarItem *favoritesHeader(const SidebarItemModel &model)
{
    return topLevelHeader(model, SidebarSection::favorites);
}

SidebarItem *workspacesHeader(const SidebarItemModel &model)
{
    return topLevelHeader(model, SidebarSection::workspaces);
}

std::optional<int> sectionHeaderDropIndex(const SidebarItemModel &model, const SidebarItem *target, int childIndex)
{
    const int count = int(model.items().size());
    if (!target)
        return childIndex < 0 ? count : std::min(childIndex, count);
    if (target->type != SidebarItemType::header)
        return std::nullopt;
    const int position = topLevelPosition(model, target);
    if (position < 0)
        return std::nullopt;
    return childIndex < 1 ? position : std::min(position + 1, count);
}

std::optional<std::pair<QString, std::optional<qint64>>> workspaceSetDropTarget(const SidebarItemModel &model,
                                                                               const SidebarItem *target,
                                                                               int childIndex)
{
    if (isSetRow(target)) {
        return std::pair{*target->workspaceSetID,
                         childIndex >= 0 ? std::optional<qint64>(childIndex) : std::nullopt};
    }
    if (target && target->type == SidebarItemType::workspace) {
        const SidebarItem *parent = model.parentOf(target);
        if (isSetRow(parent)) {
            const qint64 index = childIndex >= 0 ? childIndex : childPosition(*parent, target);
            return std::pair{*parent->workspaceSetID, std::optional<qint64>(index)};
        }
    }
    return std::nullopt;
}

std::optional<qint64> favoriteInsertionIndex(const SidebarItemModel &model, const SidebarItem *target, int childIndex)
{
    const SidebarItem *header = favoritesHeader(model);
    if (!header)
        return std::nullopt;
    const qint64 system = systemCount(*header);
    const qint64 user = std::max<qint64>(0, header->children.size() - system);
    if (!target)
        return user;
    if (target == header)
        return childIndex >= 0 ? std::min(std::max<qint64>(0, childIndex - system), user) : user;
    if (model.parentOf(target) == header) {
        const qint64 position = std::max<qint64>(0, childPosition(*header, target) - system);
        return childIndex < 1 ? std::min(position, user) : std::min(position + 1, user);
    }
    return user;
}

qint64 workspaceInsertionIndex(const SidebarItem &header, int childIndex)
{
    return countBefore(header, childIndex, [](const SidebarItem &row) {
        return row.type == SidebarItemType::workspace && !row.workspaceParentSetID;
    });
}

qint64 workspaceSetInsertionIndex(const SidebarItem &header, int childIndex)
{
    return countBefore(header, childIndex,
                       [](const SidebarItem &row) { return row.type == SidebarItemType::workspaceSet; });
}

Validation validate(const SidebarItemModel &model, DragKind kind, const Proposal &proposal)
{
    const SidebarItem *target = proposal.target;
    const int c = proposal.childIndex;
    const auto isHeaderOf = [target](SidebarSection section) { return SidebarSections::isHeader(target, section); };
    Validation result;
    switch (kind) {
    case DragKind::sectionHeader:
        if (const std::optional<int> index = sectionHeaderDropIndex(model, target, c)) {
            result.action = Qt::MoveAction;
            result.retarget = Proposal{nullptr, *index};
        }
        break;
    case DragKind::userFavorite:
        if (isHeaderOf(SidebarSection::favorites) && c >= systemCount(*target))
            result.action = Qt::MoveAction;
        break;
    case DragKind::systemItem:
        if ((isHeaderOf(SidebarSection::favorites) || isHeaderOf(SidebarSection::locations)) && c >= 0
            && c <= systemCount(*target))
            result.action = Qt::MoveAction;
        break;
    case DragKind::workspace:
    case DragKind::setWorkspace:
        if ((isHeaderOf(SidebarSection::workspaces) && c >= 0) || workspaceSetDropTarget(model, target, c))
            result.action = Qt::MoveAction;
        break;
    case DragKind::workspaceSet:
        if (isHeaderOf(SidebarSection::workspaces) && c >= 0)
            result.action = Qt::MoveAction;
        break;
    case DragKind::files: {
        const SidebarItem *parent = target ? model.parentOf(target) : nullptr;
        if (isHeaderOf(SidebarSection::favorites)
            || (c == -1 && SidebarSections::isHeader(parent, SidebarSection::favorites)))
            result.action = Qt::CopyAction;
        break;
    }
    }
    return result;
}

std::optional<qint64> storedSystemPosition(const QStringList &storedOrder, const QStringList &shownOrder, int childIndex)
{
    if (childIndex < 0 || childIndex > shownOrder.size())
        return std::nullopt;
    if (childIndex < shownOrder.size()) {
        const qsizetype position = storedOrder.indexOf(shownOrder[childIndex]);
        return position < 0 ? std::nullopt : std::optional<qint64>(position);
    }
    if (shownOrder.isEmpty())
        return 0;
    const qsizetype last = storedOrder.indexOf(shownOrder.last());
    return last < 0 ? std::nullopt : std::optional<qint64>(last + 1);
}

} // namespace SidebarDropRules
