#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Builds zip archives byte by byte, for tests of readers: every field can be set to what a
// hostile archive would hold (sizes, CRC, offsets, counts, flags, methods), so each check of the
// reader can be shown to matter. Well-formed by default.
class ZipWriter
{
public:
    struct Entry
    {
        QByteArray name;
        quint16 flags = 0;
        quint16 method = 0;
        // The bytes as they lie in the archive (compressed data for method 8).
        QByteArray data;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 uncompressedSize = 0;
        // Where the central header says the local header is; none: where it was written.
        std::optional<quint32> localHeaderOffset;
        // Leave the entry's local header and data out of the file (only the central header).
        bool centralOnly = false;
        // The central header's external attributes: a Unix mode in the upper 16 bits.
        quint32 externalAttributes = 0;
        // In a ZIP64 archive: the uncompressed size its ZIP64 field declares; none: the real one.
        std::optional<quint64> zip64UncompressedSize;
    };

    static Entry stored(const QByteArray &name, const QByteArray &contents);
    static Entry deflated(const QByteArray &name, const QByteArray &contents);
    static Entry folder(const QByteArray &name);
    // A symbolic link as the zip tool stores one: its target as stored data, a link's mode.
    static Entry symlink(const QByteArray &name, const QByteArray &target);

    static QByteArray rawDeflate(const QByteArray &contents);
    static quint32 crc32Of(const QByteArray &contents);

    ZipWriter &add(const Entry &entry);

    // The end record's entry count; none: the number of entries.
    std::optional<quint16> entryCount;
    QByteArray comment;
    // Bytes written between the last entry's data and the directory.
    QByteArray gapBeforeDirectory;
    // Writes a ZIP64 archive: every central header's sizes and offset in its ZIP64 extra field
    // (the 32-bit fields hold the marker), and the ZIP64 end record and locator before an end
    // record of markers.
    bool zip64 = false;

    QByteArray build() const;
    // Writes build() to path; throws when it cannot.
    void write(const QString &path) const;

private:
    QList<Entry> m_entries;
};
