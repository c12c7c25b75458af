#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

// Which content of a file a picture shows: its size and modification time as its listing read
// them. A file another program rewrote has another stamp and gets a new picture; a change of its
// attributes alone (permissions, tags) keeps the stamp, and the picture stands.
struct ThumbnailStamp
{
    qint64 size = 0;
    qint64 modifiedMSecs = 0;

    friend bool operator==(const ThumbnailStamp &, const ThumbnailStamp &) = default;
    friend size_t qHash(const ThumbnailStamp &stamp, size_t seed = 0)
    {
        return qHashMulti(seed, stamp.size, stamp.modifiedMSecs);
    }
};

// What a thumbnail is made of: the file, its MIME type and the largest picture wanted, in pixels,
// and the content the picture is made for.
struct ThumbnailJob
{
    QByteArray path; // bytes, exactly as the file system names the file
    QString mimeType;
    QSize maxPixels;
    ThumbnailStamp stamp = {};
};

// Makes the picture of a file's content. Runs on worker threads, one job at a time per call; a
// set cancelled flag means nobody waits for the result any more. A null image means none.
class ThumbnailGenerator
{
public:
    virtual ~ThumbnailGenerator() = default;
    virtual QImage generate(const ThumbnailJob &job, const std::atomic<bool> &cancelled) = 0;
};
