#include "commands/NewFileCreator.h"

#include "fileops/NameConflicts.h"
#include "platform/DescriptorWriter.h"
#include "platform/FileNameValidator.h"
#include "platform/FilePath.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Writes, flushes and closes: 0 or the errno of the first failure; the descriptor is closed
// either way.
int writeFlushAndClose(int fd, const QByteArray &content)
{
    if (!DescriptorWriter::writeAll(fd, content)) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    // A full disk may only show when the data is flushed or the file closed.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace

int NewFileCreator::createExclusive(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    if (const int error = writeFlushAndClose(fd, content)) {
        ::unlink(path.constData()); // this call made it: nothing partial stays behind
        return error == EEXIST ? EIO : error;
    }
    return 0;
}

QString NewFileCreator::cleanedExtension(const QString &extension)
{
    // Until nothing changes: an extension of dots and blanks alone is no extension.
    QString cleaned = extension;
    for (;;) {
        QString next = cleaned.trimmed();
        qsizetype start = 0;
        qsizetype end = next.size();
        while (start < end && next.at(start) == QLatin1Char('.'))
            ++start;
        while (end > start && next.at(end - 1) == QLatin1Char('.'))
            --end;
        next = next.mid(start, end - start);
        if (next == cleaned)
            return cleaned;
        cleaned = next;
    }
}

QString NewFileCreator::fileName(const QString &baseName, const QString &extension)
{
    const QString cleaned = cleanedExtension(extension);
    return cleaned.isEmpty() ? baseName : baseName + QLatin1Char('.') + cleaned;
}

NewFileCreator::Result NewFileCreator::create(const QUrl &folder, const QString &name, const QByteArray &content)
{
    Result result;
    const QByteArray folderPath = FilePath::standardized(FilePath::fromUrl(folder));
    result.attempted = FilePath::toUrl(FilePath::join(folderPath, QFile::encodeName(name)));
    if (const QString problem = FileNameValidator::problem(name); !problem.isEmpty()) {
        result.errorMessage = problem;
        return result;
    }
    QUrl made;
    const FileError error = NameConflicts::createAtFreeName(
        result.attempted, [&content](const QByteArray &path) { return createExclusive(path, content); }, &made);
    result.attempted = made;
    if (error) {
        result.errorMessage = error.localizedDescription();
        return result;
    }
    result.url = made;
    return result;
}
