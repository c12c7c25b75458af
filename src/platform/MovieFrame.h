#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>

// An early frame of a movie, read through the media libraries where a decoder for it is
// installed: the picture of a movie in the views and the poster of its preview.
class MovieFrame
{
public:
    // Runs on a worker thread: it runs a silent player with an event loop of its own for at most a
    // few seconds. The frame fitted into maxPixels; a null image when the file is not a regular
    // file, no decoder delivers a frame in time, or cancelled is set meanwhile.
    static QImage first(const QByteArray &path, const QSize &maxPixels, const std::atomic<bool> &cancelled);
};
