#pragma once

#include <QImage>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QMimeData;

// The drag vocabulary of drop import and the readers that take file URLs, web links, a link
// title and image data off a drag. A drag is a QMimeData; the type names of other systems are
// used as MIME format names as they stand. Nothing here keeps state.
namespace DropImportResolver {

inline constexpr QLatin1String urlType("public.url");
inline constexpr QLatin1String urlNameType("public.url-name");
inline constexpr QLatin1String uriListType("text/uri-list");
inline constexpr QLatin1String webURLsWithTitlesType("WebURLsWithTitlesPboardType");
inline constexpr QLatin1String mailMessageTransferType("com.apple.mail.PasteboardTypeMessageTransfer");
inline constexpr QLatin1String filesPromiseType("Apple files promise pasteboard type");
inline constexpr QLatin1String promiseContentsType("NSPromiseContentsPboardType");

// The desktop's own formats: file URLs come as a URI list, text as plain text, links with their
// titles as text/x-moz-url (URL, line feed, title, ...), images as PNG or TIFF data or as the
// image object of an in-process drag.
inline constexpr QLatin1String fileURLType("text/uri-list");
inline constexpr QLatin1String stringType("text/plain");
inline constexpr QLatin1String mozURLType("text/x-moz-url");
inline constexpr QLatin1String pngType("image/png");
inline constexpr QLatin1String tiffType("image/tiff");
inline constexpr QLatin1String jpegType("image/jpeg");
inline constexpr QLatin1String heicType("image/heic");
inline constexpr QLatin1String imageObjectType("application/x-qt-image");

// Every type a drop target registers for.
QStringList readableDraggedTypes();
// Whether the drag holds anything that can become local files, judged by its type names.
bool canResolve(const QMimeData &pasteboard);
// The file URLs on the drag, in drag order.
QList<QUrl> fileURLs(const QMimeData &pasteboard);
// Those file URLs whose path names an existing item.
QList<QUrl> existingFileURLs(const QMimeData &pasteboard);
// A title for dragged web links, or none.
std::optional<QString> linkTitle(const QMimeData &pasteboard);
// The http and https links in the drag's texts, without repeats, in order of first occurrence.
QList<QUrl> webURLs(const QMimeData &pasteboard);
// urls without repeated links (same absolute string); the first occurrence stays.
QList<QUrl> deduplicatedURLs(const QList<QUrl> &urls);
// The drag's image, or none.
std::optional<QImage> image(const QMimeData &pasteboard);
// The diagnostic dump of a drag: its types, and only counts and lengths of what it carries.
void logPasteboardContents(const QMimeData &pasteboard, const QString &stage);

// The drag's text of one type, decoded; none when the type is absent.
std::optional<QString> pasteboardString(const QMimeData &pasteboard, const QString &type);
// The property list of one type read as a flat list of texts; none when it is absent or of
// another form.
std::optional<QStringList> pasteboardStringList(const QMimeData &pasteboard, const QString &type);
// ["a", "b"] with quotes and backslashes escaped; [] when empty.
QString debugList(const QStringList &items);
// True when text parses as an absolute URL (it has a scheme).
bool isAbsoluteURL(const QString &text);

} // namespace DropImportResolver
