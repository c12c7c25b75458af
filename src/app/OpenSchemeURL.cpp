#include "app/OpenSchemeURL.h"

#include "platform/FilePath.h"

namespace {
struct QueryItem
{
    QByteArray name;
    std::optional<QByteArray> value; // none: the item has no "="
};

QList<QueryItem> queryItems(const QUrl &url)
{
    QList<QueryItem> items;
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    if (query.isEmpty())
        return items;
    for (const QByteArray &piece : query.split('&')) {
        const qsizetype equals = piece.indexOf('=');
        QueryItem item;
        item.name = QByteArray::fromPercentEncoding(equals < 0 ? piece : piece.left(equals));
        if (equals >= 0)
            item.value = QByteArray::fromPercentEncoding(piece.mid(equals + 1));
        items.append(item);
    }
    return items;
}
} // namespace

bool isOpenSchemeURL(const QUrl &url)
{
    return url.scheme().compare(QStringLiteral("vellumarch"), Qt::CaseInsensitive) == 0;
}

QList<QUrl> parseOpenSchemeURL(const QUrl &url)
{
    if (!url.isValid() || url.host().toLower() != QStringLiteral("open"))
        return {};
    const QList<QueryItem> items = queryItems(url);
    QList<QUrl> paths;
    for (const QueryItem &item : items) {
        if (item.name == "path" && item.value && !item.value->isEmpty())
            paths.append(FilePath::toUrl(*item.value));
    }
    if (!paths.isEmpty())
        return paths;
    QList<QUrl> fileURLs;
    for (const QueryItem &item : items) {
        if (item.name != "fileURL" || !item.value)
            continue;
        const QUrl candidate = QUrl::fromEncoded(*item.value, QUrl::StrictMode);
        if (candidate.isValid() && candidate.isLocalFile())
            fileURLs.append(candidate);
    }
    return fileURLs;
}
