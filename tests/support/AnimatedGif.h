#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>

// An animated GIF for tests of what plays it (Qt writes no GIF): one frame per colour, at most
// four, each filled with its colour and shown for delayCentiseconds, looping for ever.
class AnimatedGif
{
public:
    static QByteArray make(const QSize &size, const QList<QColor> &frames, int delayCentiseconds = 10);
};
