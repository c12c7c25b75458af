#pragma once

#include "archive/ArchiveError.h"
#include "archive/ZipDirectoryReader.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

// One entry the own reader will write: where, and where its data lies in the archive.
struct ZipExtractionItem
{
    ZipEntry entry;
    // Below the extraction folder, components joined by "/", never empty, "..", or with NUL.
    QByteArray relativePath;
    qint64 dataOffset = 0;
};

// What a whole-directory check decided before anything is written.
struct ZipExtractionPlan
{
    QList<ZipExtractionItem> items;
    // Entries not written because their names cannot stay inside the extraction folder; each
    // becomes a failure row, so such a run is never a plain success.
    QStringList rejectedNames;
    qint64 declaredTotal = 0;
};

// The checks an archive passes before any of it is written, so a hostile archive fails before
// it costs disk space or lands a file outside the extraction folder:
// - the directory is complete, classic (ZIP64 is refused as a format of its own, so is a second
//   disk), and lies before its end record;
// - every local header is there, and the entries' data ranges lie before the directory
//   without overlapping one another;
// - deflated entries declare at most 1032 times their compressed size (deflate cannot do
//   better), stored ones exactly their stored size;
// - the declared total fits the destination volume's free space, less a reserve of 10 % of
//   the volume (at most 1 GiB);
// - no entry to write is encrypted, a symbolic link, uses a method other than stored or
//   deflated, or puts a folder where another entry puts a file.
// macOS metadata entries are left out silently.
class ZipExtractionCheck
{
public:
    static constexpr qint64 maximumDeflateRatio = 1032;
    static constexpr qint64 maximumReserve = qint64(1) << 30;

    // The own reader's full check. destinationFd: the extraction folder (its volume's space).
    static std::optional<ZipExtractionPlan> plan(int archiveFd, const ZipDirectory &directory, int destinationFd,
                                                 ArchiveError &error);

    // The size limits alone, for an archive the unzip tool extracts (it refuses unsafe names
    // and overlapping data itself). A ZIP64 archive's sizes are read from its ZIP64 records
    // (for this check only), and one whose records cannot be read is refused as damaged. An
    // archive without a directory, or one spanning disks, passes, and the tool decides.
    static ArchiveError checkSizeLimits(int archiveFd, int destinationFd);

    // The entry's name as a path below the extraction folder: leading, repeated and trailing
    // "/" and "." components dropped; none for "..", NUL, a component over 255 bytes, or
    // nothing left.
    static std::optional<QByteArray> safeRelativePath(const QString &fileName);

    // Where the entry's data starts, after its local header; none when that header is missing.
    static std::optional<qint64> dataOffset(int archiveFd, const ZipEntry &entry);
    // Whether the declared sizes are possible for the method.
    static bool hasPlausibleSizes(const ZipEntry &entry);
    // Free bytes the destination may use, after the reserve; none when unknown.
    static std::optional<qint64> usableSpace(int destinationFd);
};
