#include "views/IconItemModel.h"

#include "browser/FileItemThumbnails.h"
#include "browser/ListingRowChanges.h"
#include "browser/UrlHelpers.h"
#include "platform/FilePath.h"
#include "tags/TagIcon.h"

#include <QColor>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr qsizetype kMaximumKeptDecorations = 4096;

bool isPlainFile(const FileItem &item)
{
    return !item.isAlias() && !item.isDirectory() && !item.isPackage() && !item.isInProgress();
}

} // namespace

IconItemModel::IconItemModel(FileItemCellSources sources, QObject *parent)
    : RefreshableListModel(parent)
    , m_cells(new FileItemCellServices(sources, this))
{
    connect(m_cells, &FileItemCellServices::rowNeedsRepaint, this, [this](const QPersistentModelIndex &row) {
        if (row.isValid() && row.model() == this)
            emit dataChanged(index(row.row()), index(row.row()));
    });
}

IconItemModel::~IconItemModel()
{
    cancelAllThumbnails();
}

void IconItemModel::setItems(const FileItemList &items, bool searchMode)
{
    beginResetModel();
    cancelAllThumbnails();
    m_items = items;
    m_searchMode = searchMode;
    // Pictures and tints carry over to the new list by path, so a reload does not flicker; the
    // table is only dropped when it grows large.
    if (m_decorations.size() > kMaximumKeptDecorations)
        m_decorations.clear();
    m_cells->refreshCutPaths();
    // The rows on screen stay what the view last said, within the new list: a view whose visible
    // range did not change with the reload says nothing new, and its rows must still get their
    // pictures (the ones carried over show at once, the others are asked for).
    m_lastVisible = std::min(m_lastVisible, int(m_items.size()) - 1);
    m_firstVisible = std::min(m_firstVisible, std::max(0, m_lastVisible));
    endResetModel();
    requestThumbnails();
}

bool IconItemModel::refreshItems(const FileItemList &items)
{
    const std::optional<RefreshedRows> change = RefreshedRows::between(m_items, items);
    if (!change)
        return false;
    // A picture on its way is taken only for the item it was asked for at its row: the waits of
    // rows that changed (all, when rows moved) are withdrawn and asked again.
    if (change->isReordered()) {
        cancelAllThumbnails();
    } else {
        for (const int row : change->changedRows())
            if (const auto pending = m_thumbnailTickets.constFind(row); pending != m_thumbnailTickets.cend()) {
                m_cells->thumbnailService().cancel(pending->ticket);
                m_thumbnailTickets.erase(pending);
            }
    }
    applyRefresh(m_items, items, *change);
    requestThumbnails();
    return true;
}

bool IconItemModel::updateItems(const FileItemList &items)
{
    // Every run is a remove or insert the view lays out and the selection goes through once;
    // beyond this many, one reset is cheaper.
    constexpr qsizetype kMaxRuns = 256;
    const std::optional<ListingRowChanges> changes = ListingRowChanges::between(m_items, items);
    if (!changes || changes->removedRuns().size() + changes->insertedRuns().size() > kMaxRuns)
        return false;
    {
        // The view announces the rows on screen after every run: pictures are asked once, for
        // the rows the new listing shows there.
        const QScopedValueRollback hold(m_holdThumbnailRequests, true);
        const ListingRowChanges::Runs &removed = changes->removedRuns();
        // From the bottom up, so that the runs still to remove keep their rows.
        for (auto run = removed.crbegin(); run != removed.crend(); ++run)
            removeItemRows(run->first, run->second);
        for (const auto &[first, last] : changes->insertedRuns())
            insertItemRows(first, items.mid(first, last - first + 1));
        m_lastVisible = std::min(m_lastVisible, int(m_items.size()) - 1);
        m_firstVisible = std::min(m_firstVisible, std::max(0, m_lastVisible));
    }
    return refreshItems(items);
}

void IconItemModel::removeItemRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    // Pictures and tints of entries that left are not kept: one that comes again may be another
    // kind of file.
    for (int row = first; row <= last; ++row)
        m_decorations.remove(m_items[row]->path());
    m_items.remove(first, last - first + 1);
    shiftPendingThumbnails(first, last, first - last - 1);
    endRemoveRows();
}

void IconItemModel::insertItemRows(int first, const FileItemList &items)
{
    beginInsertRows({}, first, first + int(items.size()) - 1);
    m_items.insert(first, items.size(), nullptr);
    std::copy(items.cbegin(), items.cend(), m_items.begin() + first);
    shiftPendingThumbnails(first, first - 1, int(items.size()));
    endInsertRows();
}

void IconItemModel::shiftPendingThumbnails(int first, int last, int delta)
{
    QHash<int, PendingThumbnail> pending;
    pending.reserve(m_thumbnailTickets.size());
    for (const PendingThumbnail &wait : std::as_const(m_thumbnailTickets)) {
        const int row = *wait.row;
        if (row >= first && row <= last) {
            m_cells->thumbnailService().cancel(wait.ticket);
            continue;
        }
        if (row >= first)
            *wait.row = row + delta;
        pending.insert(*wait.row, wait);
    }
    m_thumbnailTickets = std::move(pending);
}

FileItemPtr IconItemModel::itemAt(int row) const
{
    if (row < 0 || row >= m_items.size())
        return nullptr;
    return m_items[row];
}

void IconItemModel::setIconSize(qreal size)
{
    if (qFuzzyCompare(size, m_iconSize))
        return;
    m_iconSize = size;
    cancelAllThumbnails();
    for (Decoration &decoration : m_decorations) {
        decoration.thumbnail = QImage();
        decoration.thumbnailFailed.reset();
    }
    requestThumbnails();
}

void IconItemModel::setVisibleRows(int first, int last)
{
    first = std::max(0, first);
    last = std::min(int(m_items.size()) - 1, last);
    if (first == m_firstVisible && last == m_lastVisible)
        return;
    m_firstVisible = first;
    m_lastVisible = last;
    cancelThumbnailsOutside(first, last);
    requestThumbnails();
}

void IconItemModel::refreshRows(int first, int last)
{
    first = std::max(0, first);
    last = std::min(int(m_items.size()) - 1, last);
    if (first <= last)
        emit dataChanged(index(first), index(last));
}

int IconItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

Qt::ItemFlags IconItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

std::optional<FileItemDecorations::TagAnswer> IconItemModel::tagsOf(const FileItemPtr &item, int row) const
{
    return m_cells->tagAnswer(item, index(row));
}

QIcon IconItemModel::iconOf(const FileItemPtr &item, int row) const
{
    if (isPlainFile(*item))
        return item->largeIcon();
    const auto tags = tagsOf(item, row);
    if (!tags || tags->colors.isEmpty())
        return item->largeIcon();
    Decoration &decoration = m_decorations[item->path()];
    if (decoration.tintedIcon.isNull() || decoration.tintColors != tags->colors) {
        decoration.tintColors = tags->colors;
        decoration.tintedIcon = iconTintedForTagColors(item->largeIcon(), tags->colors);
    }
    return decoration.tintedIcon;
}

QVariant IconItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return {};
    const int row = index.row();
    const FileItemPtr &item = m_items[row];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item->name();
    case Qt::DecorationRole:
        return iconOf(item, row);
    case Qt::ToolTipRole:
        return m_searchMode ? QVariant(toolTipFor(*item)) : QVariant();
    case FileItemRole:
        return QVariant::fromValue(item);
    case TagColorsRole: {
        const auto tags = tagsOf(item, row);
        return QVariant::fromValue(tags ? tags->colors : TagColorList());
    }
    case HasAdditionalTagsRole: {
        const auto tags = tagsOf(item, row);
        return tags && tags->hasAdditionalTagNames;
    }
    case BadgeSymbolRole:
        switch (m_cells->dropZoneBadge(*item)) {
        case FileItemCellServices::DropZoneBadge::returnable:
            return QStringLiteral("arrow.uturn.backward.circle.fill");
        case FileItemCellServices::DropZoneBadge::orphaned:
            return QStringLiteral("exclamationmark.circle.fill");
        case FileItemCellServices::DropZoneBadge::none:
            break;
        }
        return QString();
    case BadgeColorRole:
        return m_cells->dropZoneBadge(*item) == FileItemCellServices::DropZoneBadge::orphaned ? QColor(255, 149, 0)
                                                                                             : QColor(0, 122, 255);
    case TransferFractionRole: {
        const auto fraction = m_cells->transferFraction(*item);
        return fraction ? QVariant(*fraction) : QVariant();
    }
    case DimmedRole:
        return item->isHidden() || item->isInProgress() || m_cells->isCut(*item);
    case ThumbnailRole: {
        const auto found = m_decorations.constFind(item->path());
        return found == m_decorations.constEnd() ? QImage() : found->thumbnail;
    }
    case ThumbnailFramedRole:
        return FileItemThumbnails::allowsDocumentThumbnail(*item);
    case ThumbnailShadowRole:
        return isPlainFile(*item) && FileItemThumbnails::isImageOrMovie(*item);
    default:
        return {};
    }
}

QString IconItemModel::toolTipFor(const FileItem &item) const
{
    const QByteArray parent = FilePath::parent(FilePath::standardized(item.path()));
    return item.name() + QLatin1Char('\n') + displayLocationPath(FilePath::toUrl(parent), true);
}

void IconItemModel::requestThumbnails()
{
    if (m_holdThumbnailRequests)
        return;
    for (int row = m_firstVisible; row <= m_lastVisible && row < m_items.size(); ++row) {
        const FileItemPtr item = m_items[row];
        if (!isPlainFile(*item) || m_thumbnailTickets.contains(row))
            continue;
        // A picture of the file's earlier content stays until the new one comes.
        if (m_decorations[item->path()].isSettled(FileItemThumbnails::stampOf(*item)))
            continue;
        const qreal size = m_iconSize;
        auto answered = std::make_shared<bool>(false);
        auto rowNow = std::make_shared<int>(row);
        const QPointer<IconItemModel> self(this);
        const ThumbnailService::Ticket ticket = FileItemThumbnails::generateVideoThumbnail(
            *item, size,
            [self, rowNow, item, size, answered](const QImage &image) {
                *answered = true;
                if (self)
                    self->applyThumbnail(*rowNow, item, size, image);
            },
            m_cells->thumbnailService());
        if (ticket != 0 && !*answered)
            m_thumbnailTickets.insert(row, {ticket, rowNow});
    }
}

void IconItemModel::applyThumbnail(int row, const FileItemPtr &item, qreal size, const QImage &image)
{
    // A withdrawn wait never completes, so this is the row's current request; the row must still
    // show this very item at this size.
    m_thumbnailTickets.remove(row);
    if (!qFuzzyCompare(size, m_iconSize) || row >= m_items.size() || m_items[row] != item)
        return;
    Decoration &decoration = m_decorations[item->path()];
    const ThumbnailStamp stamp = FileItemThumbnails::stampOf(*item);
    if (image.isNull()) {
        // Not asked again at this size while the file stays as it is; a picture of its earlier
        // content no longer stands for it.
        decoration.thumbnailFailed = stamp;
        if (!std::exchange(decoration.thumbnail, QImage()).isNull())
            emit dataChanged(index(row), index(row), {ThumbnailRole});
        return;
    }
    decoration.thumbnail = image;
    decoration.thumbnailStamp = stamp;
    decoration.thumbnailFailed.reset();
    emit dataChanged(index(row), index(row), {ThumbnailRole});
}

void IconItemModel::cancelThumbnailsOutside(int first, int last)
{
    for (auto it = m_thumbnailTickets.begin(); it != m_thumbnailTickets.end();) {
        const int row = it.key();
        if (row >= first && row <= last) {
            ++it;
            continue;
        }
        m_cells->thumbnailService().cancel(it->ticket);
        it = m_thumbnailTickets.erase(it);
    }
}

void IconItemModel::cancelAllThumbnails()
{
    for (const PendingThumbnail &wait : std::as_const(m_thumbnailTickets))
        m_cells->thumbnailService().cancel(wait.ticket);
    m_thumbnailTickets.clear();
}
