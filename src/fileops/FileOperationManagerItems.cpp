// FileOperationManager: new folders, renames, aliases, duplicates and the retry of failed items.
#include "fileops/FileOperationManager.h"

#include "platform/FilePath.h"

#include "fileops/DataCopier.h"
#include "fileops/FileError.h"
#include "fileops/ItemMover.h"
#include "fileops/ItemRemover.h"
#include "model/AppNotification.h"
#include "platform/FileNameValidator.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SystemSound.h"
#include "platform/Trash.h"
#include "progress/FailureBatch.h"
#include "progress/FileOperationProgressTracker.h"

#include <QDateTime>
#include <QUuid>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString undoLog = QStringLiteral("UndoManager");
// How often a free name is chosen again when another process takes it first.
constexpr int kFreeNameAttempts = 100;

// Paths come from URLs through FilePath::fromUrl: exactly the bytes the URL names, so a name
// that is not UTF-8 is never mistaken for a neighbour that shares its text.
QByteArray pathOf(const QUrl &url)
{
    return FilePath::standardized(FilePath::fromUrl(url));
}

QByteArray rawNameOf(const QUrl &url)
{
    return FilePath::lastComponent(pathOf(url));
}

QString nameOf(const QUrl &url)
{
    return FilePath::displayText(rawNameOf(url));
}

QByteArray folderOf(const QUrl &url)
{
    return FilePath::parent(pathOf(url));
}

QUrl childURL(const QByteArray &folder, const QByteArray &name)
{
    return FilePath::toUrl(FilePath::join(folder, name));
}

// A name made from one of our name formats ("%1 copy") around the exact bytes of another.
// Renames an item in its folder. Inside a Trash its record is renamed with it, so other programs
// still find it; a rename whose record cannot follow is refused.
FileError renameInFolder(const QByteArray &from, const QByteArray &to)
{
    const bool recorded = !Trash::infoPathFor(from).isEmpty();
    if (recorded) {
        if (const int code = Trash::renameRecord(from, to))
            return FileError::system(code, Trash::recordPathFor(to));
    }
    ItemMover mover;
    const FileError error = mover.move(from, to);
    if (recorded)
        Trash::forgetRecord(error ? to : from);
    return error;
}

QByteArray formattedName(const QString &formatKey, const QByteArray &name)
{
    const QString marker = QStringLiteral("\u2063");
    return L10n::format(formatKey, {marker}).toUtf8().replace(marker.toUtf8(), name);
}

FailedFileInfo failureRow(const QUuid &operationID, const QUrl &source, const QUrl &destination,
                          const QString &operationType, const QString &message, bool canRetry)
{
    return {QUuid::createUuid(), operationID, source, destination, operationType, message, canRetry,
            QDateTime::currentDateTime()};
}

// The special files a copy or move left out of a folder: one failure row each.
void appendRefusals(const FileOperationInfoPtr &info, const std::vector<DataCopier::Refusal> &refused)
{
    for (const DataCopier::Refusal &refusal : refused) {
        Log::warning(QString(), QStringLiteral("Left out: ") + refusal.error.description());
        FileOperationProgressTracker::shared().appendFailure(
            failureRow(info->id, FilePath::toUrl(refusal.source), FilePath::toUrl(refusal.target),
                       info->operationType, refusal.error.localizedDescription(), true));
    }
}

bool isFolder(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileError createAtFreeName(const QUrl &wanted, const std::function<int(const QByteArray &path)> &create, QUrl *made)
{
    return NameConflicts::createAtFreeName(wanted, create, made);
}

int makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0777) == 0 ? 0 : errno;
}

// An alias is an absolute symbolic link to its source.
FileError makeAlias(const QUrl &source, const QUrl &destinationFolder, QUrl *alias)
{
    const QByteArray name = formattedName(QStringLiteral("fileOp.alias.nameFormat"), rawNameOf(source));
    const QByteArray target = FilePath::absolute(FilePath::fromUrl(source));
    return createAtFreeName(childURL(pathOf(destinationFolder), name),
                            [&target](const QByteArray &path) {
                                return ::symlink(target.constData(), path.constData()) == 0
                                    ? 0
                                    : errno;
                            },
                            alias);
}

// "<base> copy.<extension>" in the words of the current language.
QByteArray duplicateName(const QByteArray &name)
{
    QByteArray base = name;
    QByteArray extension;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0) {
        base = name.left(dot);
        extension = name.mid(dot + 1);
    }
    QByteArray copy = formattedName(QStringLiteral("common.copyOfFormat"), base);
    if (!extension.isEmpty())
        copy += '.' + extension;
    return copy;
}

} // namespace

// ---- New folder ------------------------------------------------------------------------------

void FileOperationManager::createNewFolder(const QUrl &url, ItemCompletion completion)
{
    const FileOperationInfoPtr info = makeTrackedProgress({url}, L10n::text(QStringLiteral("menu.newFolder")));
    m_operationQueue.start([this, url, info, completion] {
        QUrl made;
        const FileError error = createAtFreeName(url, makeFolder, &made);
        if (error)
            Log::warning(QString(), QStringLiteral("Create folder failed: ") + error.description());
        MainQueue::async(this, [this, url, made, info, error, completion] {
            auto &tracker = FileOperationProgressTracker::shared();
            if (error) {
                tracker.appendFailure(
                    failureRow(info->id, url, made, info->operationType, error.localizedDescription(), false));
                tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
                if (completion)
                    completion(false, std::nullopt);
                return;
            }
            QPointer<FileOperationManager> self(this);
            m_undoManager.registerUndo(this, [self, made] {
                if (self)
                    self->deleteCopiesForUndo({made}, postDirectoryChanged);
            });
            m_undoManager.setActionName(L10n::text(QStringLiteral("menu.newFolder")));
            postDirectoryChanged();
            tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {made}, {});
            if (completion)
                completion(true, made);
        });
    });
}

// ---- Rename ----------------------------------------------------------------------------------

void FileOperationManager::renameItem(const QUrl &url, const QString &newName, const std::optional<QUuid> &operationID,
                                      ItemCompletion completion)
{
    const FileOperationInfoPtr info =
        operationID ? nullptr : makeTrackedProgress({url}, L10n::text(QStringLiteral("menu.rename")));
    const QUuid recordID = operationID ? *operationID : info->id;
    const QByteArray oldName = rawNameOf(url);
    const QUrl target = childURL(folderOf(url), newName.toUtf8());
    auto &tracker = FileOperationProgressTracker::shared();

    // A typed name must name one item in this folder; it is refused, never rewritten.
    QString problem = FileNameValidator::problem(newName);
    if (problem.isEmpty()) {
        if (const FileError error = renameInFolder(pathOf(url), pathOf(target)))
            problem = error.localizedDescription();
    }
    if (!problem.isEmpty()) {
        tracker.appendFailure(
            failureRow(recordID, url, target, L10n::text(QStringLiteral("menu.rename")), problem, false));
        if (info)
            tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
        Log::warning(QString(), QStringLiteral("Rename failed: ") + problem);
        if (completion)
            completion(false, std::nullopt);
        return;
    }

    Log::write(undoLog, QStringLiteral("Registering undo for rename: %1 -> %2").arg(FilePath::displayText(oldName), newName));
    QPointer<FileOperationManager> self(this);
    m_undoManager.registerUndo(this, [self, target, oldName] {
        if (self)
            self->undoRename(target, oldName);
    });
    m_undoManager.setActionName(L10n::text(QStringLiteral("menu.rename")));
    Log::write(undoLog, QStringLiteral("After registration - canUndo: ") + QVariant(m_undoManager.canUndo()).toString());
    logUndoState();
    if (info)
        tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {target}, {});
    if (completion)
        completion(true, target);
}

void FileOperationManager::undoRename(const QUrl &url, const QByteArray &name)
{
    // The same step undoes and redoes a rename: its record says which one the user chose.
    const FileOperationInfoPtr info = makeTrackedProgress({url}, undoStepType());
    const QUrl target = childURL(folderOf(url), name);
    const QByteArray currentName = rawNameOf(url);
    // The opposite step is registered now, while the undo manager is in this undo (see
    // runMoveStep), and withdrawn if the rename fails or is cancelled; the rename waits for the
    // undo and redo runs chosen before it, which may still be moving the item.
    QPointer<FileOperationManager> self(this);
    const UndoManager::ActionId opposite = m_undoManager.registerUndo(this, [self, target, currentName] {
        if (self)
            self->undoRename(target, currentName);
    });
    m_undoManager.setActionName(L10n::text(QStringLiteral("menu.rename")));
    const UndoRunLine::TurnPtr turn = m_undoRunLine.take();
    // While it waits for its turn it can be cancelled: it leaves the line at once, renames
    // nothing and its opposite step goes; the steps behind it keep their places. Once its turn
    // has come, the rename is one call that a cancel no longer stops.
    info->progress->setCancellable(true);
    info->progress->setCancellationHandler([self, weakTurn = std::weak_ptr<UndoRunLine::Turn>(turn),
                                            weakRecord = std::weak_ptr<FileOperationInfo>(info), opposite] {
        MainQueue::async(self, [self, weakTurn, weakRecord, opposite] {
            const UndoRunLine::TurnPtr waiting = weakTurn.lock();
            const FileOperationInfoPtr record = weakRecord.lock();
            if (self && waiting && record && self->m_undoRunLine.withdraw(waiting))
                self->endCancelledUndoRename(record, opposite);
        });
    });
    m_undoRunLine.run(turn, [self, info, url, target, opposite](const std::function<void()> &ended) {
        auto &tracker = FileOperationProgressTracker::shared();
        info->progress->setCancellable(false);
        if (info->progress->isCancelled()) {
            // Cancelled as its turn came, before the cancel reached the line.
            self->endCancelledUndoRename(info, opposite);
        } else if (const FileError error = renameInFolder(pathOf(url), pathOf(target))) {
            tracker.appendFailure(
                failureRow(info->id, url, target, info->operationType, error.localizedDescription(), false));
            tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
            Log::warning(QString(), QStringLiteral("Undo rename failed: ") + error.localizedDescription());
            self->m_undoManager.withdraw(opposite);
        } else {
            tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {target}, {});
            postDirectoryChanged();
        }
        ended();
    });
}

void FileOperationManager::endCancelledUndoRename(const FileOperationInfoPtr &record, UndoManager::ActionId opposite)
{
    m_undoManager.withdraw(opposite);
    FileOperationProgressTracker::shared().completeOperation(record->id, 0, true, QDateTime::currentDateTime(), {}, {});
}

// ---- Aliases ---------------------------------------------------------------------------------

void FileOperationManager::makeAliases(const QUrl &source, const QUrl &destinationFolder, ItemCompletion completion)
{
    const FileOperationInfoPtr info =
        makeTrackedProgress({source}, L10n::text(QStringLiteral("fileOp.type.createAlias")));
    m_operationQueue.start([this, source, destinationFolder, info, completion] {
        QUrl alias;
        const FileError error = makeAlias(source, destinationFolder, &alias);
        if (error)
            Log::warning(QString(), QStringLiteral("Create alias failed: ") + error.description());
        MainQueue::async(this, [this, source, alias, info, error, completion] {
            auto &tracker = FileOperationProgressTracker::shared();
            if (error) {
                tracker.appendFailure(
                    failureRow(info->id, source, alias, info->operationType, error.localizedDescription(), false));
                tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
                if (completion)
                    completion(false, std::nullopt);
                return;
            }
            QPointer<FileOperationManager> self(this);
            m_undoManager.registerUndo(this, [self, alias] {
                if (self)
                    self->deleteCopiesForUndo({alias}, postDirectoryChanged);
            });
            m_undoManager.setActionName(L10n::text(QStringLiteral("menu.makeAlias")));
            postDirectoryChanged();
            tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {alias}, {});
            if (completion)
                completion(true, alias);
        });
    });
}

void FileOperationManager::makeAliasesInFolder(const QList<QUrl> &sources, const QUrl &destinationFolder,
                                               TransferCompletion completion)
{
    const std::optional<QUuid> origin = currentOriginWindowID();
    m_operationQueue.start([this, sources, destinationFolder, origin, completion] {
        auto progress = Progress::create(sources.size());
        progress->setCancellable(true);
        QStringList names;
        for (const QUrl &source : sources)
            names << nameOf(source);
        const QUuid id = QUuid::createUuid();
        const auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            id, L10n::text(QStringLiteral("fileOp.type.createAlias")), false, progress, sources, names,
            nameOf(destinationFolder), QDateTime::currentDateTime(), origin, std::nullopt});
        MainQueue::async(this, [info] { FileOperationProgressTracker::shared().registerOperation(info); });
        bool success = true;
        QList<QUrl> made;
        FailureBatch failed(this);
        for (const QUrl &source : sources) {
            if (progress->isCancelled()) {
                success = false;
                break;
            }
            progress->setLocalizedDescription(
                L10n::format(QStringLiteral("fileOp.progress.creatingAliasFormat"), {nameOf(source)}));
            QUrl alias;
            if (const FileError error = makeAlias(source, destinationFolder, &alias)) {
                success = false;
                Log::warning(QString(), QStringLiteral("Create alias failed for %1: %2").arg(source.toString(), error.description()));
                failed.add(failureRow(id, source, alias, info->operationType, error.localizedDescription(), false),
                           L10n::format(QStringLiteral("fileOp.error.createAliasFailedFormat"), {nameOf(source)}));
            } else {
                made << alias;
            }
            progress->addCompletedUnits(1);
        }
        MainQueue::async(this, [this, info, failed, made, success, completion] {
            failed.flush();
            FileOperationProgressTracker::shared().completeOperation(
                info->id, made.size(), info->progress->isCancelled(), QDateTime::currentDateTime(), made, {});
            if (!made.isEmpty()) {
                QPointer<FileOperationManager> self(this);
                m_undoManager.registerUndo(this, [self, made] {
                    if (self)
                        self->deleteCopiesForUndo(made, postDirectoryChanged);
                });
                m_undoManager.setActionName(L10n::text(QStringLiteral("menu.makeAlias")));
                postDirectoryChanged();
            }
            if (completion)
                completion(success, made);
        });
    });
}

// ---- Duplicate -------------------------------------------------------------------------------

void FileOperationManager::duplicateItems(const QUrl &url, ItemCompletion completion)
{
    const std::optional<QUuid> origin = currentOriginWindowID();
    m_operationQueue.start([this, url, origin, completion] {
        const qint64 total = totalByteCount(url);
        auto progress = Progress::create(total, Progress::Unit::Bytes);
        progress->setCancellable(true);
        const QByteArray folder = folderOf(url);
        const auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
            QUuid::createUuid(), L10n::text(QStringLiteral("fileOp.type.duplicate")), false, progress, {url},
            {nameOf(url)}, FilePath::displayText(FilePath::lastComponent(folder)), QDateTime::currentDateTime(), origin,
            std::nullopt});
        MainQueue::async(this, [info] { FileOperationProgressTracker::shared().registerOperation(info); });
        progress->setLocalizedDescription(
            L10n::format(QStringLiteral("fileOp.progress.duplicatingFormat"), {nameOf(url)}));

        const QByteArray source = pathOf(url);
        const bool sourceIsFolder = isFolder(source);
        const QUrl wanted = childURL(folder, duplicateName(rawNameOf(url)));
        QUrl destination = uniqueDestinationURL(wanted);
        FileError error;
        std::vector<DataCopier::Refusal> refused;
        for (int attempt = 0; attempt < kFreeNameAttempts; ++attempt) {
            const QByteArray path = pathOf(destination);
            MainQueue::async(this, [info, path, total, sourceIsFolder] {
                FileOperationProgressTracker::shared().registerDestination(path, info->id, total, sourceIsFolder,
                                                                           std::nullopt);
            });
            DataCopier copier({[progress] { return progress->isCancelled(); }, false});
            error = copier.copy(source, path);
            if (error && copier.createdDestination())
                ItemRemover::removeTree(path); // only what this copy made
            if (!error)
                refused = copier.refused();
            // Another process took the free name first: choose again, never replace.
            if (error.kind() == FileError::Kind::system && error.code() == EEXIST && !copier.createdDestination()) {
                unregisterDestinationOnMain(path);
                destination = uniqueDestinationURL(wanted);
                continue;
            }
            break;
        }
        const QByteArray path = pathOf(destination);
        if (!error) {
            progress->setCompletedUnitCount(total);
        } else if (error.isCancelled()) {
            progress->cancel();
            Log::plain(QStringLiteral("Duplicate cancelled by user"));
        } else {
            Log::warning(QString(), QStringLiteral("Duplicate failed: ") + error.description());
        }
        MainQueue::async(this, [this, info, url, destination, path, error, refused, completion] {
            auto &tracker = FileOperationProgressTracker::shared();
            tracker.unregisterDestination(path);
            appendRefusals(info, refused);
            if (!error) {
                tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {destination}, {});
                SystemSound::play(QStringLiteral("Volume Mount"));
                QPointer<FileOperationManager> self(this);
                m_undoManager.registerUndo(this, [self, destination] {
                    if (self)
                        self->deleteCopiesForUndo({destination}, postDirectoryChanged);
                });
                m_undoManager.setActionName(L10n::text(QStringLiteral("common.duplicate")));
                postDirectoryChanged();
                if (completion)
                    completion(true, destination);
                return;
            }
            if (!error.isCancelled()) {
                tracker.setErrorMessage(info->id, L10n::format(QStringLiteral("fileOp.error.duplicateFailedFormat"),
                                                               {nameOf(url)}));
                tracker.appendFailure(
                    failureRow(info->id, url, destination, info->operationType, error.localizedDescription(), true));
            }
            tracker.completeOperation(info->id, 0, info->progress->isCancelled(), QDateTime::currentDateTime(), {}, {});
            if (completion)
                completion(false, std::nullopt);
        });
    });
}

// ---- Retry -----------------------------------------------------------------------------------

bool FileOperationManager::isMoveOperationType(const QString &operationType)
{
    return operationType == L10n::text(QStringLiteral("fileOp.type.move"))
        || operationType == QStringLiteral("移動") || operationType == QStringLiteral("Move");
}

void FileOperationManager::retryFailedItems(const FailedFileInfo &failedItem, std::function<void(bool)> completion)
{
    if (!failedItem.canRetry) {
        if (completion)
            completion(false);
        return;
    }
    auto progress = Progress::create(1);
    const auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{
        QUuid::createUuid(), failedItem.operationType, false, progress, {failedItem.sourceURL},
        {nameOf(failedItem.sourceURL)}, nameOf(failedItem.destinationURL), QDateTime::currentDateTime(),
        currentOriginWindowID(), std::nullopt});
    FileOperationProgressTracker::shared().registerOperation(info);
    m_operationQueue.start([this, failedItem, info, progress, completion] {
        const QByteArray source = pathOf(failedItem.sourceURL);
        const QByteArray destination = pathOf(failedItem.destinationURL);
        const DataCopier::CancelCheck cancelled = [progress] { return progress->isCancelled(); };
        FileError error;
        std::vector<DataCopier::Refusal> refused;
        if (progress->isCancelled()) {
            error = FileError::cancelled();
        } else if (isMoveOperationType(failedItem.operationType)) {
            ItemMover mover(cancelled);
            error = mover.move(source, destination);
            refused = mover.refused();
        } else {
            DataCopier copier({cancelled, false});
            error = copier.copy(source, destination);
            if (error && copier.createdDestination())
                ItemRemover::removeTree(destination); // only what this copy made
            if (!error)
                refused = copier.refused();
        }
        MainQueue::async(this, [failedItem, info, error, refused, completion] {
            auto &tracker = FileOperationProgressTracker::shared();
            appendRefusals(info, refused);
            const QDateTime now = QDateTime::currentDateTime();
            if (!error) {
                tracker.removeFailures(failedItem.id);
                tracker.completeOperation(info->id, 1, false, now, {failedItem.destinationURL}, {});
                postDirectoryChanged();
            } else if (info->progress->isCancelled() || error.isCancelled()) {
                tracker.completeOperation(info->id, 0, true, now, {}, {});
            } else {
                tracker.appendFailure(failureRow(info->id, failedItem.sourceURL, failedItem.destinationURL,
                                                 failedItem.operationType, error.localizedDescription(), true));
                tracker.removeFailures(failedItem.id);
                tracker.completeOperation(info->id, 0, false, now, {}, {});
            }
            if (completion)
                completion(!error);
        });
    });
}
