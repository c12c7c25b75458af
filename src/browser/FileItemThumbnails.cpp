#include "browser/FileItemThumbnails.h"

#include "browser/FileItem.h"
#include "platform/FilePath.h"
#include "platform/UniformType.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace {

// Types whose documents get no content picture (links, applications, archives, ...).
const QStringList kNoDocumentThumbnailTypes = {
    QStringLiteral("public.url"),           QStringLiteral("com.apple.web-internet-location"),
    QStringLiteral("com.apple.application-bundle"), QStringLiteral("com.apple.application-file"),
    QStringLiteral("public.executable"),    QStringLiteral("com.apple.unix-executable"),
    QStringLiteral("public.archive"),       QStringLiteral("com.apple.disk-image"),
    QStringLiteral("public.font"),          QStringLiteral("public.vcard"),
    QStringLiteral("public.calendar-event"),
};

bool conforms(const FileItem &item, const char *identifier)
{
    return UniformType::conforms(item.fileType(), QString::fromLatin1(identifier));
}

bool isPlainFile(const FileItem &item)
{
    return !item.isAlias() && !item.isDirectory();
}

// The cache key stands for the path's bytes one to one; the job gets the bytes themselves.
QString keyOf(const FileItem &item)
{
    return FilePath::comparableText(item.path());
}

bool exists(const FileItem &item)
{
    struct stat info;
    return ::stat(item.path().constData(), &info) == 0;
}

qint64 rounded(qreal value)
{
    return std::llround(value); // halves away from zero
}

ThumbnailJob jobFor(const FileItem &item, qreal size, qreal scale)
{
    const int pixels = int(std::max<qint64>(1, rounded(size * scale)));
    return ThumbnailJob{item.path(), item.fileType(), QSize(pixels, pixels), FileItemThumbnails::stampOf(item)};
}

} // namespace

ThumbnailStamp FileItemThumbnails::stampOf(const FileItem &item)
{
    return ThumbnailStamp{item.size(), item.modificationMSecsSinceEpoch().value_or(std::numeric_limits<qint64>::min())};
}

bool FileItemThumbnails::canGenerateThumbnail(const FileItem &item)
{
    return !item.isInProgress() && isImageOrMovie(item);
}

bool FileItemThumbnails::isImageOrMovie(const FileItem &item)
{
    return isPlainFile(item) && (conforms(item, "public.image") || conforms(item, "public.movie"));
}

bool FileItemThumbnails::isMovie(const FileItem &item)
{
    return isPlainFile(item) && conforms(item, "public.movie");
}

bool FileItemThumbnails::isMovieOrAudio(const FileItem &item)
{
    return isPlainFile(item) && (conforms(item, "public.movie") || conforms(item, "public.audio"));
}

bool FileItemThumbnails::allowsDocumentThumbnail(const FileItem &item)
{
    if (item.isAlias() || item.isDirectory() || item.isPackage() || item.isInProgress())
        return false;
    if (conforms(item, "public.image") || conforms(item, "public.movie") || conforms(item, "public.audio"))
        return false;
    if (!UniformType::isKnown(item.fileType()))
        return false;
    for (const QString &identifier : kNoDocumentThumbnailTypes) {
        if (UniformType::conforms(item.fileType(), identifier))
            return false;
    }
    return true;
}

QString FileItemThumbnails::thumbnailKey(const QString &path, qreal size, const TagColorList &tagColors)
{
    QStringList numbers;
    for (const TagColor color : tagColors) {
        if (color != TagColor::None)
            numbers.append(QString::number(TagColors::rawValue(color)));
    }
    return path + QLatin1Char('|') + QString::number(rounded(size)) + QLatin1Char('|') + numbers.join(QLatin1Char(','));
}

QString FileItemThumbnails::contentThumbnailKey(const QString &path, qreal size, qreal scale)
{
    return QStringLiteral("content|") + path + QLatin1Char('|') + QString::number(rounded(size))
           + QLatin1Char('|') + QString::number(rounded(scale));
}

qreal FileItemThumbnails::screenScale()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->devicePixelRatio();
    }
    return 2.0;
}

ThumbnailService::Ticket FileItemThumbnails::generateThumbnail(const FileItem &item, const TagColorList &tagColors,
                                                               qreal size, ThumbnailService::Completion completion,
                                                               ThumbnailService &service)
{
    if (!canGenerateThumbnail(item) || !exists(item)) {
        completion(QImage());
        return 0;
    }
    const qreal scale = screenScale();
    return service.request(thumbnailKey(keyOf(item), size, tagColors), jobFor(item, size, scale),
                           std::move(completion));
}

ThumbnailService::Ticket FileItemThumbnails::requestThumbnail(const FileItem &item, const TagColorList &tagColors,
                                                              qreal size, ThumbnailService::Completion completion,
                                                              ThumbnailService &service)
{
    if (!canGenerateThumbnail(item)) {
        completion(QImage());
        return 0;
    }
    const qreal scale = screenScale();
    return service.request(thumbnailKey(keyOf(item), size, tagColors), jobFor(item, size, scale),
                           std::move(completion));
}

ThumbnailService::Ticket FileItemThumbnails::generateVideoThumbnail(const FileItem &item, qreal size,
                                                                    ThumbnailService::Completion completion,
                                                                    ThumbnailService &service)
{
    if (item.isAlias() || item.isDirectory() || item.isPackage() || item.isInProgress()) {
        completion(QImage());
        return 0;
    }
    const qreal scale = screenScale();
    return service.request(contentThumbnailKey(keyOf(item), size, scale), jobFor(item, size, scale),
                           std::move(completion));
}
