#include "fileops/WorkingItemRecord.h"

#include "platform/TemporaryName.h"

#include <QList>
#include <algorithm>
#include <climits>
#include <limits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr char recordHeader[] = "Vellumarch working item 1";
// Ends the scratch line of a run that names the zip tool's scratch file from its first member's start
// while the file is not named yet.
constexpr char scratchFileExpectedMark[] = "expected";
// Ends the copy line of a move's copy.
constexpr char movedCopyMark[] = "move";

bool isLowerHex(const QByteArray &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Hexadecimal text of some bytes, as written by encode(); none for anything else.
std::optional<QByteArray> bytesFromHex(const QByteArray &text)
{
    if (text.size() % 2 != 0 || !isLowerHex(text))
        return std::nullopt;
    return QByteArray::fromHex(text);
}

// A decimal number as written by encode(): digits only, no sign, no leading zero, in range.
std::optional<quint64> numberFrom(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// An inode's generation as the last field of a line: written only where it is known.
QByteArray generationField(const std::optional<quint32> &generation)
{
    return generation ? ' ' + QByteArray::number(*generation) : QByteArray();
}

// The generation field as generationField() writes it; false for anything else.
bool readGeneration(const QByteArray &field, std::optional<quint32> &generation)
{
    const auto number = numberFrom(field);
    if (!number || *number > std::numeric_limits<quint32>::max())
        return false;
    generation = quint32(*number);
    return true;
}

// The fields of line after its keyword, when the line starts with keyword and has count fields.
std::optional<QList<QByteArray>> fieldsOf(const QByteArray &line, const char *keyword, qsizetype count)
{
    QList<QByteArray> fields = line.split(' ');
    if (fields.size() != count + 1 || fields.first() != keyword)
        return std::nullopt;
    fields.removeFirst();
    return fields;
}

} // namespace

QByteArray WorkingItemRecord::encode() const
{
    QByteArray text = QByteArray(recordHeader) + '\n';
    text += "host " + writer.host.toHex() + '\n';
    text += "boot " + writer.boot.toHex() + '\n';
    text += "writer " + QByteArray::number(writer.pid) + ' ' + QByteArray::number(writer.startTime) + '\n';
    if (isItem())
        text += "item " + QByteArray::number(quint64(device)) + ' ' + QByteArray::number(quint64(inode)) + ' '
                + QByteArray::number(bornSeconds) + ' ' + QByteArray::number(bornNanoseconds) + ' ' + path.toHex()
                + generationField(generation) + '\n';
    else
        text += "temporaries " + temporariesToken + '\n';
    if (isItem() && !copiedFrom.isEmpty()) {
        text += "copied " + copiedFrom.toHex() + (copyIsMove ? QByteArray(" ") + movedCopyMark : QByteArray()) + '\n';
    } else if (isItem() && sourceArchive) {
        text += "extracted " + QByteArray::number(quint64(sourceArchive->device)) + ' '
                + QByteArray::number(quint64(sourceArchive->inode)) + ' ' + QByteArray::number(sourceArchive->size) + ' '
                + QByteArray::number(sourceArchive->modifiedSeconds) + ' '
                + QByteArray::number(sourceArchive->modifiedNanoseconds) + ' ' + sourceArchive->path.toHex() + '\n';
    } else if (isItem() && !scratchArchiveName.isEmpty()) {
        text += "scratch " + scratchArchiveName.toHex();
        if (!scratchFirstMember.isEmpty())
            text += ' ' + scratchFirstMember.toHex();
        if (!scratchFirstMember.isEmpty() && scratchFile)
            text += ' ' + QByteArray::number(quint64(scratchFile->device)) + ' '
                    + QByteArray::number(quint64(scratchFile->inode)) + ' ' + QByteArray::number(scratchFile->bornSeconds)
                    + ' ' + QByteArray::number(scratchFile->bornNanoseconds) + generationField(scratchFile->generation);
        else if (!scratchFirstMember.isEmpty() && scratchFileExpected)
            text += ' ' + QByteArray(scratchFileExpectedMark);
        text += '\n';
    }
    return text;
}

namespace {

bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name.size() <= 255 && name != "." && name != ".." && !name.contains('/')
           && !name.contains('\0');
}

// A member path as a compression hands it to the zip tool: one line of its list, relative.
bool isMemberPath(const QByteArray &path)
{
    return !path.isEmpty() && path.size() <= PATH_MAX && !path.startsWith('/') && !path.contains('\0')
           && !path.contains('\n') && !path.contains('\r');
}

// A file's identity as encode() writes it: device, inode, birth seconds and nanoseconds, and the
// generation where it was known.
std::optional<WorkingItemRecord::FileIdentity> fileIdentityFrom(const QList<QByteArray> &fields)
{
    const auto device = numberFrom(fields.at(0));
    const auto inode = numberFrom(fields.at(1));
    const auto bornSeconds = numberFrom(fields.at(2));
    const auto bornNanoseconds = numberFrom(fields.at(3));
    if (!device || !inode || !bornSeconds || !bornNanoseconds || *bornNanoseconds >= 1000000000)
        return std::nullopt;
    WorkingItemRecord::FileIdentity identity{dev_t(*device), ino_t(*inode), *bornSeconds, quint32(*bornNanoseconds), std::nullopt};
    if (fields.size() == 5 && !readGeneration(fields.at(4), identity.generation))
        return std::nullopt;
    return identity;
}

// The line that tells what of a working folder is ours, into record; false when it is not
// exactly such a line.
bool decodeContents(const QByteArray &line, WorkingItemRecord &record)
{
    // The mark of a move's copy was added later: records without it are still read.
    std::optional<QList<QByteArray>> copied = fieldsOf(line, "copied", 2);
    if (!copied)
        copied = fieldsOf(line, "copied", 1);
    if (copied) {
        const auto path = bytesFromHex(copied->at(0));
        if (!path || !path->startsWith('/') || path->contains('\0') || path->size() > PATH_MAX
            || (copied->size() == 2 && copied->at(1) != movedCopyMark))
            return false;
        record.copiedFrom = *path;
        record.copyIsMove = copied->size() == 2;
        return true;
    }
    if (const auto archive = fieldsOf(line, "extracted", 6)) {
        const auto device = numberFrom(archive->at(0));
        const auto inode = numberFrom(archive->at(1));
        const auto size = numberFrom(archive->at(2));
        const auto seconds = numberFrom(archive->at(3));
        const auto nanoseconds = numberFrom(archive->at(4));
        const auto path = bytesFromHex(archive->at(5));
        if (!device || !inode || !size || !seconds || !nanoseconds || *nanoseconds >= 1000000000
            || *size > quint64(std::numeric_limits<qint64>::max()) || *seconds > quint64(std::numeric_limits<qint64>::max())
            || !path || !path->startsWith('/') || path->contains('\0') || path->size() > PATH_MAX)
            return false;
        record.sourceArchive = WorkingItemRecord::SourceArchive{dev_t(*device), ino_t(*inode), qint64(*size),
                                                                qint64(*seconds), qint64(*nanoseconds), *path};
        return true;
    }
    // The first member, then the tool's scratch file and then the mark of a run that names it
    // from its first member's start were added later: records without them are still read.
    std::optional<QList<QByteArray>> scratch;
    for (const qsizetype count : {7, 6, 3, 2, 1})
        if (!scratch)
            scratch = fieldsOf(line, "scratch", count);
    if (!scratch)
        return false;
    const auto name = bytesFromHex(scratch->at(0));
    if (!name || !isPlainName(*name))
        return false;
    if (scratch->size() >= 2) {
        const auto member = bytesFromHex(scratch->at(1));
        if (!member || !isMemberPath(*member))
            return false;
        record.scratchFirstMember = *member;
    }
    if (scratch->size() == 3) {
        if (scratch->at(2) != scratchFileExpectedMark)
            return false;
        record.scratchFileExpected = true;
    }
    if (scratch->size() >= 6) {
        const auto file = fileIdentityFrom(scratch->mid(2));
        if (!file)
            return false;
        record.scratchFile = *file;
    }
    record.scratchArchiveName = *name;
    return true;
}

} // namespace

std::optional<WorkingItemRecord> WorkingItemRecord::decode(const QByteArray &text)
{
    if (text.size() > maximumSize || !text.endsWith('\n') || text.contains('\0'))
        return std::nullopt;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if ((lines.size() != 5 && lines.size() != 6) || lines[0] != recordHeader)
        return std::nullopt;
    const auto host = fieldsOf(lines[1], "host", 1);
    const auto boot = fieldsOf(lines[2], "boot", 1);
    const auto writer = fieldsOf(lines[3], "writer", 2);
    if (!host || !boot || !writer)
        return std::nullopt;
    WorkingItemRecord record;
    const auto hostBytes = bytesFromHex(host->at(0));
    const auto bootBytes = bytesFromHex(boot->at(0));
    const auto pid = numberFrom(writer->at(0));
    const auto startTime = numberFrom(writer->at(1));
    if (!hostBytes || !bootBytes || !pid || !startTime || *pid == 0 || *pid > quint64(INT_MAX))
        return std::nullopt;
    record.writer.host = *hostBytes;
    record.writer.boot = *bootBytes;
    record.writer.pid = qint64(*pid);
    record.writer.startTime = *startTime;

    // The generation was added later: records without it are still read.
    std::optional<QList<QByteArray>> item = fieldsOf(lines[4], "item", 6);
    if (!item)
        item = fieldsOf(lines[4], "item", 5);
    if (item) {
        const auto device = numberFrom(item->at(0));
        const auto inode = numberFrom(item->at(1));
        const auto bornSeconds = numberFrom(item->at(2));
        const auto bornNanoseconds = numberFrom(item->at(3));
        const auto path = bytesFromHex(item->at(4));
        if (!device || !inode || !bornSeconds || !bornNanoseconds || *bornNanoseconds >= 1000000000 || !path
            || !path->startsWith('/') || path->contains('\0') || path->size() > PATH_MAX)
            return std::nullopt;
        record.device = dev_t(*device);
        record.inode = ino_t(*inode);
        record.bornSeconds = *bornSeconds;
        record.bornNanoseconds = quint32(*bornNanoseconds);
        record.path = *path;
        if (item->size() == 6 && !readGeneration(item->at(5), record.generation))
            return std::nullopt;
        if (lines.size() == 6 && !decodeContents(lines[5], record))
            return std::nullopt;
        return record;
    }
    const auto temporaries = fieldsOf(lines[4], "temporaries", 1);
    if (!temporaries || lines.size() != 5 || temporaries->at(0).size() != TemporaryName::tokenLength || !isLowerHex(temporaries->at(0)))
        return std::nullopt;
    record.temporariesToken = temporaries->at(0);
    return record;
}

namespace {

// FS_IOC_GETVERSION, spelled out: <linux/fs.h> clashes with <sys/mount.h>. The file systems
// answer an int, whatever the request's size says.
constexpr unsigned long inodeGenerationRequest = _IOR('v', 1, long);

// The file systems whose every inode keeps a generation that changes as the inode is used again.
// Any other answer (a user-space file system's, which may answer anything) proves nothing.
bool keepsInodeGenerations(int fd)
{
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

std::optional<quint32> askInodeGeneration(int fd)
{
    unsigned char answer[sizeof(long)] = {};
    if (::ioctl(fd, inodeGenerationRequest, answer) != 0)
        return std::nullopt;
    quint32 generation = 0;
    std::memcpy(&generation, answer, sizeof generation);
    return generation;
}

// The generation of the inode open as fd, where its file system keeps one. A handle that only
// names the item (O_PATH) cannot be asked: the item is opened through it for reading, never
// waiting (a FIFO) and never a link's target.
std::optional<quint32> inodeGenerationOf(int fd)
{
    if (!keepsInodeGenerations(fd))
        return std::nullopt;
    if (const std::optional<quint32> generation = askInodeGeneration(fd))
        return generation;
    if (errno != EBADF)
        return std::nullopt;
    char viaHandle[64];
    std::snprintf(viaHandle, sizeof viaHandle, "/proc/self/fd/%d", fd);
    const int opened = ::open(viaHandle, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return std::nullopt;
    struct stat named, reopened;
    const bool same = ::fstat(fd, &named) == 0 && ::fstat(opened, &reopened) == 0 && named.st_dev == reopened.st_dev
                      && named.st_ino == reopened.st_ino;
    const std::optional<quint32> generation = same ? askInodeGeneration(opened) : std::nullopt;
    ::close(opened);
    return generation;
}

} // namespace

std::optional<WorkingItemRecord::FileIdentity> WorkingItemRecord::FileIdentity::of(int fd)
{
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    const bool born = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec > 0;
    return FileIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), ino_t(info.stx_ino),
                        born ? quint64(info.stx_btime.tv_sec) : 0, born ? info.stx_btime.tv_nsec : 0,
                        born ? std::nullopt : inodeGenerationOf(fd)};
}

bool WorkingItemRecord::describeItem(int fd)
{
    const std::optional<FileIdentity> identity = FileIdentity::of(fd);
    if (!identity)
        return false;
    device = identity->device;
    inode = identity->inode;
    bornSeconds = identity->bornSeconds;
    bornNanoseconds = identity->bornNanoseconds;
    generation = identity->generation;
    return true;
}

std::optional<WorkingItemRecord::SourceArchive> WorkingItemRecord::describeArchive(int fd, const QByteArray &path)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtim.tv_sec < 0)
        return std::nullopt;
    return SourceArchive{info.st_dev, info.st_ino, qint64(info.st_size), qint64(info.st_mtim.tv_sec),
                         qint64(info.st_mtim.tv_nsec), path};
}

bool WorkingItemRecord::matchesItem(int fd) const
{
    if (!isItem() || !itemIdentity().tellsReuseApart())
        return false;
    return FileIdentity::of(fd) == itemIdentity();
}
