#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

// What a thumbnail is made of: the file, its MIME type and the largest picture wanted, in pixels.
struct ThumbnailJob
{
    QByteArray path; // bytes, exactly as the file system names the file
    QString mimeType;
    QSize maxPixels;
};

// Makes the picture of a file's content. Runs on worker threads, one job at a time per call; a
// set cancelled flag means nobody waits for the result any more. A null image means none.
class ThumbnailGenerator
{
public:
    virtual ~ThumbnailGenerator() = default;
    virtual QImage generate(const ThumbnailJob &job, const std::atomic<bool> &cancelled) = 0;
};
