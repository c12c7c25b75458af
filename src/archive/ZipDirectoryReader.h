#pragma once

#include "archive/ArchiveError.h"
#include "archive/ZipEntry.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// The end of central directory record of a zip archive.
struct ZipEndRecord
{
    qint64 recordOffset = 0;      // where the record itself starts in the file
    quint32 directoryOffset = 0;
    quint32 directorySize = 0;
    quint16 entryCount = 0;
    // ZIP64 values (0xFFFF, 0xFFFFFFFF) or a second disk: what a 32-bit single-disk reader
    // cannot take at face value.
    bool beyondClassicFormat = false;
    // The ZIP64 values alone: the real count, size and offset are in the ZIP64 end record.
    bool usesZip64Markers = false;
};

// The central directory as read: the entries in directory order, and whether the walk read all
// of them (a directory cut short, or a damaged record, ends the walk early without an error).
struct ZipDirectory
{
    ZipEndRecord end;
    QList<ZipEntry> entries;
    bool complete = false;
    // Some entry carries ZIP64 markers in its sizes or offset.
    bool entriesBeyondClassicFormat = false;
};

// Reads a zip archive's directory: the end of central directory record, then the central
// directory file headers, with each name decoded (ZipNameDecoder). Single-disk archives without
// ZIP64 records; comments, extra fields and times are not read, of the attributes only whether
// an entry is a symbolic link. (ZipExtractionCheck reads the ZIP64 records for sizes alone.)
//
// Works on an open descriptor with positioned reads, so calls never share a file offset and are
// safe on any thread. Blocks on the disk: workers only.
class ZipDirectoryReader
{
public:
    // The end record lies in the last 22 + 65535 bytes (the longest comment).
    static constexpr qint64 maximumTailLength = 65557;
    static constexpr qint64 endRecordLength = 22;
    static constexpr qint64 centralHeaderLength = 46;
    static constexpr qint64 localHeaderLength = 30;

    // centralDirectoryNotFound when no record lies in the tail.
    static std::optional<ZipEndRecord> findEndOfCentralDirectory(int fd, ArchiveError &error);
    static std::optional<ZipDirectory> readCentralDirectory(int fd, ArchiveError &error);

    // macOS metadata: a component ".DS_Store", "._*", "__MACOSX" or a volume bookkeeping folder.
    static bool isMacJunkPath(const QString &path);

    // The first non-empty component of every entry that is not junk, in directory order with
    // duplicates; none when the archive cannot be opened or its directory read.
    static std::optional<QStringList> topLevelEntryNames(const QByteArray &archivePath);
    // Whether an entry that is neither flagged UTF-8 nor encrypted has a non-ASCII name, so the
    // unzip tool would write it in bytes that are not its text; false when unreadable.
    static bool hasNonUTF8EntryNames(const QByteArray &archivePath);

    // Little-endian fields; 0 when the field does not lie wholly inside the bytes.
    static quint16 read16(const QByteArray &bytes, qint64 offset);
    static quint32 read32(const QByteArray &bytes, qint64 offset);
    // A positioned read of up to length bytes (fewer at the end of the file); none on an error.
    static std::optional<QByteArray> readAt(int fd, qint64 offset, qint64 length);
};
