#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The Finder tag extended attribute of one file: a binary property list whose root is an array
// of strings, one entry per tag ("name" or "name\n<label number>"). The attribute is read,
// written and removed on the path itself (bytes, exactly as the file system names it), so a
// symbolic link's target is the file concerned.
class TagAttribute
{
public:
    // Linux keeps user attributes in the "user." namespace.
    static const QString name;

    enum class Status {
        Ok,          // entries read; no attribute (or an empty one) means no entries
        Unreadable,  // the attribute exists but could not be read or decoded
        Unsupported, // the file system keeps no user attributes
    };

    struct ReadResult
    {
        Status status = Status::Ok;
        QStringList entries;
        int errorCode = 0; // errno of a failed system call, 0 for undecodable contents
    };

    static ReadResult read(const QByteArray &path);

    // The attribute's bytes as read, before decoding: errorCode is the errno of a failed read
    // (ENODATA: no attribute), else 0. read() is interpret(readBytes(path)).
    struct RawRead
    {
        int errorCode = 0;
        QByteArray bytes;
    };
    static RawRead readBytes(const QByteArray &path);
    static ReadResult interpret(const RawRead &raw);

    // Writes entries, replacing the attribute. Returns 0 or the errno of the failure (EINVAL when
    // the entries cannot be encoded).
    static int write(const QByteArray &path, const QStringList &entries);
    // Writes bytes that encode() made.
    static int writeEncoded(const QByteArray &path, const QByteArray &bytes);

    // Removes the attribute; a missing attribute counts as removed. Returns 0 or the errno.
    static int remove(const QByteArray &path);

    // The binary property list of entries (format version 1.0).
    static std::optional<QByteArray> encode(const QStringList &entries);
    // The entries of a property list of any format; nothing unless the root is an array whose
    // elements are all strings.
    static std::optional<QStringList> decode(const QByteArray &bytes);

    static bool isUnsupportedError(int errorCode);
};
