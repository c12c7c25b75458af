#pragma once

#include "browser/FileItem.h"
#include "platform/EntryType.h"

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

    static QString directoryType() { return EntryType::directory(); }
    // The type of an entry whose attributes cannot be read.
    static QString unknownType() { return EntryType::unknown(); }
};
