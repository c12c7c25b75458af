#pragma once

#include <QByteArray>
#include <optional>

// A remembered file: a small record {version, path, st_dev, st_ino}. Resolving it finds the
// same file again when it was renamed inside its folder: the path when the same inode is still
// there, else the entry with that inode in the old parent folder, else nothing. Paths are bytes.
class BookmarkData
{
public:
    // Nothing when the path cannot be examined (missing, no permission).
    static std::optional<QByteArray> create(const QByteArray &path);
    // The path of the remembered file, or nothing when it is gone or the data is not a record.
    static std::optional<QByteArray> resolve(const QByteArray &data);

    // What a record remembers, without looking at the file system; nothing when the data is
    // not a record.
    struct Record
    {
        QByteArray path;
        quint64 device = 0;
        quint64 inode = 0;
    };
    static std::optional<Record> read(const QByteArray &data);
};
