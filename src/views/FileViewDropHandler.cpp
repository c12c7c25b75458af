#include "views/FileViewDropHandler.h"

#include "browser/BrowserViewModel.h"
#include "platform/FilePath.h"
#include "dropzone/DropZoneManager.h"
#include "dropzone/DropZoneRecords.h"
#include "fileops/DraggingInfo.h"
#include "fileops/DropImportPasteboard.h"
#include "fileops/DropImportResolver.h"
#include "fileops/FileOperationManager.h"
#include "progress/FileOperationProgressTracker.h"
#include "fileops/OperationSelectionReceiver.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {

void selectResults(const QPointer<QObject> &view, const QList<QUrl> &urls)
{
    if (auto *receiver = dynamic_cast<OperationSelectionReceiver *>(view.data()))
        receiver->selectItemsAfterOperation(urls);
}

QList<QUrl> destinations(const QList<MovedPair> &pairs)
{
    QList<QUrl> urls;
    urls.reserve(pairs.size());
    for (const MovedPair &pair : pairs)
        urls << pair.destination;
    return urls;
}

QString pathText(const QUrl &url)
{
    return QFile::decodeName(FilePath::fromUrl(url));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

FileViewDropHandler::FileViewDropHandler(Flavor flavor, DragVolumes::Probe volumeProbe, SourceTest sourceIsOwnView)
    : m_flavor(flavor), m_volumes(std::move(volumeProbe)), m_sourceIsOwnView(std::move(sourceIsOwnView))
{
}

void FileViewDropHandler::beginDrag()
{
    m_volumes.reset();
}

std::unique_ptr<QMimeData> FileViewDropHandler::dragData(const FileItemList &items)
{
    const FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    QList<QUrl> urls;
    for (const FileItemPtr &item : items) {
        // An item still being written is not a file to hand anywhere yet.
        if (item->isInProgress() || tracker.destinationFraction(item->path()))
            continue;
        urls << item->url();
    }
    if (urls.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

QList<QUrl> FileViewDropHandler::draggedFiles(const QMimeData &data)
{
    return DropImportResolver::existingFileURLs(data);
}

bool FileViewDropHandler::isAcceptable(const QMimeData &data)
{
    return !draggedFiles(data).isEmpty() || DropImportResolver::canResolve(data);
}

bool FileViewDropHandler::sourceIsOwnView(const QDropEvent &event) const
{
    if (m_sourceIsOwnView)
        return m_sourceIsOwnView(event);
    // Qt names a source only for drags inside this application.
    return qobject_cast<QWidget *>(event.source()) != nullptr;
}

DropDecision::Input FileViewDropHandler::inputOf(const QDropEvent &event, const QList<QUrl> &files,
                                                 const QUrl &destination, const BrowserViewModel *model) const
{
    DropDecision::Input input;
    input.draggedFiles = files;
    input.canImport = files.isEmpty() && DropImportResolver::canResolve(*event.mimeData());
    input.destination = destination;
    input.modifiers = event.modifiers();
    input.sourceIsOwnView = sourceIsOwnView(event);
    input.dropZoneMode = model && model->isDropZoneMode();
    input.aliasAndDropZoneRules = m_flavor == Flavor::list;
    return input;
}

DropDecision::Operation FileViewDropHandler::decide(const QDropEvent &event, const QUrl &destination,
                                                    const BrowserViewModel *model)
{
    const QList<QUrl> files = draggedFiles(*event.mimeData());
    return DropDecision::decide(inputOf(event, files, destination, model), m_volumes,
                                DropZoneManager::shared().dropZoneFolderPath());
}

bool FileViewDropHandler::perform(const QDropEvent &event, const QUrl &destination, BrowserViewModel *model,
                                  QObject *view)
{
    const QMimeData &data = *event.mimeData();
    const QList<QUrl> files = draggedFiles(data);
    const DropDecision::Input input = inputOf(event, files, destination, model);
    const DropDecision::Operation operation =
        DropDecision::decide(input, m_volumes, DropZoneManager::shared().dropZoneFolderPath());
    if (operation == DropDecision::Operation::none)
        return false;
    if (files.isEmpty()) {
        importContent(data, destination, model, view);
        return true;
    }
    FileOperationManager &operations = FileOperationManager::shared();
    const QPointer<QObject> heldView(view);
    if (input.dropZoneMode) {
        // The records need no view: they are kept whatever becomes of it.
        if (operation == DropDecision::Operation::move) {
            operations.moveItemsReportingPairs(files, destination, [](bool success, const QList<MovedPair> &moved) {
                if (success)
                    DropZoneRecords::recordMoves(DropZoneManager::shared(), moved, QDateTime::currentDateTimeUtc());
            });
        } else {
            operations.copyItemsReportingPairs(files, destination, [](bool success, const QList<MovedPair> &copied) {
                if (success)
                    DropZoneRecords::recordCopies(DropZoneManager::shared(), destinations(copied),
                                                  QDateTime::currentDateTimeUtc());
            });
        }
        return true;
    }
    auto selectOnSuccess = [heldView](bool success, const QList<QUrl> &urls) {
        if (success)
            selectResults(heldView, urls);
    };
    switch (operation) {
    case DropDecision::Operation::alias:
        operations.makeAliasesInFolder(files, destination, selectOnSuccess);
        break;
    case DropDecision::Operation::copy:
        operations.copyItems(files, destination, selectOnSuccess);
        break;
    case DropDecision::Operation::move: {
        const bool fromDropZone = DropDecision::allInDropZone(files, DropZoneManager::shared().dropZoneFolderPath());
        QList<QUrl> dropZoneURLs;
        for (const QUrl &url : files)
            if (DropZoneManager::shared().containsPath(FilePath::fromUrl(url)))
                dropZoneURLs << url;
        if (m_flavor == Flavor::list)
            operations.moveItemsDroppedOnListView(files, destination, fromDropZone, dropZoneURLs, view);
        else
            operations.moveItemsDroppedOnIconView(files, destination, fromDropZone, dropZoneURLs, view);
        break;
    }
    case DropDecision::Operation::none:
        break;
    }
    return true;
}

QString FileViewDropHandler::logPrefix() const
{
    return m_flavor == Flavor::list ? QStringLiteral("[DropDebug] ListView: ")
                                    : QStringLiteral("[DropDebug] IconView(performDrop): ");
}

void FileViewDropHandler::importContent(const QMimeData &data, const QUrl &destination, BrowserViewModel *model,
                                        QObject *view)
{
    const QString target = pathText(destination);
    const QString prefix = logPrefix();
    const Flavor flavor = m_flavor;
    Log::plain(prefix + QStringLiteral("resolve requested target=") + target);
    const QPointer<QObject> heldView(view);
    const QPointer<BrowserViewModel> heldModel(model);
    auto callback = [=](const QList<QUrl> &produced, bool, const DropImportResolver::Cleanup &cleanup) {
        Log::plain(prefix + QStringLiteral("resolve callback count=") + QString::number(produced.size())
                   + QStringLiteral(" target=") + target);
        if (produced.isEmpty())
            return;
        // The pane may have left the drop zone while the content was being fetched.
        const bool dropZoneMode = heldModel && heldModel->isDropZoneMode();
        FileOperationManager::shared().copyItems(produced, destination, [=](bool success, const QList<QUrl> &results) {
            if (cleanup) {
                if (success && results.size() == produced.size())
                    cleanup();
                else
                    removeAtQuit(cleanup);
            }
            const QString outcome = QStringLiteral("target=") + target + QStringLiteral(" success=") + boolText(success)
                                    + QStringLiteral(" count=") + QString::number(produced.size());
            if (dropZoneMode) {
                Log::plain((flavor == Flavor::list ? QStringLiteral("[DropDebug] ListView: copy to DropZone ")
                                                   : QStringLiteral("[DropDebug] IconView(performDrop): copy to DropZone "))
                           + outcome);
            } else if (flavor == Flavor::list) {
                Log::plain(QStringLiteral("[DropDebug] ListView: copy ") + outcome);
            } else {
                Log::plain(QStringLiteral("[DropDebug] IconView: copy ") + outcome);
                Log::plain(QStringLiteral("[DropDebug] IconView(performDrop): copy ") + outcome);
            }
            if (!success)
                return;
            if (dropZoneMode)
                DropZoneRecords::recordCopies(DropZoneManager::shared(), results, QDateTime::currentDateTimeUtc());
            else
                selectResults(heldView, results);
        });
    };
    DropImportResolver::resolveURLs(data, &DraggingInfo::none(), callback);
    Log::plain(prefix + QStringLiteral("resolve dispatched target=") + target);
}

void FileViewDropHandler::removeAtQuit(const std::function<void()> &cleanup)
{
    if (!cleanup || !QCoreApplication::instance())
        return;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                     cleanup);
}
