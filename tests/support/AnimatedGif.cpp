#include "support/AnimatedGif.h"

#include <QtEndian>

namespace {

void put16(QByteArray &out, int value)
{
    const quint16 little = qToLittleEndian(quint16(value));
    out.append(reinterpret_cast<const char *>(&little), 2);
}

// Codes of three bits, least significant bit first.
class CodeWriter
{
public:
    void write(int code)
    {
        for (int bit = 0; bit < kCodeBits; ++bit) {
            if (m_used == 8) {
                m_bytes.append(char(m_current));
                m_current = 0;
                m_used = 0;
            }
            m_current |= ((code >> bit) & 1) << m_used;
            ++m_used;
        }
    }
    QByteArray finish()
    {
        if (m_used > 0)
            m_bytes.append(char(m_current));
        return m_bytes;
    }

private:
    static constexpr int kCodeBits = 3;
    QByteArray m_bytes;
    int m_current = 0;
    int m_used = 0;
};

// The pixels of one colour index, coded so that the decoder's table never grows past three-bit
// codes: a clear code before every two pixels.
QByteArray filledImageData(int pixels, int index)
{
    constexpr int kMinimumCodeSize = 2;
    constexpr int kClear = 1 << kMinimumCodeSize;
    constexpr int kEnd = kClear + 1;
    CodeWriter codes;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        if (pixel % 2 == 0)
            codes.write(kClear);
        codes.write(index);
    }
    codes.write(kEnd);
    const QByteArray data = codes.finish();
    QByteArray out(1, char(kMinimumCodeSize));
    for (qsizetype start = 0; start < data.size(); start += 255) {
        const QByteArray block = data.mid(start, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

} // namespace

QByteArray AnimatedGif::make(const QSize &size, const QList<QColor> &frames, int delayCentiseconds)
{
    Q_ASSERT(!frames.isEmpty() && frames.size() <= 4);
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0x91)); // a table of four colours of two bits
    out.append('\0');       // background colour
    out.append('\0');       // square pixels
    for (int i = 0; i < 4; ++i) {
        const QColor color = frames.value(i, Qt::black);
        out.append(char(color.red())).append(char(color.green())).append(char(color.blue()));
    }
    // Loops for ever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16).append(QByteArray(3, '\0'));
    for (int index = 0; index < frames.size(); ++index) {
        out.append("\x21\xf9\x04\x04", 4); // each frame stays until the next
        put16(out, delayCentiseconds);
        out.append(QByteArray(2, '\0'));
        out.append('\x2c');
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append('\0');
        out.append(filledImageData(size.width() * size.height(), index));
    }
    out.append('\x3b');
    return out;
}
