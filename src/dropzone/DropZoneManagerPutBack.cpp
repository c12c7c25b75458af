// Put back and its undo.
#include "dropzone/DropZoneManager.h"

#include "dropzone/PutBackRun.h"
#include "fileops/FileOperationManager.h"
#include "fileops/ItemMover.h"
#include "fileops/QueuedUndoRun.h"
#include "model/AppNotification.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "progress/FileOperationProgressTracker.h"

#include <QFile>
#include <QPointer>

void DropZoneManager::setFileOperationManager(FileOperationManager *operations)
{
    m_fileOperations = operations;
}

FileOperationManager &DropZoneManager::fileOperations() const
{
    return m_fileOperations ? *m_fileOperations : FileOperationManager::shared();
}

void DropZoneManager::putBackFiles(const QList<QUrl> &urls, std::function<void(bool)> completion)
{
    QList<PutBackItem> items;
    for (const QUrl &url : urls) {
        const QByteArray path = FilePath::fromUrl(url);
        // An item inside a staged folder has no entry, even when a staged item bears its name.
        const std::optional<FileEntry> entry = entryForItem(path);
        if (!entry || !entry->originalPath)
            continue; // copied in, nested, or not known: it has nowhere to go
        const QString name = QFile::decodeName(FilePath::lastComponent(FilePath::standardized(path)));
        items << PutBackItem{url, QUrl::fromLocalFile(*entry->originalPath), name, *entry->originalPath};
    }
    if (items.isEmpty()) {
        if (completion)
            completion(false);
        return;
    }
    PutBackRun::start(*this, fileOperations(), items, std::move(completion));
}

void DropZoneManager::putBackItems(const QList<QUrl> &urls, const QObject *context, std::function<void()> reload)
{
    QPointer<const QObject> guard(context);
    putBackFiles(urls, [guard, reload = std::move(reload)](bool) {
        if (guard && reload)
            reload();
    });
}

void DropZoneManager::putBackAll(const QObject *context, std::function<void()> reload)
{
    QList<QUrl> urls;
    const QByteArray folder = QFile::encodeName(m_folderPath);
    for (const QString &name : namesWithOriginalPath())
        urls << FilePath::toUrl(FilePath::join(folder, QFile::encodeName(name)));
    putBackItems(urls, context, std::move(reload));
}

void DropZoneManager::registerPutBackUndo(const QList<PutBackMove> &moves)
{
    // One step for the whole run: one Undo takes back everything it moved.
    UndoManager &undoManager = fileOperations().undoManager();
    QPointer<DropZoneManager> self(this);
    undoManager.registerUndo(this, [self, moves] {
        if (self)
            self->undoPutBack(moves);
    });
    undoManager.setActionName(L10n::text(QStringLiteral("dropzone.undo.putBack")));
}

void DropZoneManager::undoPutBack(const QList<PutBackMove> &moves)
{
    FileOperationManager &operations = fileOperations();
    QueuedUndoRun<PutBackMove>::Plan plan;
    plan.operationType = L10n::text(QStringLiteral("menu.undo"));
    for (const PutBackMove &move : moves)
        plan.recordURLs << move.currentURL;
    plan.currentURL = [](const PutBackMove &move) { return move.currentURL; };
    plan.targetPath = [](const PutBackMove &move) { return FilePath::fromUrl(move.stagedURL); };
    plan.perform = [](const PutBackMove &move, const DataCopier::CancelCheck &isCancelled, PutBackMove *done) {
        // Never over anything: an item that took the name in the drop zone meanwhile stays.
        const FileError error =
            ItemMover(isCancelled).move(FilePath::fromUrl(move.currentURL), FilePath::fromUrl(move.stagedURL));
        if (error && !error.isCancelled())
            Log::warning(QString(), QStringLiteral("[DropZoneManager] Put Back Undo失敗: ") + error.description());
        *done = move;
        return error;
    };
    const QString type = plan.operationType;
    plan.failureRow = [type](const PutBackMove &move, const QUuid &operationID, const FileError &error) {
        return FailedFileInfo{QUuid::createUuid(), operationID, move.currentURL, move.stagedURL, type,
                              error.localizedDescription(), false, QDateTime::currentDateTime()};
    };
    QPointer<DropZoneManager> self(this);
    const qsizetype count = moves.size();
    plan.related = QueuedUndoRun<PutBackMove>::relatedPlaces([](const PutBackMove &move) { return move.stagedURL; });
    plan.finish = [self, count](const QList<PutBackMove> &done, bool cancelled, const FileOperationInfoPtr &record,
                                const QList<OperationRelatedTarget> &related) {
        if (self && !done.isEmpty()) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            self->modifyMetadata([&](Metadata &metadata) {
                for (const PutBackMove &move : done)
                    metadata.files.insert(move.fileName, FileEntry{move.originalPath, now, FileOperation::Move});
            });
            self->saveMetadata();
        }
        // The undo is shown while it runs but recorded only when something failed or it was stopped.
        if (!cancelled && done.size() == count)
            FileOperationProgressTracker::shared().withdrawOperation(record->id);
        else
            FileOperationProgressTracker::shared().completeOperation(record->id, done.size(), cancelled,
                                                                      QDateTime::currentDateTime(), related);
        if (!done.isEmpty())
            NotificationCenter::shared().post(AppNotification::directoryChanged);
    };
    QueuedUndoRun<PutBackMove>::start(operations, operations.undoRunLine().take(), operations.currentOriginWindowID(),
                                      moves, std::move(plan));
}
