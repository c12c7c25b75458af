#pragma once

#include "browser/ThumbnailService.h"
#include "tags/TagColor.h"

#include <QString>

class FileItem;

// Which file items can show a picture of their content, and the requests for those pictures.
// Both generators share the app-wide thumbnail service, so each picture is made once however
// many rows ask for it. Callers are on the main thread; a completion runs before the call
// returns when the answer is known at once, else later on the main queue. The returned ticket
// withdraws the wait (0 when the completion already ran).
class FileItemThumbnails
{
public:
    static bool canGenerateThumbnail(const FileItem &item);
    static bool isImageOrMovie(const FileItem &item);
    static bool isMovie(const FileItem &item);
    static bool isMovieOrAudio(const FileItem &item);
    static bool allowsDocumentThumbnail(const FileItem &item);

    // A picture of an image or movie at size x size points, cached per path, size and tag colours.
    static ThumbnailService::Ticket generateThumbnail(const FileItem &item, const TagColorList &tagColors,
                                                      qreal size, ThumbnailService::Completion completion,
                                                      ThumbnailService &service = ThumbnailService::shared());
    // The same request as painting makes it: no file-system access on the calling thread (a
    // missing file is found by the worker and answers with no picture).
    static ThumbnailService::Ticket requestThumbnail(const FileItem &item, const TagColorList &tagColors, qreal size,
                                                     ThumbnailService::Completion completion,
                                                     ThumbnailService &service = ThumbnailService::shared());
    // A picture of any plain file's content (a movie's first frame, else what the system can draw).
    static ThumbnailService::Ticket generateVideoThumbnail(const FileItem &item, qreal size,
                                                           ThumbnailService::Completion completion,
                                                           ThumbnailService &service = ThumbnailService::shared());

    // The content of the item's file a picture of it shows.
    static ThumbnailStamp stampOf(const FileItem &item);
    // pathKey: FilePath::comparableText of the item's path, which stands for its bytes one to one.
    static QString thumbnailKey(const QString &pathKey, qreal size, const TagColorList &tagColors);
    static QString contentThumbnailKey(const QString &pathKey, qreal size, qreal scale);
    // The main screen's device pixel ratio; 2.0 without a screen.
    static qreal screenScale();
};
