#pragma once

#include <QString>
#include <QUrl>

// The standardised form of file URLs used to compare folders: lexical (no symbolic links are
// resolved), "." and ".." folded, no trailing slash. Paths compare byte for byte.
class StandardFileURL
{
public:
    // The standardised file URL of url; a URL that is not a local file is returned unchanged.
    static QUrl standardized(const QUrl &url);
    static QUrl fromPath(const QString &path);
    // The standardised folder that contains url ("/" for "/").
    static QUrl parentFolder(const QUrl &url);
    static QString parentFolderPath(const QString &path);
};
