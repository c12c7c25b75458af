#include "platform/UniformType.h"

#include <QHash>
#include <QMimeDatabase>
#include <QStringList>

namespace {

// Identifier -> MIME types (a type conforms when it is or inherits one of them) and media-type
// prefixes ("image/" stands for every image type).
const QHash<QString, QStringList> &table()
{
    static const QHash<QString, QStringList> types = {
        {QStringLiteral("public.image"), {QStringLiteral("image/")}},
        {QStringLiteral("public.movie"), {QStringLiteral("video/")}},
        {QStringLiteral("public.audio"), {QStringLiteral("audio/")}},
        {QStringLiteral("public.url"), {QStringLiteral("application/x-mswinurl")}},
        {QStringLiteral("com.apple.web-internet-location"), {QStringLiteral("application/x-mswinurl")}},
        {QStringLiteral("com.apple.application-bundle"), {QStringLiteral("application/x-desktop")}},
        {QStringLiteral("com.apple.application-file"), {QStringLiteral("application/x-desktop")}},
        {QStringLiteral("public.executable"),
         {QStringLiteral("application/x-executable"), QStringLiteral("application/x-sharedlib"),
          QStringLiteral("application/x-pie-executable"), QStringLiteral("application/x-shellscript")}},
        {QStringLiteral("com.apple.unix-executable"),
         {QStringLiteral("application/x-executable"), QStringLiteral("application/x-pie-executable")}},
        {QStringLiteral("public.archive"),
         {QStringLiteral("application/zip"), QStringLiteral("application/x-tar"),
          QStringLiteral("application/gzip"), QStringLiteral("application/x-bzip"),
          QStringLiteral("application/x-bzip2"), QStringLiteral("application/x-xz"),
          QStringLiteral("application/zstd"), QStringLiteral("application/x-7z-compressed"),
          QStringLiteral("application/vnd.rar"), QStringLiteral("application/x-archive"),
          QStringLiteral("application/x-cpio"), QStringLiteral("application/x-compressed-tar")}},
        {QStringLiteral("com.apple.disk-image"),
         {QStringLiteral("application/x-cd-image"), QStringLiteral("application/x-apple-diskimage"),
          QStringLiteral("application/x-raw-disk-image")}},
        {QStringLiteral("public.font"), {QStringLiteral("font/"), QStringLiteral("application/x-font-type1")}},
        {QStringLiteral("public.vcard"), {QStringLiteral("text/vcard")}},
        {QStringLiteral("public.calendar-event"), {QStringLiteral("text/calendar")}},
        {QStringLiteral("com.adobe.pdf"), {QStringLiteral("application/pdf")}},
    };
    return types;
}

} // namespace

bool UniformType::isKnown(const QString &mimeType)
{
    return QMimeDatabase().mimeTypeForName(mimeType).isValid();
}

bool UniformType::isKnownIdentifier(const QString &identifier)
{
    return table().contains(identifier);
}

bool UniformType::conforms(const QString &mimeType, const QString &identifier)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeType);
    if (!mime.isValid())
        return false;
    const QStringList bases = table().value(identifier);
    for (const QString &base : bases) {
        if (base.endsWith(QLatin1Char('/'))) {
            if (mime.name().startsWith(base))
                return true;
            for (const QString &parent : mime.allAncestors())
                if (parent.startsWith(base))
                    return true;
        } else if (mime.inherits(base)) {
            return true;
        }
    }
    return false;
}
