#pragma once

#include <QString>
#include <QtGlobal>

// One central directory file header of a zip archive, as the directory stores it (never the
// local header's copies of sizes, so entries written with a data descriptor read correctly).
struct ZipEntry
{
    // Decoded name; "/" separates components.
    QString fileName;
    bool usesUTF8Filename = false; // general purpose flag bit 11
    bool isEncrypted = false;      // general purpose flag bit 0
    quint32 crc32 = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
    quint16 compressionMethod = 0; // 0 stored, 8 deflated
    quint32 localHeaderOffset = 0;
    bool isDirectory = false;      // fileName ends with "/"
    // Made on Unix with a link's mode in the upper half of the external attributes.
    bool isSymbolicLink = false;
};
