#pragma once

#include <QByteArray>
#include <QString>

// The type of a file-system entry as the file views name it: judged from the format bits (S_IFMT)
// of its mode and from its name, never from its content, so it costs no read and every view of
// the entry (the list's Kind, a preview's icon form) names it alike.
class EntryType
{
public:
    // The MIME type name of an entry of the given format and name; empty for a format without a
    // type of its own. A package takes the type its name gives, when there is one.
    static QString of(quint32 format, const QByteArray &name, bool isPackage);
    // MIME type name for a file name by its extension or name pattern only.
    static QString ofFileName(const QByteArray &name);
    static QString directory() { return QStringLiteral("inode/directory"); }
    static QString symlink() { return QStringLiteral("inode/symlink"); }
    // The type of an entry whose type cannot be told.
    static QString unknown() { return QStringLiteral("application/octet-stream"); }
};
