// The pane's new folder and new file commands.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnViewController.h"
#include "commands/NewFileCreator.h"
#include "fileops/FileOperationManager.h"
#include "model/FileTemplate.h"
#include "model/Settings.h"
#include "pane/PaneFileView.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Scheduler.h"
#include "platform/ui/MenuItemInfo.h"
#include "progress/FileOperationProgressTracker.h"
#include "progress/OriginWindow.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QMenu>
#include <QMimeDatabase>
#include <QUuid>
#include <sys/stat.h>

namespace {

enum class Entry { missing, folder, other };

Entry entryAt(const QByteArray &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return Entry::missing;
    return S_ISDIR(info.st_mode) ? Entry::folder : Entry::other;
}

constexpr int kRenameFoundDelayMs = 150;
constexpr int kRenameRetryDelayMs = 100;
constexpr int kSelectAndScrollAttempts = 12;

} // namespace

QUrl PaneContainerViewController::targetDirectoryForNewItems() const
{
    const QUrl &active = m_viewModel->activeDirectoryURL();
    const QByteArray wanted = FilePath::standardized(FilePath::fromUrl(active.isValid() ? active : m_viewModel->currentURL()));
    switch (entryAt(wanted)) {
    case Entry::folder:
        return FilePath::toUrl(wanted);
    case Entry::other:
        return FilePath::toUrl(FilePath::parent(wanted));
    case Entry::missing:
        break;
    }
    // The folder the pane shows, also when it is gone (renamed or removed from outside): the
    // creation then fails naming it, rather than making the item somewhere the user is not
    // looking.
    return FilePath::toUrl(FilePath::standardized(FilePath::fromUrl(m_viewModel->currentURL())));
}

std::optional<QUuid> PaneContainerViewController::originWindowID() const
{
    if (const std::optional<QUuid> window = OriginWindow::of(this))
        return window;
    return m_fileOperations.currentOriginWindowID();
}

void PaneContainerViewController::handleNewFolder()
{
    createNewFolder();
}

void PaneContainerViewController::createNewFolderAndRename()
{
    createNewFolder();
}

void PaneContainerViewController::createNewFolder()
{
    // Every pane hears newFolderRequested; the active one makes the folder.
    if (!m_isActivePane)
        return;
    const QByteArray folder = FilePath::fromUrl(targetDirectoryForNewItems());
    const QUrl wanted = FilePath::toUrl(FilePath::join(folder, QFile::encodeName(L10n::text(QStringLiteral("folder.untitled")))));
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.createNewFolder(wanted, [self](bool success, const std::optional<QUrl> &url) {
        if (!success || !self || !url)
            return;
        self->m_viewModel->reloadContents();
        // The column view re-reads its columns itself, selects the folder in its parent's column,
        // opens its column beside it and starts the rename; the other views wait for the listing.
        if (auto *columns = qobject_cast<ColumnViewController *>(self->currentViewController()))
            columns->reloadThenRenameNewItem(*url);
        else
            self->beginRenamingNewItem(*url, 0);
    });
}

void PaneContainerViewController::beginRenamingNewItem(const QUrl &url, int attempt)
{
    if (attempt >= kNewItemRenameAttempts)
        return;
    QPointer<PaneContainerViewController> self(this);
    if (entryAt(FilePath::fromUrl(url)) != Entry::missing) {
        m_scheduler.after(kRenameFoundDelayMs, this, [self, url] {
            if (self)
                self->scheduleSelectAndScroll(FilePath::standardizedUrl(url), 1, kSelectAndScrollAttempts);
        });
        return;
    }
    m_scheduler.after(kRenameRetryDelayMs, this, [self, url, attempt] {
        if (self)
            self->beginRenamingNewItem(url, attempt + 1);
    });
}

void PaneContainerViewController::createNewFileDefault()
{
    createNewFile(QStringLiteral("txt"), QString());
}

void PaneContainerViewController::createNewFileFromTemplate(QAction *sender)
{
    if (!sender)
        return;
    const QList<FileTemplate> templates = Settings::shared().fileTemplates();
    // The menus file the template's index as the item's tag.
    const qint64 index = MenuItemInfo::tag(sender);
    if (index < 0 || index >= templates.size())
        return;
    createNewFile(templates.at(index).fileExtension, templates.at(index).content);
}

void PaneContainerViewController::createNewFile(const QString &extension, const QString &content)
{
    const QUrl folder = targetDirectoryForNewItems();
    const QString name = NewFileCreator::fileName(L10n::text(QStringLiteral("file.newBaseName")), extension);
    const QString operationType = L10n::text(QStringLiteral("menu.newFile"));
    const QUrl wanted = FilePath::toUrl(FilePath::join(FilePath::fromUrl(folder), QFile::encodeName(name)));
    const FileOperationInfoPtr info = FileOperationManager::makeTrackedProgress({wanted}, operationType, originWindowID());
    auto &tracker = FileOperationProgressTracker::shared();
    // Written here, at once: a template's text is small.
    const NewFileCreator::Result made = NewFileCreator::create(folder, name, content.toUtf8());
    if (!made.url) {
        tracker.appendFailure({QUuid::createUuid(), info->id, made.attempted, made.attempted, operationType,
                               made.errorMessage, false, QDateTime::currentDateTime()});
        tracker.completeOperation(info->id, 0, false, QDateTime::currentDateTime(), {}, {});
        return;
    }
    tracker.completeOperation(info->id, 1, false, QDateTime::currentDateTime(), {*made.url}, {});
    m_viewModel->reloadContents();
    beginRenamingNewItem(*made.url, 0);
}

void PaneContainerViewController::showNewFileMenu(QWidget *button)
{
    if (m_isDropZoneMode || isShowingTrash()) {
        beep();
        return;
    }
    const QList<FileTemplate> templates = Settings::shared().fileTemplates();
    if (templates.isEmpty()) {
        createNewFileDefault();
        return;
    }
    m_newFileMenu = std::make_unique<QMenu>();
    QFileIconProvider icons;
    QMimeDatabase types;
    for (int index = 0; index < templates.size(); ++index) {
        const FileTemplate &fileTemplate = templates.at(index);
        const QString suffix = NewFileCreator::cleanedExtension(fileTemplate.fileExtension);
        const QMimeType type = types.mimeTypeForFile(QStringLiteral("x.") + suffix, QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icons.icon(QFileIconProvider::File)));
        QAction *entry = m_newFileMenu->addAction(icon, fileTemplate.name);
        MenuItemInfo::setTag(entry, index);
        QPointer<PaneContainerViewController> self(this);
        connect(entry, &QAction::triggered, this, [self, entry] {
            if (self)
                self->createNewFileFromTemplate(entry);
        });
    }
    const QPoint position = button ? button->mapToGlobal(QPoint(0, button->height() + 2)) : QCursor::pos();
    if (m_env.itemCommands.popUpMenu)
        m_env.itemCommands.popUpMenu(*m_newFileMenu, position);
    else
        m_newFileMenu->popup(position);
}
