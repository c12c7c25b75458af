#include "fileops/DropImportPasteboard.h"

#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <sys/stat.h>

namespace DropImportResolver {

namespace {

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

// text/x-moz-url is UTF-16 from browsers and UTF-8 from others.
QString decodeMozURL(const QByteArray &data)
{
    if (data.size() >= 2 && data.size() % 2 == 0 && data.contains('\0'))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2)
            .remove(QChar(0xFEFF));
    return QString::fromUtf8(data);
}

QStringList splitLines(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}\\x{85}]"));
    return text.split(lineBreaks);
}

// The (URL, title) lines of text/x-moz-url, alternating.
QStringList mozURLLines(const QMimeData &pasteboard)
{
    if (!pasteboard.hasFormat(mozURLType))
        return {};
    QStringList lines = splitLines(decodeMozURL(pasteboard.data(mozURLType)));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

bool hasTypeBeginningWith(const QStringList &types, const QString &prefix)
{
    for (const QString &type : types) {
        if (type.startsWith(prefix))
            return true;
    }
    return false;
}

std::optional<QImage> imageFromData(const QMimeData &pasteboard, const QString &type)
{
    if (!pasteboard.hasFormat(type))
        return std::nullopt;
    const QImage image = QImage::fromData(pasteboard.data(type));
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

QStringList readableDraggedTypes()
{
    QSet<QString> types{fileURLType, stringType, urlType, uriListType, tiffType, pngType, mozURLType,
                        imageObjectType};
    // No file-promise types: nothing on this platform offers file promises.
    QStringList list(types.begin(), types.end());
    list.sort();
    return list;
}

bool canResolve(const QMimeData &pasteboard)
{
    const QStringList types = pasteboard.formats();
    if (types.isEmpty())
        return false;
    if (types.contains(fileURLType) || types.contains(mailMessageTransferType))
        return true;
    for (const QString &type : types) {
        if (type.contains(QLatin1String("promise"), Qt::CaseInsensitive))
            return true;
    }
    for (const QLatin1String type : {urlType, uriListType, stringType, pngType, tiffType, mozURLType, imageObjectType}) {
        if (types.contains(type))
            return true;
    }
    return hasTypeBeginningWith(types, QStringLiteral("public.image"));
}

QList<QUrl> fileURLs(const QMimeData &pasteboard)
{
    QList<QUrl> result;
    if (!pasteboard.hasUrls())
        return result;
    for (const QUrl &url : pasteboard.urls()) {
        if (url.isLocalFile())
            result.append(url);
    }
    return result;
}

QList<QUrl> existingFileURLs(const QMimeData &pasteboard)
{
    QList<QUrl> result;
    for (const QUrl &url : fileURLs(pasteboard)) {
        struct stat info;
        if (::stat(FilePath::fromUrl(url).constData(), &info) == 0)
            result.append(url);
    }
    return result;
}

std::optional<QString> linkTitle(const QMimeData &pasteboard)
{
    if (const auto name = pasteboardString(pasteboard, urlNameType)) {
        const QString trimmed = name->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    if (const auto entries = pasteboardStringList(pasteboard, webURLsWithTitlesType)) {
        for (const QString &entry : *entries) {
            const QString trimmed = entry.trimmed();
            if (!trimmed.isEmpty() && !isAbsoluteURL(trimmed))
                return trimmed;
        }
    }
    const QStringList mozLines = mozURLLines(pasteboard);
    if (mozLines.size() >= 2 && !mozLines.at(1).isEmpty())
        return mozLines.at(1);
    return std::nullopt;
}

QList<QUrl> webURLs(const QMimeData &pasteboard)
{
    QStringList candidates;
    for (const QLatin1String type : {urlType, uriListType, stringType}) {
        if (const auto text = pasteboardString(pasteboard, type))
            candidates.append(*text);
    }
    if (const auto entries = pasteboardStringList(pasteboard, webURLsWithTitlesType))
        candidates.append(*entries);
    const QStringList mozLines = mozURLLines(pasteboard);
    for (qsizetype i = 0; i < mozLines.size(); i += 2)
        candidates.append(mozLines.at(i));

    QList<QUrl> taken;
    for (const QString &candidate : std::as_const(candidates)) {
        for (const QString &rawLine : splitLines(candidate)) {
            const QString line = rawLine.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QUrl url(line, QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
                taken.append(url);
        }
    }
    return deduplicatedURLs(taken);
}

QList<QUrl> deduplicatedURLs(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    QSet<QByteArray> seen;
    for (const QUrl &url : urls) {
        const QByteArray absolute = url.toEncoded();
        if (seen.contains(absolute))
            continue;
        seen.insert(absolute);
        result.append(url);
    }
    return result;
}

std::optional<QImage> image(const QMimeData &pasteboard)
{
    if (pasteboard.hasImage()) {
        const QImage object = qvariant_cast<QImage>(pasteboard.imageData());
        if (!object.isNull())
            return object;
    }
    for (const QLatin1String type : {pngType, tiffType}) {
        if (auto found = imageFromData(pasteboard, type))
            return found;
    }
    // JPEG and HEIC are read wherever Qt has a plugin for them; PNG and TIFF are tried again
    // as in the original lookup order.
    for (const QLatin1String type : {jpegType, pngType, heicType, tiffType}) {
        if (auto found = imageFromData(pasteboard, type))
            return found;
    }
    return std::nullopt;
}

void logPasteboardContents(const QMimeData &pasteboard, const QString &stage)
{
    const QStringList types = pasteboard.formats();
    const qsizetype fileCount = fileURLs(pasteboard).size();
    const qsizetype existingCount = existingFileURLs(pasteboard).size();
    const QString url = pasteboardString(pasteboard, urlType).value_or(QString());
    const QString plain = pasteboardString(pasteboard, stringType).value_or(QString());
    const QString uriList = pasteboardString(pasteboard, uriListType).value_or(QString());

    dropDebug(stage);
    dropDebug(QStringLiteral("types=") + debugList(types));
    // Dragged URLs, paths and texts stay out of the log: only how many there are.
    dropDebug(QStringLiteral("fileURLs count=%1").arg(fileCount));
    dropDebug(QStringLiteral("existingFileURLs count=%1").arg(existingCount));
    if (!url.isEmpty())
        dropDebug(QStringLiteral("public.url length=%1").arg(url.size()));
    if (!plain.isEmpty())
        dropDebug(QStringLiteral("public.string length=%1").arg(plain.size()));
    if (!uriList.isEmpty())
        dropDebug(QStringLiteral("uriList length=%1").arg(uriList.size()));
}

std::optional<QString> pasteboardString(const QMimeData &pasteboard, const QString &type)
{
    if (type == stringType) {
        if (!pasteboard.hasText())
            return std::nullopt;
        return pasteboard.text();
    }
    if (!pasteboard.hasFormat(type))
        return std::nullopt;
    return QString::fromUtf8(pasteboard.data(type));
}

std::optional<QStringList> pasteboardStringList(const QMimeData &pasteboard, const QString &type)
{
    if (!pasteboard.hasFormat(type))
        return std::nullopt;
    const auto value = PropertyList::parse(pasteboard.data(type));
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList result;
    for (const QVariant &entry : value->toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        result.append(entry.toString());
    }
    return result;
}

QString debugList(const QStringList &items)
{
    QStringList quoted;
    for (QString item : items) {
        item.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted.append(QLatin1Char('"') + item + QLatin1Char('"'));
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

bool isAbsoluteURL(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

} // namespace DropImportResolver
