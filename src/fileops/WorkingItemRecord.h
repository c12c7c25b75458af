#pragma once

#include "platform/ProcessIdentity.h"

#include <QByteArray>
#include <optional>
#include <sys/types.h>

// What proves an item beside the user's files to be ours: written by the process that made the
// item (or, for copies, the process whose temporary names carry a token) and kept in the
// program's data folder for as long as the item is in use. One record names its writer and
// either one item (device, inode and path) or the token of that writer's copy temporaries.
// The text form is read back as outside input: bounded in size and parsed strictly, anything
// unexpected makes the whole record unreadable.
class WorkingItemRecord
{
public:
    // Room for two paths of PATH_MAX bytes in hexadecimal (the item's and a member's or a source's).
    static constexpr qsizetype maximumSize = 32 * 1024;

    // Which file an item is: a file system that frees an inode number gives it to the next file
    // made, and the birth time tells the two apart (zero where the file system keeps none).
    // Where it keeps none, the inode's generation number does on the file systems known to keep
    // one in every inode and to change it as the inode is used again (ext2/3/4, XFS, btrfs).
    struct FileIdentity
    {
        dev_t device = 0;
        ino_t inode = 0;
        quint64 bornSeconds = 0;
        quint32 bornNanoseconds = 0;
        std::optional<quint32> generation; // only where there is no birth time

        bool operator==(const FileIdentity &) const = default;
        // Whether the identity tells the item from a later one given the same inode: without a
        // birth time or a generation (NFS, most user-space file systems, ramfs) it proves
        // nothing.
        bool tellsReuseApart() const { return bornSeconds != 0 || bornNanoseconds != 0 || generation.has_value(); }
        // The identity of the item open as fd (not followed when it is a link); none when it
        // cannot be read.
        static std::optional<FileIdentity> of(int fd);
    };

    ProcessIdentity writer;
    dev_t device = 0;
    ino_t inode = 0;
    // The item's birth time, which tells it from a later item that got the same inode; zero
    // where the file system does not keep one. There, the inode's generation, where known (see
    // FileIdentity); a record with neither proves nothing.
    quint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    std::optional<quint32> generation;
    QByteArray path;             // absolute; empty for a record of copy temporaries
    QByteArray temporariesToken; // empty for a record of one item

    // For a working folder, what of its contents is ours: the sweep of a killed writer's folder
    // removes only that (ProvenFolderContents), and whatever else is in it keeps the folder.
    // An extraction folder holds the members of the archive it was extracted from, as long as
    // that archive is still the one described here.
    struct SourceArchive
    {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 modifiedSeconds = 0;
        qint64 modifiedNanoseconds = 0;
        QByteArray path; // absolute

        bool operator==(const SourceArchive &) const = default;
    };
    std::optional<SourceArchive> sourceArchive;
    // A compression's scratch folder holds the archive under this name and the zip tool's own
    // scratch files; empty for any other item.
    QByteArray scratchArchiveName;
    // The first member path the compression handed the zip tool, which writes its entries in the
    // order given: whatever the tool wrote for this run starts with that member's local header.
    // Empty in records written before it was kept, and for any other item.
    QByteArray scratchFirstMember;
    // The zip tool's scratch file of the run, as it was when the tool reported its first member
    // (the record is written again then): the tool renames it to the archive's name when the
    // archive is whole, which keeps it the same file. Only this file, under either name, is the
    // run's; a person's zip of the same members starts with the same bytes. None in records
    // written before it was kept, when the tool ended before its first report, and for any other
    // item; kept only beside scratchFirstMember.
    std::optional<FileIdentity> scratchFile;
    // Whether the run that wrote the record names the tool's scratch file as soon as the tool
    // starts its first member, before it writes a byte of it. Such a record without the file
    // ended before the tool wrote anything of its own, so no file with content there is the
    // run's. False in records written before it was kept (their rule is the first member's
    // alone), and for any other item; kept only beside scratchFirstMember.
    bool scratchFileExpected = false;
    // A copy's folder (made by a copy, a move across volumes or a duplicate) holds copies of the
    // entries of the folder at this absolute path, the source it copies, at the same places below
    // it: an entry whose content equals its source's is the copy's. Empty for any other item.
    QByteArray copiedFrom;
    // Whether that copy is the first half of a move across volumes, whose source stays whole
    // until the copy is complete and flushed: its folder is never kept for being complete, since
    // the move did not happen. False in records written before it was kept.
    bool copyIsMove = false;

    bool isItem() const { return temporariesToken.isEmpty(); }
    // Fills in the identity (device, inode, birth or generation) of the item open as fd; false
    // when it cannot be read.
    bool describeItem(int fd);
    FileIdentity itemIdentity() const { return {device, inode, bornSeconds, bornNanoseconds, generation}; }
    // Describes the archive open as fd, found at path, as sourceArchive; none when it is no
    // regular file or cannot be read.
    static std::optional<SourceArchive> describeArchive(int fd, const QByteArray &path);
    // Whether the item open as fd is the recorded one (device, inode and birth or generation); never
    // when the record tells no reuse apart.
    bool matchesItem(int fd) const;

    QByteArray encode() const;
    // None when text is not exactly a record this program writes.
    static std::optional<WorkingItemRecord> decode(const QByteArray &text);
};
