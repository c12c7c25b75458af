#include "fileops/DropImportLegacyPromises.h"

#include "fileops/DraggingInfo.h"
#include "fileops/DropImportPasteboard.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <sys/stat.h>

namespace DropImportResolver {

namespace {

constexpr QLatin1String kCurrentPromiseIDType("com.apple.pasteboard.NSFilePromiseID");
constexpr QLatin1String kCurrentPromiseMetaDataType("com.apple.NSFilePromiseItemMetaData");

void dropDebug(const QString &message)
{
    Log::write(QStringLiteral("DropDebug"), message);
}

bool isImageMimeType(const QMimeType &type)
{
    if (!type.isValid())
        return false;
    if (type.name().startsWith(QLatin1String("image/")))
        return true;
    for (const QString &ancestor : type.allAncestors()) {
        if (ancestor.startsWith(QLatin1String("image/")))
            return true;
    }
    return false;
}

// The type identifiers that drags name, as MIME types.
QString mimeNameForIdentifier(const QString &identifier)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("public.png"), QStringLiteral("image/png")},
        {QStringLiteral("public.jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("public.tiff"), QStringLiteral("image/tiff")},
        {QStringLiteral("public.heic"), QStringLiteral("image/heic")},
        {QStringLiteral("public.heif"), QStringLiteral("image/heif")},
        {QStringLiteral("com.compuserve.gif"), QStringLiteral("image/gif")},
        {QStringLiteral("com.microsoft.bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("org.webmproject.webp"), QStringLiteral("image/webp")},
        {QStringLiteral("public.svg-image"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("com.adobe.pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("public.plain-text"), QStringLiteral("text/plain")},
        {QStringLiteral("public.data"), QStringLiteral("application/octet-stream")},
    };
    return table.value(identifier, identifier);
}

bool itemExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString childPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace

bool isImageTypeName(const QString &identifier)
{
    if (identifier == QLatin1String("public.image"))
        return true;
    return isImageMimeType(QMimeDatabase().mimeTypeForName(mimeNameForIdentifier(identifier)));
}

bool isImageFileExtension(const QString &extension)
{
    if (extension.isEmpty())
        return false;
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
    return !types.isEmpty() && isImageMimeType(types.first());
}

bool hasLegacyImagePromise(const QMimeData &pasteboard)
{
    const QStringList types = pasteboard.formats();
    if (!types.contains(filesPromiseType) || !types.contains(promiseContentsType)
        || types.contains(kCurrentPromiseIDType) || types.contains(kCurrentPromiseMetaDataType))
        return false;
    const QStringList promised = pasteboardStringList(pasteboard, filesPromiseType).value_or(QStringList());
    dropDebug(QStringLiteral("legacy promise file types=") + debugList(promised));
    if (promised.isEmpty())
        return false;
    for (const QString &entry : promised) {
        if (!isImageTypeName(entry) && !isImageFileExtension(entry))
            return false;
    }
    return true;
}

bool isPlainPromisedName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || QFile::encodeName(name).size() > 255)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QList<QUrl>> legacyImageFileURLs(const QStringList &names, const QString &folder)
{
    if (names.isEmpty())
        return std::nullopt;
    QList<QUrl> urls;
    QSet<QString> seen;
    for (const QString &name : names) {
        if (!isPlainPromisedName(name) || !isImageFileExtension(QFileInfo(name).suffix()) || seen.contains(name))
            return std::nullopt;
        seen.insert(name);
        urls.append(QUrl::fromLocalFile(childPath(folder, name)));
    }
    return urls;
}

QList<QUrl> resolveLegacyPromisedFiles(DraggingInfo &draggingInfo, const DropImportServices &services)
{
    const auto folder = services.staging.makeStagingDirectory();
    if (!folder)
        return {};
    const auto names = draggingInfo.namesOfPromisedFilesDroppedAtDestination(*folder);
    if (!names) {
        dropDebug(QStringLiteral("resolveLegacyPromisedFiles: selector unavailable or no result"));
        services.staging.remove(*folder);
        return {};
    }
    // The names come from the dragging application: only their number is logged.
    dropDebug(QStringLiteral("resolveLegacyPromisedFiles: names count=%1").arg(names->size()));
    QList<QUrl> found;
    for (const QString &name : *names) {
        if (!isPlainPromisedName(name))
            continue;
        const QString path = childPath(*folder, name);
        if (itemExists(path))
            found.append(QUrl::fromLocalFile(path));
    }
    if (found.isEmpty())
        services.staging.remove(*folder);
    return found;
}

} // namespace DropImportResolver
