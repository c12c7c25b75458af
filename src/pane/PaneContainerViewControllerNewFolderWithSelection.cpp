#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "fileops/FileError.h"
#include "fileops/FileOperationManager.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Progress.h"
#include "progress/FileOperationProgressTracker.h"

#include <cerrno>
#include <sys/stat.h>

QByteArray PaneContainerViewController::createFolderBeside(const QByteArray &parent, const QString &name, int &error)
{
    // Never onto an existing item: a name that is taken, also one taken a moment ago, moves on
    // to the next ("Name 1", "Name 2", ...).
    for (int number = 0;; ++number) {
        const QString candidate = number == 0 ? name : name + QLatin1Char(' ') + QString::number(number);
        const QByteArray path = FilePath::join(parent, candidate.toUtf8());
        if (::mkdir(path.constData(), 0777) == 0) {
            error = 0;
            return path;
        }
        if (errno != EEXIST || number == 10000) {
            error = errno;
            return path;
        }
    }
}

void PaneContainerViewController::newFolderWithSelection()
{
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    // Beside the first item in the view's order (the selection keeps that order).
    const QByteArray parent = FilePath::parent(FilePath::standardized(FilePath::fromUrl(urls.constFirst())));
    int error = 0;
    const QByteArray folderPath =
        createFolderBeside(parent, L10n::text(QStringLiteral("folder.newFromSelection")), error);
    const QUrl folder = FilePath::toUrl(folderPath);
    if (error != 0) {
        recordNewFolderFailure(folder, FileError::system(error, folderPath).localizedDescription());
        return;
    }
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.moveItems(urls, folder, [self, folder](bool success, const QList<QUrl> &) {
        if (self)
            self->finishNewFolderWithSelection(success, folder);
    });
}

void PaneContainerViewController::finishNewFolderWithSelection(bool success, const QUrl &folder)
{
    if (!success)
        return;
    m_viewModel->reloadContents();
    scheduleSelectAndScroll(folder, 0, 10);
}

void PaneContainerViewController::recordNewFolderFailure(const QUrl &destination, const QString &message)
{
    const QString title = L10n::text(QStringLiteral("menu.newFolder"));
    const QString name = FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(destination)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto info = std::make_shared<FileOperationInfo>(FileOperationInfo{QUuid::createUuid(), title, false,
                                                                      Progress::create(1), {destination}, {name}, name,
                                                                      now, originWindowID(),
                                                                      std::nullopt});
    FileOperationProgressTracker &tracker = FileOperationProgressTracker::shared();
    tracker.registerOperation(info);
    tracker.appendFailure({QUuid::createUuid(), info->id, destination, destination, title, message, false, now});
    tracker.completeOperation(info->id, 0, false, now, {}, {});
}
