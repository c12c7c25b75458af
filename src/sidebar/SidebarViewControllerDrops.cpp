#include "sidebar/SidebarViewController.h"

#include "model/AppNotification.h"
#include "model/Settings.h"
#include "model/WorkspaceLibrary.h"
#include "platform/FilePath.h"
#include "platform/NotificationCenter.h"
#include "sidebar/FavoritesManager.h"
#include "sidebar/SidebarItemModel.h"
#include "sidebar/SidebarOutlineView.h"
#include "sidebar/SidebarServices.h"

#include <QMimeData>
#include <sys/stat.h>

using namespace SidebarDropRules;

namespace {

bool isDirectory(const QUrl &url)
{
    struct stat info {};
    return ::stat(FilePath::fromUrl(url).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::unique_ptr<QMimeData> textPayload(const QString &type, const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, text.toUtf8());
    return data;
}

QStringList rawValues(const QList<SystemSidebarItemID> &ids)
{
    QStringList values;
    for (SystemSidebarItemID id : ids)
        values.append(rawValue(id));
    return values;
}

} // namespace

// Dragging out.

std::unique_ptr<QMimeData> SidebarViewController::pasteboardWriter(SidebarItem *item)
{
    if (!item)
        return nullptr;
    if (item->type == SidebarItemType::header) {
        const std::optional<QString> key = SidebarSections::sectionKey(item->name);
        return key ? textPayload(sectionHeaderDragType, *key) : nullptr;
    }
    const SidebarItem *parent = m_model->parentOf(item);
    const bool inFavorites = SidebarSections::isHeader(parent, SidebarSection::favorites);
    const bool inLocations = SidebarSections::isHeader(parent, SidebarSection::locations);
    const bool inWorkspaces = SidebarSections::isHeader(parent, SidebarSection::workspaces);
    if (inFavorites && !item->systemItemID && item->hasURL()) {
        m_draggedFavoriteItem = m_model->sharedItem(item);
        return textPayload(userFavoriteDragType, QString::fromUtf8(item->url.toEncoded()));
    }
    if ((inFavorites || inLocations) && item->systemItemID)
        return textPayload(systemSidebarDragType, rawValue(*item->systemItemID));
    if (inWorkspaces && item->workspaceID)
        return textPayload(workspaceDragType, *item->workspaceID);
    if (parent && parent->type == SidebarItemType::workspaceSet && parent->workspaceSetID && item->workspaceID)
        return textPayload(setWorkspaceDragType, *parent->workspaceSetID + QLatin1Char('\t') + *item->workspaceID);
    if (inWorkspaces && item->workspaceSetID)
        return textPayload(workspaceSetDragType, *item->workspaceSetID);
    return nullptr;
}

bool SidebarViewController::isPointInFavoritesSection(const QPoint &point) const
{
    SidebarItem *header = topLevelHeader(SidebarSection::favorites);
    const QModelIndex headerIndex = m_model->indexOf(header);
    if (!headerIndex.isValid())
        return false;
    QRect area = m_outline->visualRect(headerIndex);
    // The section reaches down to its last row still shown: the dragged favourite's row may be
    // hidden already.
    for (auto child = header->children.crbegin(); child != header->children.crend(); ++child) {
        const QModelIndex index = m_model->indexOf(child->get());
        if (index.isValid() && !m_outline->isRowHidden(index.row(), index.parent())) {
            area = area.united(m_outline->visualRect(index));
            break;
        }
    }
    area.setLeft(0);
    area.setRight(m_outline->viewport()->width());
    return area.contains(point);
}

void SidebarViewController::setDraggedFavoriteHidden()
{
    const QModelIndex index = m_model->indexOf(m_draggedFavoriteItem.get());
    if (!index.isValid())
        return;
    m_draggedItemOriginalIndex = QPersistentModelIndex(index);
    m_outline->setRowHidden(index.row(), index.parent(), true);
}

void SidebarViewController::favoriteDragEnded(Qt::DropAction result)
{
    const SidebarItemPtr favorite = m_draggedFavoriteItem;
    if (favorite && favorite->hasURL() && result != Qt::MoveAction && m_outline->isDraggedItemHidden()) {
        if (!m_outline->lastDragEventWasInside()) {
            m_env.favorites->removeFavorite(favorite->url);
            m_env.services->playPoof();
        } else if (m_draggedItemOriginalIndex && m_draggedItemOriginalIndex->isValid()) {
            m_outline->setRowHidden(m_draggedItemOriginalIndex->row(), m_draggedItemOriginalIndex->parent(), false);
        }
    }
    m_draggedFavoriteItem.reset();
    m_draggedItemOriginalIndex.reset();
    m_outline->endFavoriteDrag();
}

// Dropping onto.

Validation SidebarViewController::validateDrop(const QMimeData &data, const Proposal &proposal) const
{
    const DragKind kind = dragKind(data);
    if (kind == DragKind::files && !localFileURLs(data))
        return {};
    return validate(*m_model, kind, proposal);
}

bool SidebarViewController::acceptDrop(const QMimeData &data, const Proposal &proposal)
{
    const DragKind kind = dragKind(data);
    SidebarItem *target = proposal.target;
    const int c = proposal.childIndex;
    const QString text = payload(data, kind);
    const bool ontoWorkspaces = SidebarSections::isHeader(target, SidebarSection::workspaces) && c >= 0;
    switch (kind) {
    case DragKind::sectionHeader:
        return acceptSectionHeaderDrop(text, proposal);
    case DragKind::userFavorite: {
        if (!SidebarSections::isHeader(target, SidebarSection::favorites))
            return false;
        const QUrl url = QUrl(text, QUrl::StrictMode);
        if (!url.isValid() || text.isEmpty())
            return false;
        const QList<SidebarItemPtr> favorites = m_env.favorites->loadFavorites();
        qint64 source = -1;
        for (qsizetype i = 0; i < favorites.size(); ++i) {
            if (favorites[i]->url == url) {
                source = i;
                break;
            }
        }
        if (source < 0)
            return false;
        const qint64 destination = std::max<qint64>(0, c - systemCount(*target));
        m_env.favorites->moveFavorite(source, source < destination ? destination - 1 : destination);
        return true;
    }
    case DragKind::systemItem:
        return acceptSystemItemDrop(text, target, c);
    case DragKind::workspace: {
        if (text.isEmpty())
            return false;
        if (const auto set = workspaceSetDropTarget(*m_model, target, c)) {
            m_env.library->moveWorkspaceIntoSet(text, set->first, set->second);
            return true;
        }
        if (!ontoWorkspaces)
            return false;
        const QList<WorkspaceSnapshot> workspaces = m_env.library->workspaces();
        const auto found = std::find_if(workspaces.begin(), workspaces.end(),
                                        [&text](const WorkspaceSnapshot &w) { return w.id == text; });
        if (found == workspaces.end())
            return false;
        const qint64 source = found - workspaces.begin();
        const qint64 destination = workspaceInsertionIndex(*target, c);
        if (destination == source || destination == source + 1)
            return false;
        m_env.library->moveWorkspace(source, destination);
        return true;
    }
    case DragKind::setWorkspace: {
        const QStringList parts = text.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return false;
        if (const auto set = workspaceSetDropTarget(*m_model, target, c)) {
            m_env.library->moveWorkspaceBetweenSets(parts[0], parts[1], set->first, set->second);
            return true;
        }
        if (!ontoWorkspaces)
            return false;
        m_env.library->moveWorkspaceOutOfSet(parts[0], parts[1], workspaceInsertionIndex(*target, c));
        return true;
    }
    case DragKind::workspaceSet: {
        if (!ontoWorkspaces || text.isEmpty())
            return false;
        const QList<WorkspaceSetSnapshot> sets = m_env.library->workspaceSets();
        const auto found =
            std::find_if(sets.begin(), sets.end(), [&text](const WorkspaceSetSnapshot &s) { return s.id == text; });
        if (found == sets.end())
            return false;
        const qint64 source = found - sets.begin();
        const qint64 destination = workspaceSetInsertionIndex(*target, c);
        if (destination == source || destination == source + 1)
            return false;
        m_env.library->moveWorkspaceSet(source, destination);
        return true;
    }
    case DragKind::files:
        return acceptFileDrop(data, proposal);
    }
    return false;
}

bool SidebarViewController::acceptSectionHeaderDrop(const QString &key, const Proposal &proposal)
{
    if (key.isEmpty())
        return false;
    const std::optional<int> index = sectionHeaderDropIndex(*m_model, proposal.target, proposal.childIndex);
    if (!index)
        return false;
    QList<SidebarItemPtr> items = m_model->items();
    const int target = std::clamp(*index, 0, int(items.size()));
    int source = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (SidebarSections::sectionKey(items[i]->name) == key) {
            source = i;
            break;
        }
    }
    if (source < 0 || target == source || target == source + 1)
        return false;
    const SidebarItemPtr moved = items.takeAt(source);
    items.insert(source < target ? target - 1 : target, moved);
    // The rows stay the same objects; only the order of the sections changes.
    QSet<QString> expandedSets;
    for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
        const SidebarItem *item = m_model->itemAt(index);
        if (item->type == SidebarItemType::workspaceSet && item->workspaceSetID && m_outline->isExpanded(index))
            expandedSets.insert(*item->workspaceSetID);
    }
    m_model->setItems(items);
    saveSectionOrder();
    expandTopLevel();
    for (QModelIndex index = m_model->index(0, 0); index.isValid(); index = m_outline->indexBelow(index)) {
        const SidebarItem *item = m_model->itemAt(index);
        if (item->workspaceSetID && expandedSets.contains(*item->workspaceSetID))
            m_outline->expand(index);
    }
    return true;
}

bool SidebarViewController::acceptSystemItemDrop(const QString &rawID, SidebarItem *target, int childIndex)
{
    const std::optional<SystemSidebarItemID> id = systemSidebarItemIDFromRawValue(rawID);
    const bool favorites = SidebarSections::isHeader(target, SidebarSection::favorites);
    const bool locations = SidebarSections::isHeader(target, SidebarSection::locations);
    if (!id || (!favorites && !locations) || childIndex < 0)
        return false;
    QList<SystemSidebarItemID> order =
        favorites ? m_env.settings->sidebarFavoriteOrder() : m_env.settings->sidebarLocationOrder();
    const qsizetype source = order.indexOf(*id);
    if (source < 0)
        return false; // an item of the other section's order
    // The child index counts the rows shown; ids that are not shown (hidden ones) keep their
    // places in the stored order.
    QStringList shown;
    for (const SidebarItemPtr &child : target->children) {
        if (child->systemItemID)
            shown.append(rawValue(*child->systemItemID));
    }
    const std::optional<qint64> destination = storedSystemPosition(rawValues(order), shown, childIndex);
    if (!destination || *destination == source || *destination == source + 1)
        return false;
    order.move(source, source < *destination ? *destination - 1 : *destination);
    if (favorites)
        m_env.settings->setSidebarFavoriteOrder(order);
    else
        m_env.settings->setSidebarLocationOrder(order);
    NotificationCenter::shared().post(AppNotification::sidebarVisibilityChanged);
    return true;
}

bool SidebarViewController::acceptFileDrop(const QMimeData &data, const Proposal &proposal)
{
    const std::optional<QList<QUrl>> urls = localFileURLs(data);
    if (!urls)
        return false;
    const std::optional<qint64> base = favoriteInsertionIndex(*m_model, proposal.target, proposal.childIndex);
    qint64 added = 0;
    for (const QUrl &dropped : *urls) {
        if (!isDirectory(dropped))
            continue;
        // Senders differ in trailing slashes; the favourite is the folder's own path.
        const QUrl url = FilePath::toUrl(FilePath::standardized(FilePath::fromUrl(dropped)));
        const qsizetype before = m_env.favorites->loadFavorites().size();
        m_env.favorites->addFavorites(url, base ? std::optional<qint64>(*base + added) : std::nullopt);
        if (m_env.favorites->loadFavorites().size() > before)
            ++added;
    }
    return added > 0;
}
