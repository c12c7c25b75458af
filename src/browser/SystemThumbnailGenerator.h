#pragma once

#include "browser/ThumbnailGenerator.h"

// Thumbnails from the libraries at hand: images through QImageReader, decoded at the reduced
// size; the first page of PDF documents through QtPdf; an early frame of a movie through
// QtMultimedia where a decoder for it is installed. Other files have none.
class SystemThumbnailGenerator final : public ThumbnailGenerator
{
public:
    QImage generate(const ThumbnailJob &job, const std::atomic<bool> &cancelled) override;

    static QImage imageThumbnail(const QByteArray &path, const QSize &maxPixels);
    static QImage pdfThumbnail(const QByteArray &path, const QSize &maxPixels);
};
