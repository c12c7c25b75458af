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
    // Whether a folder of this name is a package (an application, a bundle, …): shown and
    // opened as one item.
    static bool hasPackageExtension(const QByteArray &name);
    // The kind an entry is named by, in the list's Kind column and wherever else it is shown:
    // "Folder" for a folder, "Package" for a package whose type its name does not give, else the
    // comment of its type (one from of()), else the name's extension in capitals.
    static QString kindText(const QString &type, bool isDirectory, bool isPackage, const QString &name);
    static QString directory() { return QStringLiteral("inode/directory"); }
    static QString symlink() { return QStringLiteral("inode/symlink"); }
    // The type of an entry whose type cannot be told.
    static QString unknown() { return QStringLiteral("application/octet-stream"); }
};
