#include "fileops/DropImportStaging.h"

#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/StoredFileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTextBoundaryFinder>
#include <QVariantMap>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace DropImportResolver {

namespace {

constexpr int kMaxNameCharacters = 120;
constexpr int kMaxNameBytes = 255;

bool isInvalidFileNameCharacter(QChar c)
{
    static const QString invalid = QStringLiteral("/\\:*?\"<>|");
    return invalid.contains(c);
}

// The first `limit` grapheme clusters of text.
QString firstCharacters(const QString &text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while (finder.toNextBoundary() != -1) {
        position = finder.position();
        if (++count == limit)
            return text.left(position);
    }
    return text;
}

// The longest prefix of text, cut at a grapheme boundary, whose UTF-8 form fits in maxBytes.
QString fittedToBytes(const QString &text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fitting = 0;
    while (finder.toNextBoundary() != -1) {
        if (text.left(finder.position()).toUtf8().size() > maxBytes)
            break;
        fitting = finder.position();
    }
    return text.left(fitting);
}

bool itemExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString candidateName(const QString &name, const QString &suffix, const QString &extension)
{
    const QString tail = suffix + QLatin1Char('.') + extension;
    return fittedToBytes(name, kMaxNameBytes - tail.toUtf8().size()) + tail;
}

std::optional<QByteArray> weblocData(const QUrl &link)
{
    const QVariantMap dictionary{{QStringLiteral("URL"), QString::fromUtf8(link.toEncoded())}};
    return PropertyList::serialize(dictionary, PropertyList::Format::Xml);
}

std::optional<QByteArray> pngData(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || data.isEmpty())
        return std::nullopt;
    return data;
}

} // namespace

std::optional<QString> makeStagingDirectory(const DropImportServices &services)
{
    return services.staging.makeStagingDirectory();
}

QList<QUrl> stageWebLinks(const QList<QUrl> &links, const std::optional<QString> &title,
                          const DropImportServices &services)
{
    const auto folder = makeStagingDirectory(services);
    if (!folder)
        return {};
    QList<QUrl> written;
    for (qsizetype index = 0; index < links.size(); ++index) {
        const QUrl &link = links.at(index);
        QString base;
        if (index == 0 && title && !title->isEmpty())
            base = *title;
        else
            base = link.host().isEmpty() ? QStringLiteral("Link") : link.host();
        const QString name = sanitizedFileName(base, QStringLiteral("Link"));
        const QUrl target = uniqueStagedFileURL(*folder, name, QStringLiteral("webloc"));
        const auto data = weblocData(link);
        if (!data || !writeFileAtomically(FilePath::fromUrl(target), *data))
            continue;
        written.append(target);
    }
    if (written.isEmpty())
        services.staging.remove(*folder);
    return written;
}

std::optional<QUrl> stageImage(const QImage &image, const std::optional<QString> &title,
                               const DropImportServices &services)
{
    const auto data = pngData(image);
    if (!data)
        return std::nullopt;
    const auto folder = makeStagingDirectory(services);
    if (!folder)
        return std::nullopt;
    const QString stamp = services.wallClock->now().toUTC().toString(Qt::ISODate).replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString defaultName = QStringLiteral("Image-") + stamp;
    const QString name = sanitizedFileName(title ? *title : defaultName, defaultName);
    const QUrl target = uniqueStagedFileURL(*folder, name, QStringLiteral("png"));
    if (!writeFileAtomically(FilePath::fromUrl(target), *data)) {
        services.staging.remove(*folder);
        return std::nullopt;
    }
    return target;
}

QString sanitizedFileName(const QString &base, const QString &fallback)
{
    QString text = base.trimmed();
    for (QChar &c : text) {
        // Tabs, line breaks and other control characters would make names that cannot be
        // typed or shown; they become spaces like the characters a file name cannot hold.
        if (isInvalidFileNameCharacter(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    if (text.isEmpty())
        text = fallback;
    return firstCharacters(text, kMaxNameCharacters);
}

QUrl uniqueStagedFileURL(const QString &folder, const QString &name, const QString &extension)
{
    QString candidate = folder + QLatin1Char('/') + candidateName(name, {}, extension);
    for (int number = 2; itemExists(candidate); ++number)
        candidate = folder + QLatin1Char('/') + candidateName(name, QStringLiteral(" %1").arg(number), extension);
    return QUrl::fromLocalFile(candidate);
}

bool writeFileAtomically(const QByteArray &path, const QByteArray &data)
{
    if (!StoredFileWriter::replace(path, data)) {
        Log::warning(QStringLiteral("DropImport"), QStringLiteral("cannot write a staged file"),
                     {{QStringLiteral("error"), QString::fromLocal8Bit(std::strerror(errno))}});
        return false;
    }
    return true;
}

QStringList parentFolders(const QList<QUrl> &urls)
{
    QStringList folders;
    for (const QUrl &url : urls) {
        const QString folder = FilePath::displayText(FilePath::parent(FilePath::standardized(FilePath::fromUrl(url))));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

} // namespace DropImportResolver
