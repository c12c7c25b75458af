#include "archive/ZipExtractionCheck.h"

#include <QHash>
#include <algorithm>
#include <sys/statvfs.h>

namespace {

constexpr char localSignature[] = "PK\x03\x04";
constexpr int maximumNameComponentBytes = 255;

struct DataRange
{
    qint64 start = 0;
    qint64 end = 0;
};

// The local header's own name and extra lengths place the data; the header must be there.
std::optional<DataRange> dataRange(int archiveFd, const ZipEntry &entry)
{
    const std::optional<QByteArray> header =
        ZipDirectoryReader::readAt(archiveFd, entry.localHeaderOffset, ZipDirectoryReader::localHeaderLength);
    if (!header || header->size() < ZipDirectoryReader::localHeaderLength
        || memcmp(header->constData(), localSignature, 4) != 0)
        return std::nullopt;
    const qint64 dataStart = qint64(entry.localHeaderOffset) + ZipDirectoryReader::localHeaderLength
        + ZipDirectoryReader::read16(*header, 26) + ZipDirectoryReader::read16(*header, 28);
    return DataRange{entry.localHeaderOffset, dataStart + entry.compressedSize};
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

bool ZipExtractionCheck::hasPlausibleSizes(const ZipEntry &entry)
{
    if (entry.isDirectory)
        return true;
    // Traditional encryption puts a 12-byte header before the data.
    const qint64 header = entry.isEncrypted ? 12 : 0;
    if (entry.compressionMethod == 0)
        return qint64(entry.compressedSize) == qint64(entry.uncompressedSize) + header;
    if (entry.compressionMethod == 8)
        return qint64(entry.uncompressedSize) <= maximumDeflateRatio * qint64(entry.compressedSize);
    return true;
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
    if (!directory.complete || end.beyondClassicFormat || directory.entriesBeyondClassicFormat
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
    if (!directory || directory->end.beyondClassicFormat || directory->entriesBeyondClassicFormat)
        return {};
    qint64 declaredTotal = 0;
    for (const ZipEntry &entry : directory->entries) {
        if (!hasPlausibleSizes(entry))
            return ArchiveError::invalidZipFile();
        if (!entry.isDirectory)
            declaredTotal += entry.uncompressedSize;
    }
    return checkSpace(declaredTotal, destinationFd);
}
