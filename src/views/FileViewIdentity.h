#pragma once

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
    static QSet<QByteArray> pathKeys(const QList<QUrl> &urls);
    // Plain identity: the URL's path as it stands (a trailing slash makes another item).
    static QByteArray plainKey(const QUrl &url);
};
