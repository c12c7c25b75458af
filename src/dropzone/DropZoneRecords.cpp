#include "dropzone/DropZoneRecords.h"

#include "dropzone/DropZoneManager.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"

#include <QFile>
#include <QUuid>

namespace {

using FileEntry = DropZoneManager::FileEntry;

QString nameOf(const QUrl &url)
{
    return QFile::decodeName(FilePath::lastComponent(FilePath::fromUrl(url)));
}

bool isDirectlyIn(const DropZoneManager &dropZone, const QUrl &url)
{
    return dropZone.holdsDirectly(FilePath::fromUrl(url));
}

void reportSaveFailure(const DropZoneManager &dropZone)
{
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    const QString operationType = L10n::text(QStringLiteral("paneMode.dropZone"));
    const QUrl file = QUrl::fromLocalFile(dropZone.metadataFilePath());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString name = DropZoneManager::metadataFileName();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), operationType, false, Progress::create(1), {file}, {name}, name, now, std::nullopt,
        std::nullopt});
    tracker.registerOperation(info);
    tracker.appendFailure(FailedFileInfo{QUuid::createUuid(), info->id, file, file, operationType,
                                         L10n::text(QStringLiteral("dropZone.error.recordsNotSaved")), false, now});
    tracker.completeOperation(info->id, 0, false, now, {}, {});
}

void edit(DropZoneManager &dropZone, const std::function<bool(DropZoneManager::Metadata &)> &change)
{
    bool changed = false;
    dropZone.modifyMetadata([&](DropZoneManager::Metadata &metadata) { changed = change(metadata); });
    if (changed && !dropZone.saveMetadata())
        reportSaveFailure(dropZone);
}

} // namespace

namespace DropZoneRecords {

void recordCopies(DropZoneManager &dropZone, const QList<QUrl> &results, const QDateTime &now)
{
    edit(dropZone, [&](DropZoneManager::Metadata &metadata) {
        for (const QUrl &result : results)
            metadata.files.insert(nameOf(result), FileEntry{std::nullopt, now, DropZoneManager::FileOperation::Copy});
        return !results.isEmpty();
    });
}

void recordMoves(DropZoneManager &dropZone, const QList<MovedPair> &moved, const QDateTime &now)
{
    edit(dropZone, [&](DropZoneManager::Metadata &metadata) {
        // Entries of items already in the drop zone, read before any is replaced.
        const QMap<QString, FileEntry> before = metadata.files;
        for (const MovedPair &pair : moved) {
            const QByteArray source = FilePath::fromUrl(pair.source);
            FileEntry entry{QFile::decodeName(source), now, DropZoneManager::FileOperation::Move};
            if (dropZone.containsPath(source)) {
                const auto existing = isDirectlyIn(dropZone, pair.source) ? before.constFind(nameOf(pair.source))
                                                                          : before.constEnd();
                if (existing == before.constEnd())
                    continue; // nothing known about where it came from
                entry = *existing;
                if (nameOf(pair.source) != nameOf(pair.destination) || !isDirectlyIn(dropZone, pair.source))
                    metadata.files.remove(nameOf(pair.source));
            }
            metadata.files.insert(nameOf(pair.destination), entry);
        }
        return !moved.isEmpty();
    });
}

void removeEntriesOfItemsThatLeft(DropZoneManager &dropZone, const QList<MovedPair> &moved)
{
    edit(dropZone, [&](DropZoneManager::Metadata &metadata) {
        bool changed = false;
        for (const MovedPair &pair : moved) {
            if (isDirectlyIn(dropZone, pair.source) && !dropZone.containsPath(FilePath::fromUrl(pair.destination)))
                changed |= metadata.files.remove(nameOf(pair.source)) > 0;
        }
        return changed;
    });
}

void removeEntries(DropZoneManager &dropZone, const QList<QUrl> &items)
{
    edit(dropZone, [&](DropZoneManager::Metadata &metadata) {
        bool changed = false;
        // Entries are kept by name for the items of the folder itself: an item of a subfolder,
        // trashed with its folder or alone, has none, and its name may be another item's.
        for (const QUrl &item : items)
            if (isDirectlyIn(dropZone, item))
                changed |= metadata.files.remove(nameOf(item)) > 0;
        return changed;
    });
}

} // namespace DropZoneRecords
