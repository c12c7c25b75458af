#include "archive/ZipArchiveExtractor.h"

#include "archive/ZipDirectoryReader.h"
#include "archive/ZipEntryStreamer.h"
#include "archive/ZipExtractionCheck.h"
#include "fileops/UniqueFd.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens (making it when missing) each folder of components below root; the folders are the
// reader's own, never a link.
UniqueFd openFolderChain(int rootFd, const QByteArrayList &components, const QByteArray &rootPath,
                         ArchiveError &error)
{
    UniqueFd current(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    QByteArray path = rootPath;
    for (const QByteArray &component : components) {
        path = FilePath::join(path, component);
        if (::mkdirat(current.get(), component.constData(), 0777) != 0 && errno != EEXIST) {
            error = ArchiveError::fileSystem(FileError::system(errno, path));
            return {};
        }
        UniqueFd next(::openat(current.get(), component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.isValid()) {
            error = ArchiveError::fileSystem(FileError::system(errno, path));
            return {};
        }
        current = std::move(next);
    }
    return current;
}

ZipArchiveExtractor::Result failure(const ArchiveError &error, QStringList rejectedNames = {})
{
    Log::warning(QString(), QStringLiteral("Clean extract failed: ") + error.description());
    ZipArchiveExtractor::Result result;
    result.error = error;
    result.message = error.localizedDescription();
    result.rejectedNames = std::move(rejectedNames);
    return result;
}

ZipArchiveExtractor::Result cancelledResult(QStringList rejectedNames)
{
    ZipArchiveExtractor::Result result;
    result.cancelled = true;
    result.rejectedNames = std::move(rejectedNames);
    return result;
}

} // namespace

ZipArchiveExtractor::Result ZipArchiveExtractor::extractArchive(const QByteArray &archivePath,
                                                                const QByteArray &destinationFolder,
                                                                const std::function<bool()> &isCancelled)
{
    const UniqueFd archive(RegularFile::openForReading(archivePath));
    if (!archive.isValid()) {
        Log::warning(QString(), QStringLiteral("Clean extract failed: ファイルを開けません"));
        Result result;
        result.error = ArchiveError::fileSystem(FileError::noSuchFile(archivePath));
        result.message = result.error.localizedDescription();
        return result;
    }
    const UniqueFd destination(
        ::open(destinationFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!destination.isValid())
        return failure(ArchiveError::fileSystem(FileError::system(errno, destinationFolder)));

    ArchiveError error;
    const std::optional<ZipDirectory> directory = ZipDirectoryReader::readCentralDirectory(archive.get(), error);
    if (!directory)
        return failure(error);
    const std::optional<ZipExtractionPlan> plan =
        ZipExtractionCheck::plan(archive.get(), *directory, destination.get(), error);
    if (!plan)
        return failure(error);

    QSet<QByteArray> writtenFiles;
    for (const ZipExtractionItem &item : plan->items) {
        if (isCancelled && isCancelled())
            return cancelledResult(plan->rejectedNames);
        bool cancelled = false;
        error = writeItem(archive.get(), destination.get(), item, destinationFolder, writtenFiles, isCancelled,
                          cancelled);
        if (cancelled)
            return cancelledResult(plan->rejectedNames);
        if (error)
            return failure(error, plan->rejectedNames);
    }
    Result result;
    result.succeeded = true;
    result.rejectedNames = plan->rejectedNames;
    return result;
}

ArchiveError ZipArchiveExtractor::writeItem(int archiveFd, int destinationFd, const ZipExtractionItem &item,
                                            const QByteArray &destinationFolder, QSet<QByteArray> &writtenFiles,
                                            const std::function<bool()> &isCancelled, bool &cancelled)
{
    QByteArrayList components = item.relativePath.split('/');
    const QByteArray name = item.entry.isDirectory ? QByteArray() : components.takeLast();
    ArchiveError error;
    const UniqueFd folder = openFolderChain(destinationFd, components, destinationFolder, error);
    if (!folder.isValid() || item.entry.isDirectory)
        return error;

    const QByteArray path = FilePath::join(destinationFolder, item.relativePath);
    const QString displayPath = FilePath::displayText(path);
    // A later entry of the same name replaces the file this run wrote; nothing else is there.
    if (writtenFiles.contains(item.relativePath) && ::unlinkat(folder.get(), name.constData(), 0) != 0)
        return ArchiveError::fileWriteFailed(displayPath);
    UniqueFd output(::openat(folder.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0666));
    if (!output.isValid())
        return ArchiveError::fileWriteFailed(displayPath);
    writtenFiles.insert(item.relativePath);
    const ZipEntryStreamer::Outcome outcome =
        ZipEntryStreamer::stream(archiveFd, item, output.get(), displayPath, isCancelled, error);
    if (outcome == ZipEntryStreamer::Outcome::cancelled) {
        cancelled = true;
        return {};
    }
    if (outcome == ZipEntryStreamer::Outcome::failed)
        return error;
    if (output.close() != 0)
        return ArchiveError::fileWriteFailed(displayPath);
    return {};
}
