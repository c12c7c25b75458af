#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>

// A real movie for tests of what the media libraries decode: an AVI file holding one video stream
// of JPEG frames (Motion JPEG), each frame filled with one colour, at frames per second.
class MjpegMovie
{
public:
    static QByteArray make(const QSize &size, const QList<QColor> &frames, int framesPerSecond = 10);
};
