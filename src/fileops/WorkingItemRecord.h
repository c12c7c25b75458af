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
    static constexpr qsizetype maximumSize = 16 * 1024;

    ProcessIdentity writer;
    dev_t device = 0;
    ino_t inode = 0;
    // The item's birth time, which tells it from a later item that got the same inode; zero
    // where the file system does not keep one.
    quint64 bornSeconds = 0;
    quint32 bornNanoseconds = 0;
    QByteArray path;             // absolute; empty for a record of copy temporaries
    QByteArray temporariesToken; // empty for a record of one item

    bool isItem() const { return temporariesToken.isEmpty(); }
    // Fills in the identity (device, inode, birth) of the item open as fd; false when it cannot
    // be read.
    bool describeItem(int fd);
    // Whether the item open as fd is the recorded one (device, inode and birth).
    bool matchesItem(int fd) const;

    QByteArray encode() const;
    // None when text is not exactly a record this program writes.
    static std::optional<WorkingItemRecord> decode(const QByteArray &text);
};
