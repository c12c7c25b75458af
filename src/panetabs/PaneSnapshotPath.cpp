#include "panetabs/PaneSnapshotPath.h"

#include "browser/FilePath.h"

QString PaneSnapshotPath::text(const QByteArray &path)
{
    return FilePath::comparableText(path);
}

QString PaneSnapshotPath::ofUrl(const QUrl &url)
{
    return text(FilePath::fromUrl(url));
}

QByteArray PaneSnapshotPath::bytes(const QString &text)
{
    // comparableText writes bytes that are not UTF-8 percent-encoded; any other text is UTF-8.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii && text.contains(QLatin1Char('%'))) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(text.toLatin1());
        if (!FilePath::isValidUtf8(decoded) && FilePath::comparableText(decoded) == text)
            return decoded;
    }
    return text.toUtf8();
}

QUrl PaneSnapshotPath::url(const QString &text)
{
    return FilePath::toUrl(FilePath::standardized(bytes(text)));
}
