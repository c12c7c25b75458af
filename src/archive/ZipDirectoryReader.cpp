#include "archive/ZipDirectoryReader.h"

#include <algorithm>

#include "archive/ZipNameDecoder.h"
#include "fileops/UniqueFd.h"
#include "platform/RegularFile.h"

#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char endSignature[] = "PK\x05\x06";
constexpr char centralSignature[] = "PK\x01\x02";
constexpr quint32 zip64Marker32 = 0xFFFFFFFFu;
constexpr quint16 zip64Marker16 = 0xFFFFu;

bool hasSignature(const QByteArray &bytes, qint64 offset, const char *signature)
{
    return offset >= 0 && offset + 4 <= bytes.size() && memcmp(bytes.constData() + offset, signature, 4) == 0;
}

UniqueFd openArchive(const QByteArray &path)
{
    return UniqueFd(RegularFile::openForReading(path)); // never a pipe: reading it could wait forever
}

} // namespace

quint16 ZipDirectoryReader::read16(const QByteArray &bytes, qint64 offset)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint16(p[0] | (p[1] << 8));
}

quint32 ZipDirectoryReader::read32(const QByteArray &bytes, qint64 offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

std::optional<QByteArray> ZipDirectoryReader::readAt(int fd, qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0)
        return std::nullopt;
    // A stated size is the archive's word, not a fact (a ZIP64 archive states 0xFFFFFFFF in
    // its end record): never ask for more than the file holds past the offset.
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    length = std::clamp<qint64>(qint64(status.st_size) - offset, 0, length);
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < length) {
        const ssize_t n = ::pread(fd, bytes.data() + filled, size_t(length - filled), off_t(offset + filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<ZipEndRecord> ZipDirectoryReader::findEndOfCentralDirectory(int fd, ArchiveError &error)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = ArchiveError::centralDirectoryNotFound();
        return std::nullopt;
    }
    const qint64 tailLength = std::min<qint64>(st.st_size, maximumTailLength);
    const qint64 tailStart = st.st_size - tailLength;
    const std::optional<QByteArray> tail = readAt(fd, tailStart, tailLength);
    if (!tail || tail->size() < endRecordLength) {
        error = ArchiveError::centralDirectoryNotFound();
        return std::nullopt;
    }
    // The last signature that leaves room for the fixed record wins; the comment length is not
    // compared with what follows.
    for (qint64 position = tail->size() - endRecordLength; position >= 0; --position) {
        if (!hasSignature(*tail, position, endSignature))
            continue;
        ZipEndRecord record;
        record.recordOffset = tailStart + position;
        record.entryCount = read16(*tail, position + 10);
        record.directorySize = read32(*tail, position + 12);
        record.directoryOffset = read32(*tail, position + 16);
        const quint16 diskNumber = read16(*tail, position + 4);
        const quint16 directoryDisk = read16(*tail, position + 6);
        const quint16 entriesOnDisk = read16(*tail, position + 8);
        record.usesZip64Markers = record.entryCount == zip64Marker16 || record.directorySize == zip64Marker32
            || record.directoryOffset == zip64Marker32;
        record.beyondClassicFormat = record.usesZip64Markers || diskNumber != 0 || directoryDisk != 0
            || entriesOnDisk != record.entryCount;
        return record;
    }
    error = ArchiveError::centralDirectoryNotFound();
    return std::nullopt;
}

std::optional<ZipDirectory> ZipDirectoryReader::readCentralDirectory(int fd, ArchiveError &error)
{
    const std::optional<ZipEndRecord> end = findEndOfCentralDirectory(fd, error);
    if (!end)
        return std::nullopt;
    ZipDirectory directory;
    directory.end = *end;
    // One read of the stated size; an offset beyond the end of the file gives no bytes.
    const QByteArray bytes = readAt(fd, end->directoryOffset, end->directorySize).value_or(QByteArray());
    qint64 position = 0;
    for (int index = 0; index < end->entryCount; ++index) {
        if (bytes.size() - position < centralHeaderLength || !hasSignature(bytes, position, centralSignature))
            break;
        const quint16 flags = read16(bytes, position + 8);
        const quint16 nameLength = read16(bytes, position + 28);
        const quint16 extraLength = read16(bytes, position + 30);
        const quint16 commentLength = read16(bytes, position + 32);
        // A name that runs past the bytes read ends the walk, as a cut fixed part does.
        if (position + centralHeaderLength + nameLength > bytes.size())
            break;
        ZipEntry entry;
        entry.fileName = ZipNameDecoder::decode(bytes.mid(position + centralHeaderLength, nameLength), flags);
        entry.usesUTF8Filename = flags & ZipNameDecoder::utf8Flag;
        entry.isEncrypted = flags & 0x0001;
        entry.compressionMethod = read16(bytes, position + 10);
        entry.crc32 = read32(bytes, position + 16);
        entry.compressedSize = read32(bytes, position + 20);
        entry.uncompressedSize = read32(bytes, position + 24);
        entry.localHeaderOffset = read32(bytes, position + 42);
        entry.isDirectory = entry.fileName.endsWith(QLatin1Char('/'));
        constexpr quint8 madeOnUnix = 3;
        entry.isSymbolicLink = read16(bytes, position + 4) >> 8 == madeOnUnix
                            && S_ISLNK(mode_t(read32(bytes, position + 38) >> 16));
        if (entry.compressedSize == zip64Marker32 || entry.uncompressedSize == zip64Marker32
            || entry.localHeaderOffset == zip64Marker32 || read16(bytes, position + 34) != 0)
            directory.entriesBeyondClassicFormat = true;
        directory.entries.append(entry);
        position += centralHeaderLength + nameLength + extraLength + commentLength;
    }
    directory.complete = directory.entries.size() == end->entryCount;
    return directory;
}

bool ZipDirectoryReader::isMacJunkPath(const QString &path)
{
    static const QSet<QString> junkFolders = {QStringLiteral("__MACOSX"), QStringLiteral(".Spotlight-V100"),
                                              QStringLiteral(".Trashes"), QStringLiteral(".fseventsd"),
                                              QStringLiteral(".TemporaryItems")};
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : components) {
        if (component == QLatin1String(".DS_Store") || component.startsWith(QLatin1String("._"))
            || junkFolders.contains(component))
            return true;
    }
    return false;
}

std::optional<QStringList> ZipDirectoryReader::topLevelEntryNames(const QByteArray &archivePath)
{
    const UniqueFd fd = openArchive(archivePath);
    if (!fd.isValid())
        return std::nullopt;
    ArchiveError error;
    const std::optional<ZipDirectory> directory = readCentralDirectory(fd.get(), error);
    if (!directory)
        return std::nullopt;
    QStringList names;
    for (const ZipEntry &entry : directory->entries) {
        if (isMacJunkPath(entry.fileName))
            continue;
        const QStringList components = entry.fileName.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!components.isEmpty())
            names.append(components.first());
    }
    return names;
}

bool ZipDirectoryReader::hasNonUTF8EntryNames(const QByteArray &archivePath)
{
    const UniqueFd fd = openArchive(archivePath);
    if (!fd.isValid())
        return false;
    ArchiveError error;
    const std::optional<ZipDirectory> directory = readCentralDirectory(fd.get(), error);
    if (!directory)
        return false;
    for (const ZipEntry &entry : directory->entries) {
        if (entry.usesUTF8Filename || entry.isEncrypted)
            continue;
        for (const QChar c : entry.fileName) {
            if (c.unicode() > 0x7F)
                return true;
        }
    }
    return false;
}
