#include "panetabs/PaneSnapshotPath.h"

#include "platform/FilePath.h"

QString PaneSnapshotPath::text(const QByteArray &path)
{
    // A UTF-8 path is stored as it reads, as saved workspaces have always held it.
    if (FilePath::isValidUtf8(path))
        return QString::fromUtf8(path);
    return QString::fromLatin1(path.toPercentEncoding("/"));
}

QString PaneSnapshotPath::ofUrl(const QUrl &url)
{
    return text(FilePath::fromUrl(url));
}

QByteArray PaneSnapshotPath::bytes(const QString &stored)
{
    // Only bytes that are not UTF-8 are stored percent-encoded: a text whose decoding is not
    // UTF-8 and encodes back to itself is one of those; any other text is the path itself.
    bool ascii = true;
    for (const QChar c : stored)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii && stored.contains(QLatin1Char('%'))) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(stored.toLatin1());
        if (!FilePath::isValidUtf8(decoded) && PaneSnapshotPath::text(decoded) == stored)
            return decoded;
    }
    return stored.toUtf8();
}

QUrl PaneSnapshotPath::url(const QString &text)
{
    return FilePath::toUrl(FilePath::standardized(bytes(text)));
}
