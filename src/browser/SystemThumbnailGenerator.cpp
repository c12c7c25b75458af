#include "browser/SystemThumbnailGenerator.h"

#include "platform/FilePath.h"
#include "platform/MovieFrame.h"
#include "platform/RegularFile.h"

#include <QImageReader>
#include <QPdfDocument>
#include <fcntl.h>
#include <unistd.h>

namespace {

QSize fitted(const QSize &size, const QSize &box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A file name Qt's readers can open for a path in bytes: the file opened by its exact bytes and
// reached through /proc/self/fd while this object lives (a text form of a path that is not
// UTF-8 would name another file, or none). Only a regular file is opened: a pipe, socket or
// device has no name here, so nothing waits on it.
class OpenableName
{
public:
    explicit OpenableName(const QByteArray &path)
    {
        m_fd = RegularFile::openForReading(path);
        if (m_fd >= 0)
            m_name = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }
    ~OpenableName()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenableName(const OpenableName &) = delete;
    OpenableName &operator=(const OpenableName &) = delete;

    QString name() const { return m_name; }

private:
    QString m_name;
    int m_fd = -1;
};

// The image format a name's extension suggests, as a first guess for a reader that cannot see
// the name.
QByteArray formatHint(const QByteArray &path)
{
    const QByteArray name = FilePath::lastComponent(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot + 1).toLower() : QByteArray();
}

bool isPaletteFormat(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

} // namespace

QImage SystemThumbnailGenerator::generate(const ThumbnailJob &job, const std::atomic<bool> &cancelled)
{
    if (cancelled.load() || job.maxPixels.isEmpty())
        return {};
    if (job.mimeType == QLatin1String("application/pdf"))
        return pdfThumbnail(job.path, job.maxPixels);
    if (job.mimeType.startsWith(QLatin1String("image/")))
        return imageThumbnail(job.path, job.maxPixels);
    if (job.mimeType.startsWith(QLatin1String("video/")))
        return MovieFrame::first(job.path, job.maxPixels, cancelled);
    return {};
}

QImage SystemThumbnailGenerator::imageThumbnail(const QByteArray &path, const QSize &maxPixels)
{
    const OpenableName file(path);
    if (file.name().isEmpty())
        return {};
    QImageReader reader(file.name(), formatHint(path));
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    // A palette image decoded at a reduced size comes back dithered to black and white (a solid
    // colour saved as a one-bit palette PNG, say): it is read whole and scaled in full colour.
    const bool palette = isPaletteFormat(reader.imageFormat());
    if (size.isValid() && !palette) {
        QSize scaled = fitted(size, maxPixels);
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            scaled.transpose();
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (palette || isPaletteFormat(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Formats that cannot decode at a reduced size, or of unknown size, are scaled afterwards.
    if (image.width() > maxPixels.width() || image.height() > maxPixels.height())
        image = image.scaled(maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage SystemThumbnailGenerator::pdfThumbnail(const QByteArray &path, const QSize &maxPixels)
{
    const OpenableName file(path);
    QPdfDocument document;
    if (file.name().isEmpty() || document.load(file.name()) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSizeF points = document.pagePointSize(0);
    if (points.isEmpty())
        return {};
    const QSize size = points.scaled(QSizeF(maxPixels), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage image = document.render(0, size);
    return image;
}
