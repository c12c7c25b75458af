#pragma once

#include "browser/FileItem.h"

#include <QByteArray>
#include <QSet>
#include <optional>

// Reads the attributes of directory entries: one statx per entry without following a final
// symbolic link, relative to the folder's descriptor. The type is judged by the name only: read()
// judges it at once, readAt() leaves it to the item (a listing's items judge it when asked).
class FileAttributes
{
public:
    // Attributes of name inside the folder open as dirFd; none when the entry cannot be read.
    // hiddenNames is the content of the folder's ".hidden" file.
    static std::optional<FileItem::Attributes> readAt(int dirFd, const QByteArray &name,
                                                      const QSet<QByteArray> &hiddenNames);
    // The same for an absolute path. The parent folder needs to be searchable only, not
    // readable; its ".hidden" file counts when it can be read. The root is never hidden.
    static std::optional<FileItem::Attributes> read(const QByteArray &path);

    // The names listed in the ".hidden" file of the folder open as dirFd (one a line).
    static QSet<QByteArray> hiddenNamesAt(int dirFd);

    // The MIME type name of an entry of the given format (S_IFMT bits) and name; empty for a
    // format without a type of its own.
    static QString typeFor(quint32 format, const QByteArray &name, bool isPackage);
    // MIME type name for a file name by its extension or name pattern only.
    static QString mimeTypeForFileName(const QByteArray &name);
    static QString directoryType() { return QStringLiteral("inode/directory"); }
    static QString symlinkType() { return QStringLiteral("inode/symlink"); }
    // The type of an entry whose attributes cannot be read.
    static QString unknownType() { return QStringLiteral("application/octet-stream"); }
};
