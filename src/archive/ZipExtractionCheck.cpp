#include "archive/ZipExtractionCheck.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

constexpr char localSignature[] = "PK\x03\x04";
constexpr int maximumNameComponentBytes = 255;

struct DataRange
{
    qint64 start = 0;
    qint64 end = 0;
};

std::optional<DataRange> dataRange(int archiveFd, const ZipEntry &entry)
{
    const std::optional<qint64> dataStart = ZipExtractionCheck::dataOffset(archiveFd, entry);
    if (!dataStart)
        return std::nullopt;
    return DataRange{entry.localHeaderOffset, *dataStart + entry.compressedSize};
}

bool rangesAreDisjoint(QList<DataRange> ranges, qint64 directoryOffset)
{
    std::sort(ranges.begin(), ranges.end(), [](const DataRange &a, const DataRange &b) { return a.start < b.start; });
    qint64 previousEnd = 0;
    for (const DataRange &range : ranges) {
        if (range.start < previousEnd || range.end > directoryOffset)
            return false;
        previousEnd = range.end;
    }
    return true;
}

// A folder of one entry must not be a file of another: path -> is a folder.
bool foldersAndFilesAgree(const QList<ZipExtractionItem> &items)
{
    QHash<QByteArray, bool> kinds;
    auto claim = [&kinds](const QByteArray &path, bool isFolder) {
        const auto found = kinds.constFind(path);
        if (found == kinds.constEnd()) {
            kinds.insert(path, isFolder);
            return true;
        }
        return *found == isFolder;
    };
    for (const ZipExtractionItem &item : items) {
        for (qsizetype slash = item.relativePath.indexOf('/'); slash >= 0;
             slash = item.relativePath.indexOf('/', slash + 1)) {
            if (!claim(item.relativePath.left(slash), true))
                return false;
        }
        if (!claim(item.relativePath, item.entry.isDirectory))
            return false;
    }
    return true;
}

// Sizes an entry declares, whatever the format keeps them in.
struct DeclaredSizes
{
    quint16 method = 0;
    bool isEncrypted = false;
    bool isDirectory = false;
    quint64 compressed = 0;
    quint64 uncompressed = 0;
};

bool plausible(const DeclaredSizes &sizes)
{
    if (sizes.isDirectory)
        return true;
    // Traditional encryption puts a 12-byte header before the data.
    const quint64 header = sizes.isEncrypted ? 12 : 0;
    if (sizes.method == 0)
        return sizes.compressed == sizes.uncompressed + header;
    if (sizes.method == 8)
    {
        constexpr quint64 ratio = quint64(ZipExtractionCheck::maximumDeflateRatio);
        return sizes.compressed > std::numeric_limits<quint64>::max() / ratio || sizes.uncompressed <= ratio * sizes.compressed;
    }
    return true;
}

quint64 read64(const QByteArray &bytes, qint64 offset)
{
    return quint64(ZipDirectoryReader::read32(bytes, offset)) | quint64(ZipDirectoryReader::read32(bytes, offset + 4)) << 32;
}

constexpr quint32 marker32 = 0xFFFFFFFFu;
// A directory larger than this is not read for a size check (it would list millions of
// entries); such an archive is refused rather than let through unchecked.
constexpr quint64 maximumZip64DirectoryBytes = quint64(256) << 20;

struct DirectoryPlace
{
    quint64 offset = 0;
    quint64 size = 0;
    quint64 count = 0;
};

// Where a ZIP64 archive keeps its directory: the ZIP64 end record that the locator before the
// classic end record points at; else, for an archive whose end record holds real values and
// only its entries carry ZIP64 fields, the classic record's values. None when the records are
// missing, span disks or point outside the file.
std::optional<DirectoryPlace> zip64DirectoryPlace(int archiveFd, const ZipEndRecord &end, qint64 fileSize)
{
    constexpr qint64 locatorLength = 20;
    constexpr qint64 recordLength = 56;
    const std::optional<QByteArray> locator =
        ZipDirectoryReader::readAt(archiveFd, end.recordOffset - locatorLength, locatorLength);
    if (!locator || locator->size() != locatorLength || memcmp(locator->constData(), "PK\x06\x07", 4) != 0) {
        if (end.usesZip64Markers)
            return std::nullopt;
        return DirectoryPlace{end.directoryOffset, end.directorySize, end.entryCount};
    }
    const quint64 recordOffset = read64(*locator, 8);
    if (recordOffset > quint64(end.recordOffset - locatorLength))
        return std::nullopt;
    const std::optional<QByteArray> record = ZipDirectoryReader::readAt(archiveFd, qint64(recordOffset), recordLength);
    if (!record || record->size() != recordLength || memcmp(record->constData(), "PK\x06\x06", 4) != 0)
        return std::nullopt;
    const DirectoryPlace place{read64(*record, 48), read64(*record, 40), read64(*record, 32)};
    if (ZipDirectoryReader::read32(*record, 16) != 0 || ZipDirectoryReader::read32(*record, 20) != 0
        || read64(*record, 24) != place.count || place.offset > recordOffset
        || place.size > recordOffset - place.offset || recordOffset > quint64(fileSize))
        return std::nullopt;
    return place;
}

// The declared sizes of every entry of a ZIP64 archive, from the ZIP64 extra field where the
// central header holds the marker. None when the directory cannot be read whole.
std::optional<QList<DeclaredSizes>> zip64DeclaredSizes(int archiveFd, const ZipEndRecord &end)
{
    struct stat info;
    if (::fstat(archiveFd, &info) != 0)
        return std::nullopt;
    const std::optional<DirectoryPlace> place = zip64DirectoryPlace(archiveFd, end, qint64(info.st_size));
    if (!place || place->size > maximumZip64DirectoryBytes
        || place->count > place->size / quint64(ZipDirectoryReader::centralHeaderLength))
        return std::nullopt;
    const std::optional<QByteArray> bytes = ZipDirectoryReader::readAt(archiveFd, qint64(place->offset), qint64(place->size));
    if (!bytes || quint64(bytes->size()) != place->size)
        return std::nullopt;
    QList<DeclaredSizes> entries;
    qint64 position = 0;
    for (quint64 index = 0; index < place->count; ++index) {
        if (bytes->size() - position < ZipDirectoryReader::centralHeaderLength
            || memcmp(bytes->constData() + position, "PK\x01\x02", 4) != 0)
            return std::nullopt;
        const quint16 flags = ZipDirectoryReader::read16(*bytes, position + 8);
        const quint16 nameLength = ZipDirectoryReader::read16(*bytes, position + 28);
        const quint16 extraLength = ZipDirectoryReader::read16(*bytes, position + 30);
        const quint16 commentLength = ZipDirectoryReader::read16(*bytes, position + 32);
        const qint64 next = position + ZipDirectoryReader::centralHeaderLength + nameLength + extraLength + commentLength;
        if (next > bytes->size())
            return std::nullopt;
        DeclaredSizes sizes;
        sizes.method = ZipDirectoryReader::read16(*bytes, position + 10);
        sizes.isEncrypted = flags & 0x0001;
        const QByteArray name = bytes->mid(position + ZipDirectoryReader::centralHeaderLength, nameLength);
        sizes.isDirectory = name.endsWith('/');
        const quint32 compressed = ZipDirectoryReader::read32(*bytes, position + 20);
        const quint32 uncompressed = ZipDirectoryReader::read32(*bytes, position + 24);
        sizes.compressed = compressed;
        sizes.uncompressed = uncompressed;
        if (compressed == marker32 || uncompressed == marker32) {
            // The ZIP64 field holds, in this order, only the values whose 32-bit field is the
            // marker: uncompressed size, compressed size, (offset, disk).
            const QByteArray extra = bytes->mid(position + ZipDirectoryReader::centralHeaderLength + nameLength, extraLength);
            bool found = false;
            for (qint64 at = 0; at + 4 <= extra.size() && !found;) {
                const quint16 id = ZipDirectoryReader::read16(extra, at);
                const quint16 length = ZipDirectoryReader::read16(extra, at + 2);
                if (at + 4 + length > extra.size())
                    break;
                if (id == 0x0001) {
                    qint64 field = at + 4;
                    const qint64 fieldEnd = field + length;
                    const auto take = [&](quint64 &value) {
                        if (field + 8 > fieldEnd)
                            return false;
                        value = read64(extra, field);
                        field += 8;
                        return true;
                    };
                    found = (uncompressed != marker32 || take(sizes.uncompressed))
                         && (compressed != marker32 || take(sizes.compressed));
                    if (!found)
                        return std::nullopt;
                }
                at += 4 + length;
            }
            if (!found)
                return std::nullopt;
        }
        entries.append(sizes);
        position = next;
    }
    return entries;
}

ArchiveError checkSpace(qint64 declaredTotal, int destinationFd)
{
    if (declaredTotal == 0)
        return {};
    const std::optional<qint64> usable = ZipExtractionCheck::usableSpace(destinationFd);
    if (usable && declaredTotal > *usable)
        return ArchiveError::notEnoughSpace(declaredTotal);
    return {};
}

} // namespace

std::optional<QByteArray> ZipExtractionCheck::safeRelativePath(const QString &fileName)
{
    if (fileName.contains(QChar(0)))
        return std::nullopt;
    QByteArrayList kept;
    for (const QByteArray &component : fileName.toUtf8().split('/')) {
        if (component.isEmpty() || component == ".")
            continue;
        if (component == ".." || component.size() > maximumNameComponentBytes)
            return std::nullopt;
        kept.append(component);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join('/');
}

std::optional<qint64> ZipExtractionCheck::dataOffset(int archiveFd, const ZipEntry &entry)
{
    // The local header's own name and extra lengths place the data; the header must be there.
    const std::optional<QByteArray> header =
        ZipDirectoryReader::readAt(archiveFd, entry.localHeaderOffset, ZipDirectoryReader::localHeaderLength);
    if (!header || header->size() < ZipDirectoryReader::localHeaderLength
        || memcmp(header->constData(), localSignature, 4) != 0)
        return std::nullopt;
    return qint64(entry.localHeaderOffset) + ZipDirectoryReader::localHeaderLength
           + ZipDirectoryReader::read16(*header, 26) + ZipDirectoryReader::read16(*header, 28);
}

bool ZipExtractionCheck::hasPlausibleSizes(const ZipEntry &entry)
{
    return plausible({entry.compressionMethod, entry.isEncrypted, entry.isDirectory, entry.compressedSize,
                      entry.uncompressedSize});
}

std::optional<qint64> ZipExtractionCheck::usableSpace(int destinationFd)
{
    struct statvfs info;
    if (::fstatvfs(destinationFd, &info) != 0)
        return std::nullopt;
    const qint64 available = qint64(info.f_bavail) * qint64(info.f_frsize);
    const qint64 capacity = qint64(info.f_blocks) * qint64(info.f_frsize);
    const qint64 reserve = std::min(capacity / 10, maximumReserve);
    return std::max<qint64>(0, available - reserve);
}

std::optional<ZipExtractionPlan> ZipExtractionCheck::plan(int archiveFd, const ZipDirectory &directory,
                                                          int destinationFd, ArchiveError &error)
{
    const ZipEndRecord &end = directory.end;
    // ZIP64 is a format of its own that this reader does not take: say so, not "damaged".
    if (end.usesZip64Markers || directory.entriesBeyondClassicFormat) {
        error = ArchiveError::zip64Unsupported();
        return std::nullopt;
    }
    if (!directory.complete || end.beyondClassicFormat
        || qint64(end.directoryOffset) + end.directorySize > end.recordOffset) {
        error = ArchiveError::invalidZipFile();
        return std::nullopt;
    }
    QList<DataRange> ranges;
    for (const ZipEntry &entry : directory.entries) {
        const std::optional<DataRange> range = dataRange(archiveFd, entry);
        if (!range || !hasPlausibleSizes(entry)) {
            error = ArchiveError::invalidZipFile();
            return std::nullopt;
        }
        ranges.append(*range);
    }
    if (!rangesAreDisjoint(ranges, end.directoryOffset)) {
        error = ArchiveError::invalidZipFile();
        return std::nullopt;
    }

    ZipExtractionPlan plan;
    for (qsizetype index = 0; index < directory.entries.size(); ++index) {
        const ZipEntry &entry = directory.entries.at(index);
        if (ZipDirectoryReader::isMacJunkPath(entry.fileName))
            continue;
        const std::optional<QByteArray> path = safeRelativePath(entry.fileName);
        if (!path) {
            plan.rejectedNames.append(entry.fileName);
            continue;
        }
        const qint64 dataOffset = ranges.at(index).end - entry.compressedSize;
        plan.items.append(ZipExtractionItem{entry, *path, dataOffset});
    }
    for (const ZipExtractionItem &item : std::as_const(plan.items)) {
        if (item.entry.isEncrypted) {
            error = ArchiveError::encryptedEntries();
            return std::nullopt;
        }
    }
    // A link would be written as a file holding its target's path: not what the archive holds.
    for (const ZipExtractionItem &item : std::as_const(plan.items)) {
        if (item.entry.isSymbolicLink) {
            error = ArchiveError::symbolicLinkEntries();
            return std::nullopt;
        }
    }
    for (const ZipExtractionItem &item : std::as_const(plan.items)) {
        if (!item.entry.isDirectory && item.entry.compressionMethod != 0 && item.entry.compressionMethod != 8) {
            error = ArchiveError::unsupportedCompressionMethod(item.entry.compressionMethod);
            return std::nullopt;
        }
        if (!item.entry.isDirectory)
            plan.declaredTotal += item.entry.uncompressedSize;
    }
    if (!foldersAndFilesAgree(plan.items)) {
        error = ArchiveError::invalidZipFile();
        return std::nullopt;
    }
    error = checkSpace(plan.declaredTotal, destinationFd);
    if (error)
        return std::nullopt;
    return plan;
}

ArchiveError ZipExtractionCheck::checkSizeLimits(int archiveFd, int destinationFd)
{
    ArchiveError readError;
    const std::optional<ZipDirectory> directory = ZipDirectoryReader::readCentralDirectory(archiveFd, readError);
    if (!directory)
        return {};
    if (directory->end.usesZip64Markers || directory->entriesBeyondClassicFormat) {
        // The sizes of a ZIP64 archive are in its ZIP64 records: read for this check alone, so
        // that such an archive is bounded like any other. One whose records cannot be read is
        // damaged, and refused before the tool writes anything.
        const std::optional<QList<DeclaredSizes>> entries = zip64DeclaredSizes(archiveFd, directory->end);
        if (!entries)
            return ArchiveError::invalidZipFile();
        qint64 declaredTotal = 0;
        for (const DeclaredSizes &entry : *entries) {
            if (!plausible(entry))
                return ArchiveError::invalidZipFile();
            if (entry.isDirectory)
                continue;
            if (entry.uncompressed > quint64(std::numeric_limits<qint64>::max() - declaredTotal))
                return ArchiveError::notEnoughSpace(std::numeric_limits<qint64>::max());
            declaredTotal += qint64(entry.uncompressed);
        }
        return checkSpace(declaredTotal, destinationFd);
    }
    if (directory->end.beyondClassicFormat)
        return {}; // spans disks: the tool refuses it
    qint64 declaredTotal = 0;
    for (const ZipEntry &entry : directory->entries) {
        if (!hasPlausibleSizes(entry))
            return ArchiveError::invalidZipFile();
        if (!entry.isDirectory)
            declaredTotal += entry.uncompressedSize;
    }
    return checkSpace(declaredTotal, destinationFd);
}
