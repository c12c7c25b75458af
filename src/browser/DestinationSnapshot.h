#pragma once

#include "browser/DestinationMeta.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>
#include <map>

// An immutable copy of the progress tracker's in-flight destinations, published by the main
// thread after every change, for readers on other threads (the measuring pass, folder
// listings). A reader holds a snapshot for as long as it needs; it never changes.
class DestinationSnapshot
{
public:
    DestinationSnapshot() = default;
    // Paths in bytes, exactly as the file system names them. compressionFolders: the
    // standardised folder paths of the file destinations that a running compression is writing.
    DestinationSnapshot(std::map<QByteArray, DestinationMeta> destinations, QSet<QByteArray> compressionFolders);

    const std::map<QByteArray, DestinationMeta> &destinations() const { return m_destinations; }

    // Whether url is the zip tool's temporary file ("zi" and six letters or digits) in a folder
    // where a compression is writing its archive.
    bool hidesArchiveTemporaryFile(const QUrl &url) const;

    // The shape of the zip tool's temporary names: exactly 8 user-perceived characters, "zi"
    // and then six Unicode letters or numbers.
    static bool isArchiveTemporaryName(const QString &name);

private:
    std::map<QByteArray, DestinationMeta> m_destinations;
    QSet<QByteArray> m_compressionFolders;
};
