#pragma once

#include "platform/ByteArrayHash.h"

#include "browser/FileItem.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QUrl>

// How the file views recognise an item across reloads, by its location and never by row or
// object. Keys are path bytes (exact for names that are not valid UTF-8).
class FileViewIdentity
{
public:
    // Path identity: the standardised path without trailing slashes ("." and ".." resolved).
    static QByteArray pathKey(const QUrl &url);
    static QByteArray pathKey(const FileItem &item);
    // A standard set: the URLs a paste or a drop names are thousands at times.
    static ByteArraySet pathKeys(const QList<QUrl> &urls);
    // Plain identity: the URL's path as it stands (a trailing slash makes another item).
    static QByteArray plainKey(const QUrl &url);

    // Where a selection stands in a listing: the positions in listed of the selected items, in
    // listed's order, and the selected items listed does not hold.
    struct SelectionMatch
    {
        QList<qsizetype> positions;
        FileItemList missing;
    };
    // By object first (a selection holds the very items of the listing it was made in, and a
    // whole folder of them is matched without hashing a path each), then by path as listed for
    // the selected items a newer listing replaced.
    static SelectionMatch matchSelection(const FileItemList &selected, const FileItemList &listed);
};
