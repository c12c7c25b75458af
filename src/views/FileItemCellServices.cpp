#include "views/FileItemCellServices.h"

#include "browser/FileItemThumbnails.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "progress/FileOperationProgressTracker.h"

#include <QFile>
#include <QPointer>

FileItemCellServices::FileItemCellServices(Shared shared, QObject *parent)
    : QObject(parent), m_shared(shared), m_loader(shared.clock ? *shared.clock : Clock::system())
{
    if (!m_shared.fileOperations)
        m_shared.fileOperations = &FileOperationManager::shared();
    if (!m_shared.tracker)
        m_shared.tracker = &FileOperationProgressTracker::shared();
    if (!m_shared.dropZone)
        m_shared.dropZone = &DropZoneManager::shared();
    if (!m_shared.thumbnails)
        m_shared.thumbnails = &ThumbnailService::shared();
    connect(&m_loader, &FileItemDecorationLoader::decorationsChanged, this, &FileItemCellServices::rowNeedsRepaint);
    refreshCutPaths();
}

FileItemCellServices::~FileItemCellServices()
{
    for (const ThumbnailRequest &request : std::as_const(m_thumbnailRequests))
        m_shared.thumbnails->cancel(request.ticket);
}

void FileItemCellServices::refreshCutPaths()
{
    m_cutPaths = m_shared.fileOperations->cutPaths();
}

bool FileItemCellServices::isCut(const FileItem &item) const
{
    return m_cutPaths && m_cutPaths->contains(item.path());
}

std::optional<double> FileItemCellServices::transferFraction(const FileItem &item) const
{
    return m_shared.tracker->destinationFraction(item.path());
}

FileItemCellServices::DropZoneBadge FileItemCellServices::dropZoneBadge(const FileItem &item) const
{
    // Only an item of the drop-zone folder itself has an entry: neither a sibling folder whose
    // name merely begins like the drop zone's nor an item inside a staged folder that shares a
    // staged item's name.
    const auto entry = m_shared.dropZone->entryForItem(item.path());
    if (!entry || !entry->originalPath)
        return DropZoneBadge::none;
    return m_shared.dropZone->cachedOrphanedFiles().contains(item.name()) ? DropZoneBadge::orphaned
                                                                           : DropZoneBadge::returnable;
}

std::optional<FileItemDecorations::TagAnswer> FileItemCellServices::tagAnswer(const FileItemPtr &item,
                                                                              const QModelIndex &row)
{
    if (!item)
        return std::nullopt;
    if (m_loader.needsRead(*item))
        m_loader.request(item, row);
    return item->decorations().cachedTagAnswer();
}

std::optional<QImage> FileItemCellServices::thumbnail(const FileItemPtr &item, const QModelIndex &row,
                                                      const TagColorList &colors, qreal size)
{
    if (!item || !FileItemThumbnails::canGenerateThumbnail(*item))
        return std::nullopt;
    const QString key = FileItemThumbnails::thumbnailKey(FilePath::comparableText(item->path()), size, colors);
    const ThumbnailStamp stamp = FileItemThumbnails::stampOf(*item);
    const std::optional<ThumbnailService::Picture> last = m_shared.thumbnails->lastPicture(key);
    if (last && last->stamp == stamp)
        return last->image;
    const QByteArray path = item->path();
    if (const auto failed = m_thumbnailFailures.constFind(path); failed != m_thumbnailFailures.cend() && *failed == stamp)
        return std::nullopt;
    // The file changed since its picture was made: that one shows until the new one comes.
    const std::optional<QImage> shown = last ? std::optional<QImage>(last->image) : std::nullopt;
    if (const auto asked = m_thumbnailRequests.find(path); asked != m_thumbnailRequests.end()) {
        if (asked->stamp == stamp)
            return shown;
        // Asked for content the file no longer has.
        m_shared.thumbnails->cancel(asked->ticket);
        m_thumbnailRequests.erase(asked);
    }
    QPointer<FileItemCellServices> self(this);
    const QPersistentModelIndex persistent(row);
    const bool showsOlder = shown.has_value();
    const ThumbnailService::Ticket ticket = FileItemThumbnails::requestThumbnail(
        *item, colors, size,
        [self, path, persistent, stamp, showsOlder](const QImage &image) {
            if (!self)
                return;
            self->m_thumbnailRequests.remove(path);
            if (image.isNull()) {
                constexpr qsizetype kMostFailuresKept = 10000;
                if (self->m_thumbnailFailures.size() >= kMostFailuresKept)
                    self->m_thumbnailFailures.clear();
                self->m_thumbnailFailures.insert(path, stamp);
            }
            // The row may show another item by now: repaint only the row of this path, which
            // then finds the picture in the cache under its own key (or, when none could be made,
            // drops the older picture it showed).
            if ((!image.isNull() || showsOlder) && persistent.isValid())
                emit self->rowNeedsRepaint(persistent);
        },
        *m_shared.thumbnails);
    if (ticket != 0)
        m_thumbnailRequests.insert(path, ThumbnailRequest{ticket, persistent, stamp});
    return shown;
}

void FileItemCellServices::keepThumbnailRequestsOnly(const QSet<QByteArray> &paths)
{
    for (auto it = m_thumbnailRequests.begin(); it != m_thumbnailRequests.end();) {
        if (paths.contains(it.key())) {
            ++it;
            continue;
        }
        m_shared.thumbnails->cancel(it->ticket);
        it = m_thumbnailRequests.erase(it);
    }
}
