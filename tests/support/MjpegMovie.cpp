#include "support/MjpegMovie.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

void put32(QByteArray &out, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), 4);
}

void put16(QByteArray &out, quint16 value)
{
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), 2);
}

// A chunk: its code, its size and its data, padded to an even length.
QByteArray chunk(const char *code, const QByteArray &data)
{
    QByteArray out(code, 4);
    put32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}

QByteArray list(const char *type, const QByteArray &content)
{
    return chunk("LIST", QByteArray(type, 4) + content);
}

QByteArray jpegFrame(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

} // namespace

QByteArray MjpegMovie::make(const QSize &size, const QList<QColor> &frames, int framesPerSecond)
{
    const auto count = quint32(frames.size());
    const auto frameBytes = quint32(size.width() * size.height() * 3);

    QByteArray mainHeader;
    put32(mainHeader, quint32(1'000'000 / framesPerSecond)); // microseconds per frame
    put32(mainHeader, frameBytes * quint32(framesPerSecond));
    put32(mainHeader, 0);
    put32(mainHeader, 0x10); // has an index
    put32(mainHeader, count);
    put32(mainHeader, 0);
    put32(mainHeader, 1); // streams
    put32(mainHeader, frameBytes);
    put32(mainHeader, quint32(size.width()));
    put32(mainHeader, quint32(size.height()));
    for (int i = 0; i < 4; ++i)
        put32(mainHeader, 0);

    QByteArray streamHeader("vidsMJPG", 8);
    put32(streamHeader, 0); // flags
    put16(streamHeader, 0); // priority
    put16(streamHeader, 0); // language
    put32(streamHeader, 0); // initial frames
    put32(streamHeader, 1); // scale
    put32(streamHeader, quint32(framesPerSecond)); // rate
    put32(streamHeader, 0); // start
    put32(streamHeader, count); // length
    put32(streamHeader, frameBytes);
    put32(streamHeader, 0xFFFFFFFF); // quality
    put32(streamHeader, 0); // sample size
    put16(streamHeader, 0);
    put16(streamHeader, 0);
    put16(streamHeader, quint16(size.width()));
    put16(streamHeader, quint16(size.height()));

    QByteArray format;
    put32(format, 40);
    put32(format, quint32(size.width()));
    put32(format, quint32(size.height()));
    put16(format, 1); // planes
    put16(format, 24); // bits per pixel
    format.append("MJPG", 4);
    put32(format, frameBytes);
    for (int i = 0; i < 4; ++i)
        put32(format, 0);

    const QByteArray headers =
        list("hdrl", chunk("avih", mainHeader)
                         + list("strl", chunk("strh", streamHeader) + chunk("strf", format)));

    QByteArray movieData;
    QByteArray index;
    for (const QColor &color : frames) {
        const QByteArray frame = jpegFrame(size, color);
        index.append("00dc", 4);
        put32(index, 0x10); // a key frame
        put32(index, quint32(4 + movieData.size())); // from the list's type code
        put32(index, quint32(frame.size()));
        movieData.append(chunk("00dc", frame));
    }
    return chunk("RIFF", QByteArray("AVI ", 4) + headers + list("movi", movieData) + chunk("idx1", index));
}
