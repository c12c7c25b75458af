#pragma once

#include "browser/FileItem.h"
#include "browser/FileItemDecorations.h"
#include "browser/ThumbnailService.h"
#include "views/FileItemDecorationLoader.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>
#include <optional>

class DropZoneManager;
class FileOperationManager;
class FileOperationProgressTracker;

// Where the cell services read from; null members stand for the shared instances.
struct FileItemCellSources
{
    FileOperationManager *fileOperations = nullptr;
    FileOperationProgressTracker *tracker = nullptr;
    DropZoneManager *dropZone = nullptr;
    ThumbnailService *thumbnails = nullptr;
    const Clock *clock = nullptr;
};

// Everything a file view's cell shows beyond the item's own fields, answered from memory so that
// painting never touches the file system: whether the item is cut to the clipboard, the progress
// of an operation writing it, its drop-zone badge, its tags (read for painted rows on a worker)
// and its thumbnail (asked for painted rows only; a row that scrolls away withdraws its request).
// Shared by the list and the icon view; one instance per view. Main thread only.
class FileItemCellServices : public QObject
{
    Q_OBJECT
public:
    enum class DropZoneBadge { none, returnable, orphaned };

    using Shared = FileItemCellSources;
    // Null members: the shared instances.
    explicit FileItemCellServices(Shared shared = {}, QObject *parent = nullptr);
    ~FileItemCellServices() override;

    // Reads the clipboard's cut set again (on cutStateChanged).
    void refreshCutPaths();
    bool isCut(const FileItem &item) const;
    std::optional<double> transferFraction(const FileItem &item) const;
    DropZoneBadge dropZoneBadge(const FileItem &item) const;

    // The tag answer to paint (none yet: no dots); asks for a read when it is not trusted.
    std::optional<FileItemDecorations::TagAnswer> tagAnswer(const FileItemPtr &item, const QModelIndex &row);
    // The thumbnail of a picture or movie at size points, when made; asks for it otherwise (once
    // for a file whose picture could not be made, until the file changes). While the picture of
    // a file's new content (another size or modification date) is made, the one of its earlier
    // content is answered.
    std::optional<QImage> thumbnail(const FileItemPtr &item, const QModelIndex &row, const TagColorList &colors,
                                    qreal size);
    // Withdraws the thumbnail requests of items not among the given paths (rows scrolled away).
    void keepThumbnailRequestsOnly(const QSet<QByteArray> &paths);
    int thumbnailRequestCount() const { return int(m_thumbnailRequests.size()); }

    FileItemDecorationLoader &decorationLoader() { return m_loader; }
    ThumbnailService &thumbnailService() const { return *m_shared.thumbnails; }

signals:
    // The row shows something new (tags read, thumbnail made): repaint it.
    void rowNeedsRepaint(const QPersistentModelIndex &row);

private:
    struct ThumbnailRequest
    {
        ThumbnailService::Ticket ticket = 0;
        QPersistentModelIndex row;
        ThumbnailStamp stamp; // the content asked for
    };

    Shared m_shared;
    FileItemDecorationLoader m_loader;
    std::shared_ptr<const QSet<QByteArray>> m_cutPaths;
    QHash<QByteArray, ThumbnailRequest> m_thumbnailRequests;
    // Pictures that could not be made, by path and content: not asked again at every repaint
    // while the file stays as it was.
    QHash<QByteArray, ThumbnailStamp> m_thumbnailFailures;
};
