#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringDecoder>
#include <cstdlib>
#include <cstring>
#include <string_view>

QByteArray FilePath::fromUrl(const QUrl &url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

QUrl FilePath::toUrl(const QByteArray &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(path.toPercentEncoding("/")), QUrl::TolerantMode);
    return url;
}

// No empty, "." or ".." component and no trailing slash ("/" itself is standard). Most paths are,
// and they are then shared as they are.
bool FilePath::isStandard(const QByteArray &path)
{
    if (path.isEmpty() || path == "/")
        return true;
    qsizetype start = path.startsWith('/') ? 1 : 0;
    for (;;) {
        const qsizetype slash = path.indexOf('/', start);
        const qsizetype end = slash < 0 ? path.size() : slash;
        const qsizetype length = end - start;
        if (length == 0 || (length == 1 && path[start] == '.')
            || (length == 2 && path[start] == '.' && path[start + 1] == '.'))
            return false;
        if (slash < 0)
            return true;
        start = slash + 1;
    }
}

QByteArray FilePath::standardized(const QByteArray &path)
{
    if (isStandard(path))
        return path;
    const bool absolute = path.startsWith('/');
    QList<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty() && parts.last() != "..")
                parts.removeLast();
            else if (!absolute)
                parts.append(part);
            continue;
        }
        parts.append(part);
    }
    QByteArray result = absolute ? QByteArray("/") : QByteArray();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += '/';
        result += parts[i];
    }
    return result.isEmpty() ? QByteArray(".") : result;
}

QUrl FilePath::standardizedUrl(const QUrl &url)
{
    return toUrl(standardized(fromUrl(url)));
}

bool FilePath::isSameOrInside(const QByteArray &path, const QByteArray &folder)
{
    const QByteArray p = standardized(path);
    const QByteArray f = standardized(folder);
    if (p == f)
        return true;
    if (f == "/")
        return p.startsWith('/');
    return p.size() > f.size() && p.startsWith(f) && p.at(f.size()) == '/';
}

bool FilePath::isSameOrInside(const QString &path, const QString &folder)
{
    return isSameOrInside(path.toUtf8(), folder.toUtf8());
}

QByteArray FilePath::parent(const QByteArray &path)
{
    QByteArray p = standardized(path);
    const qsizetype slash = p.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return p.left(slash);
}

QByteArray FilePath::lastComponent(const QByteArray &path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == '/')
        --end;
    // A plain search for one byte: QByteArray's own looks for a pattern, many times slower, and
    // a listing's refresh asks this of every item.
    const std::string_view text(path.constData(), size_t(end));
    const size_t slash = text.rfind('/');
    const qsizetype start = slash == std::string_view::npos ? 0 : qsizetype(slash) + 1;
    return path.mid(start, end - start);
}

QByteArray FilePath::join(const QByteArray &folder, const QByteArray &name)
{
    // One allocation of the exact size: listings join once per entry.
    const bool slash = !folder.endsWith('/');
    QByteArray path(folder.size() + (slash ? 1 : 0) + name.size(), Qt::Uninitialized);
    char *out = path.data();
    std::memcpy(out, folder.constData(), size_t(folder.size()));
    out += folder.size();
    if (slash)
        *out++ = '/';
    std::memcpy(out, name.constData(), size_t(name.size()));
    return path;
}

QString FilePath::displayText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

bool FilePath::isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString FilePath::comparableText(const QByteArray &bytes)
{
    // Percent-decoding the UTF-8 of either form gives the bytes back, so no two byte strings
    // share a text: "%" itself is escaped in both.
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes).replace(QLatin1Char('%'), QStringLiteral("%25"));
    return QString::fromLatin1(bytes.toPercentEncoding("/"));
}

QByteArray FilePath::resolved(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray result(real);
    ::free(real);
    return result;
}

QByteArray FilePath::absolute(const QByteArray &path)
{
    if (path.startsWith('/'))
        return standardized(path);
    return standardized(join(QFile::encodeName(QDir::currentPath()), path));
}
