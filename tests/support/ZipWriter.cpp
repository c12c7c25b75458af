#include "support/ZipWriter.h"

#include <QFile>
#include <stdexcept>
#include <zlib.h>

namespace {

void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put64(QByteArray &out, quint64 value)
{
    put32(out, quint32(value & 0xFFFFFFFFu));
    put32(out, quint32(value >> 32));
}

constexpr quint32 marker32 = 0xFFFFFFFFu;

} // namespace

QByteArray ZipWriter::rawDeflate(const QByteArray &contents)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    QByteArray out(int(deflateBound(&stream, uLong(contents.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(contents.constData()));
    stream.avail_in = uInt(contents.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.truncate(int(stream.total_out));
    return out;
}

quint32 ZipWriter::crc32Of(const QByteArray &contents)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(contents.constData()), uInt(contents.size())));
}

ZipWriter::Entry ZipWriter::stored(const QByteArray &name, const QByteArray &contents)
{
    Entry entry;
    entry.name = name;
    entry.data = contents;
    entry.crc = crc32Of(contents);
    entry.compressedSize = quint32(contents.size());
    entry.uncompressedSize = quint32(contents.size());
    return entry;
}

ZipWriter::Entry ZipWriter::deflated(const QByteArray &name, const QByteArray &contents)
{
    Entry entry = stored(name, contents);
    entry.method = 8;
    entry.data = rawDeflate(contents);
    entry.compressedSize = quint32(entry.data.size());
    return entry;
}

ZipWriter::Entry ZipWriter::folder(const QByteArray &name)
{
    return stored(name, {});
}

ZipWriter::Entry ZipWriter::symlink(const QByteArray &name, const QByteArray &target)
{
    Entry entry = stored(name, target);
    entry.externalAttributes = quint32(0120777) << 16;
    return entry;
}

ZipWriter &ZipWriter::add(const Entry &entry)
{
    m_entries.append(entry);
    return *this;
}

QByteArray ZipWriter::build() const
{
    QByteArray out;
    QList<quint32> offsets;
    for (const Entry &entry : m_entries) {
        offsets.append(quint32(out.size()));
        if (entry.centralOnly)
            continue;
        out.append("PK\x03\x04", 4);
        put16(out, 20);
        put16(out, entry.flags);
        put16(out, entry.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, entry.crc);
        put32(out, entry.compressedSize);
        put32(out, entry.uncompressedSize);
        put16(out, quint32(entry.name.size()));
        put16(out, 0);
        out.append(entry.name);
        out.append(entry.data);
    }
    out.append(gapBeforeDirectory);
    const quint32 directoryOffset = quint32(out.size());
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        const Entry &entry = m_entries.at(index);
        out.append("PK\x01\x02", 4);
        put16(out, 0x031E);
        put16(out, 20);
        put16(out, entry.flags);
        put16(out, entry.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, entry.crc);
        put32(out, zip64 ? marker32 : entry.compressedSize);
        put32(out, zip64 ? marker32 : entry.uncompressedSize);
        put16(out, quint32(entry.name.size()));
        put16(out, zip64 ? 28 : 0);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, entry.externalAttributes);
        const quint32 localOffset = entry.localHeaderOffset.value_or(offsets.at(index));
        put32(out, zip64 ? marker32 : localOffset);
        out.append(entry.name);
        if (zip64) {
            put16(out, 0x0001);
            put16(out, 24);
            put64(out, entry.zip64UncompressedSize.value_or(entry.uncompressedSize));
            put64(out, entry.compressedSize);
            put64(out, localOffset);
        }
    }
    const quint32 directorySize = quint32(out.size()) - directoryOffset;
    const quint16 count = entryCount.value_or(quint16(m_entries.size()));
    if (zip64) {
        const quint64 recordOffset = quint64(out.size());
        out.append("PK\x06\x06", 4);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, directorySize);
        put64(out, directoryOffset);
        out.append("PK\x06\x07", 4);
        put32(out, 0);
        put64(out, recordOffset);
        put32(out, 1);
    }
    out.append("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? 0xFFFF : count);
    put16(out, zip64 ? 0xFFFF : count);
    put32(out, zip64 ? marker32 : directorySize);
    put32(out, zip64 ? marker32 : directoryOffset);
    put16(out, quint32(comment.size()));
    out.append(comment);
    return out;
}

void ZipWriter::write(const QString &path) const
{
    QFile file(path);
    const QByteArray bytes = build();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test archive");
}
