#include "dropzone/PutBackRun.h"

#include "browser/UrlHelpers.h"
#include "dropzone/DropZoneManager.h"
#include "fileops/Containment.h"
#include "fileops/FileOperationManager.h"
#include "fileops/ItemMover.h"
#include "fileops/ItemReplacer.h"
#include "model/AppNotification.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Progress.h"
#include "platform/SystemSound.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray pathOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

// Whether destination is the staged item itself or a folder that holds it, by path or by the
// file system (a path through a link names the same folder). Replacing it would put the item,
// or the whole drop zone, into the Trash.
bool isOrHolds(const QByteArray &destination, const QByteArray &staged)
{
    if (FilePath::isSameOrInside(staged, destination))
        return true;
    struct stat target {};
    if (::lstat(destination.constData(), &target) != 0)
        return false;
    struct stat item {};
    if (::lstat(staged.constData(), &item) == 0 && item.st_dev == target.st_dev && item.st_ino == target.st_ino)
        return true;
    if (!S_ISDIR(target.st_mode))
        return false;
    const int folder = ::open(FilePath::parent(staged).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool inside = Containment::folderIsItemOrInside(folder, target.st_dev, target.st_ino);
    ::close(folder);
    return inside;
}

bool folderExists(const QByteArray &path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

} // namespace

void PutBackRun::start(DropZoneManager &dropZone, FileOperationManager &operations, const QList<PutBackItem> &items,
                       Completion completion)
{
    std::shared_ptr<PutBackRun> run(new PutBackRun(dropZone, operations, items, std::move(completion)));
    run->next();
}

PutBackRun::PutBackRun(DropZoneManager &dropZone, FileOperationManager &operations, const QList<PutBackItem> &items,
                       Completion completion)
    : m_dropZone(&dropZone), m_operations(&operations), m_items(items), m_completion(std::move(completion))
{
    auto progress = Progress::create(items.size());
    progress->setCancellable(true);
    QList<QUrl> sources;
    QStringList names;
    for (const PutBackItem &item : items) {
        sources << item.sourceURL;
        names << item.fileName;
    }
    m_record = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), L10n::text(QStringLiteral("dropzone.undo.putBack")), false, progress, sources, names,
        QString(), QDateTime::currentDateTime(), operations.currentOriginWindowID(), std::nullopt});
    FileOperationProgressTracker::shared().registerOperation(m_record);
}

PutBackRun::Check PutBackRun::check(const PutBackItem &item)
{
    const QByteArray staged = pathOf(item.sourceURL);
    const QByteArray destination = pathOf(item.destinationURL);
    if (isOrHolds(destination, staged) || FilePath::isSameOrInside(destination, staged)
        || Containment::wouldContainItself(staged, FilePath::parent(destination)))
        return Check::intoItself;
    // A recorded origin that is not a whole path has no folder to go back to.
    if (!destination.startsWith('/') || !folderExists(FilePath::parent(destination)))
        return Check::folderMissing;
    if (NameConflicts::occupied(destination))
        return Check::taken;
    return Check::free;
}

bool PutBackRun::isCancelled() const
{
    return m_record->progress->isCancelled();
}

void PutBackRun::next()
{
    if (endIfAbandoned())
        return;
    if (m_index < m_items.size() && isCancelled()) {
        // Stopped by the user: the items not yet handled keep their places and entries.
        m_cancelled = true;
        m_allSucceeded = false;
        finish();
        return;
    }
    if (m_index >= m_items.size()) {
        finish();
        return;
    }
    const PutBackItem item = m_items[m_index];
    std::shared_ptr<PutBackRun> self = shared_from_this();
    m_operations->operationQueue().start([self, item] {
        const Check result = check(item);
        MainQueue::async(nullptr, [self, result] { self->checked(result); });
    });
}

void PutBackRun::checked(Check result)
{
    if (endIfAbandoned())
        return;
    const PutBackItem &item = m_items[m_index];
    switch (result) {
    case Check::intoItself:
        placed(FileError::intoItself(pathOf(item.sourceURL)), {});
        return;
    case Check::folderMissing:
        placed(FileError::noSuchFile(FilePath::parent(pathOf(item.destinationURL))), {});
        return;
    case Check::free:
        place(Placement::asRecorded);
        return;
    case Check::taken:
        break;
    }
    ConflictResolution resolution = ConflictResolution::cancel;
    if (m_rememberedResolution) {
        resolution = *m_rememberedResolution;
    } else {
        // Always the question for a file: a put back never merges folders.
        const ConflictInfo conflict{item.sourceURL, item.destinationURL, false};
        const ConflictPrompter::Answer answer =
            m_operations->promptConflictResolution(conflict, int(m_items.size()) - 1);
        resolution = answer.resolution;
        if (answer.applyToAll)
            m_rememberedResolution = resolution;
    }
    if (endIfAbandoned())
        return;
    switch (resolution) {
    case ConflictResolution::keepBoth:
        place(Placement::numbered);
        return;
    case ConflictResolution::replace:
        place(Placement::replacing);
        return;
    case ConflictResolution::cancel:
    case ConflictResolution::merge:
        break;
    }
    // The item and its entry stay; the run goes on with the next item.
    m_allSucceeded = false;
    m_cancelled = true;
    m_record->progress->addCompletedUnits(1);
    ++m_index;
    next();
}

void PutBackRun::place(Placement placement)
{
    if (isCancelled()) {
        next();
        return;
    }
    const PutBackItem item = m_items[m_index];
    const std::shared_ptr<Progress> progress = m_record->progress;
    std::shared_ptr<PutBackRun> self = shared_from_this();
    m_operations->operationQueue().start([self, item, placement, progress] {
        QUrl target;
        const FileError error = move(item, placement, [progress] { return progress->isCancelled(); }, &target);
        MainQueue::async(nullptr, [self, error, target] { self->placed(error, target); });
    });
}

FileError PutBackRun::move(const PutBackItem &item, Placement placement, const std::function<bool()> &isCancelled,
                           QUrl *target)
{
    const QByteArray source = pathOf(item.sourceURL);
    *target = item.destinationURL;
    switch (placement) {
    case Placement::asRecorded:
        // Never over anything: a name taken since the check fails the item.
        return ItemMover(isCancelled).move(source, pathOf(item.destinationURL));
    case Placement::replacing:
        return ItemReplacer(isCancelled).replaceWithMove(source, pathOf(item.destinationURL));
    case Placement::numbered:
        break;
    }
    // "Keep both": the first free numbered name; one taken meanwhile means the next one.
    constexpr int kAttempts = 100;
    FileError error;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *target = NameConflicts::uniqueDestinationURL(item.destinationURL);
        error = ItemMover(isCancelled).move(source, pathOf(*target));
        if (!(error.kind() == FileError::Kind::system && error.code() == EEXIST))
            return error;
    }
    return error;
}

void PutBackRun::placed(const FileError &error, const QUrl &target)
{
    if (endIfAbandoned())
        return;
    const PutBackItem &item = m_items[m_index];
    if (error.isCancelled()) {
        m_cancelled = true;
        m_allSucceeded = false;
        finish();
        return;
    }
    if (error) {
        recordFailure(error);
    } else if (!error) {
        // Only now, with the item in its place, does its entry go.
        m_dropZone->modifyMetadata([&](DropZoneManager::Metadata &metadata) { metadata.files.remove(item.fileName); });
        m_dropZone->saveMetadata();
        ++m_succeededCount;
        m_movedURLs << target;
        const QUrl staged = FilePath::toUrl(FilePath::join(
            FilePath::standardized(QFile::encodeName(m_dropZone->dropZoneFolderPath())), QFile::encodeName(item.fileName)));
        m_moves << PutBackMove{target, staged, item.fileName, item.originalPath};
    }
    m_record->progress->addCompletedUnits(1);
    ++m_index;
    next();
}

void PutBackRun::recordFailure(const FileError &error)
{
    const PutBackItem &item = m_items[m_index];
    m_allSucceeded = false;
    FileOperationProgressTracker::shared().appendFailure(FailedFileInfo{
        QUuid::createUuid(), m_record->id, item.sourceURL, item.destinationURL, m_record->operationType,
        error.localizedDescription(), false, QDateTime::currentDateTime()});
}

bool PutBackRun::endIfAbandoned()
{
    if (m_dropZone && m_operations)
        return false;
    // The drop zone or the file operations have gone: what was moved stays moved, nothing further
    // is asked or recorded, and the run leaves the tracker as stopped rather than running forever.
    if (!std::exchange(m_ended, true))
        FileOperationProgressTracker::shared().completeOperation(m_record->id, m_succeededCount, true,
                                                                 QDateTime::currentDateTime(), m_movedURLs, {});
    return true;
}

void PutBackRun::finish()
{
    if (!m_moves.isEmpty())
        m_dropZone->registerPutBackUndo(m_moves);
    NotificationCenter::shared().post(AppNotification::directoryChanged);
    if (m_allSucceeded)
        SystemSound::play(QStringLiteral("Volume Mount"));
    FileOperationProgressTracker::shared().completeOperation(m_record->id, m_succeededCount, m_cancelled,
                                                             QDateTime::currentDateTime(), m_movedURLs, {});
    if (Completion completion = std::exchange(m_completion, {}))
        completion(m_allSucceeded);
}
