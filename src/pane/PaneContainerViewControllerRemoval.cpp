// The pane's Delete, Delete Permanently and Empty Trash commands.

#include "pane/PaneContainerViewController.h"

#include "browser/BrowserViewModel.h"
#include "dropzone/DropZoneManager.h"
#include "dropzone/DropZoneRecords.h"
#include "fileops/FileOperationManager.h"
#include "model/AppNotification.h"
#include "pane/PaneFileView.h"
#include "pane/PaneTabs.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/NotificationCenter.h"
#include "platform/Trash.h"

#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <dirent.h>
#include <memory>

namespace {

QByteArray trashFolder()
{
    return FilePath::standardized(QFile::encodeName(Trash::homeFilesFolder()));
}

// Everything the Trash holds now, hidden entries too; none when it cannot be read.
std::optional<QList<QUrl>> trashContents()
{
    const QByteArray folder = trashFolder();
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.constData()), &::closedir);
    if (!dir)
        return std::nullopt;
    QList<QUrl> urls;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            urls << FilePath::toUrl(FilePath::join(folder, name));
    }
    return urls;
}

} // namespace

bool PaneContainerViewController::isShowingTrash() const
{
    const QByteArray current = FilePath::standardized(FilePath::fromUrl(m_viewModel->currentURL()));
    return !current.isEmpty() && FilePath::isSameOrInside(current, trashFolder());
}

QList<QUrl> PaneContainerViewController::selectedURLs() const
{
    QList<QUrl> urls;
    for (const FileItemPtr &item : m_viewModel->selectedItems().items())
        urls << item->url();
    return urls;
}

void PaneContainerViewController::deleteSelectedItems()
{
    // Every pane hears deleteRequested; the active one acts.
    if (!m_isActivePane)
        return;
    const QList<QUrl> urls = selectedURLs();
    if (urls.isEmpty())
        return;
    if (isShowingTrash()) {
        confirmPermanentDelete(urls);
        return;
    }
    // Taken now: a pane that leaves the drop zone meanwhile still cleans up what it trashed.
    const bool fromDropZone = m_isDropZoneMode;
    DropZoneManager *dropZone = &m_dropZone;
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.moveItemsToTrash(urls, [self, fromDropZone, dropZone, urls](bool success) {
        if (!success) {
            // Part of it may have gone, also from folders open in the list, which no watcher
            // follows: the folder is listed again, and what stays stays selected.
            if (self)
                self->reloadContents();
            return;
        }
        if (fromDropZone)
            DropZoneRecords::removeEntries(*dropZone, urls);
        if (self)
            self->finishItemRemoval(urls);
    });
}

void PaneContainerViewController::confirmPermanentDelete(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    // Rows reached through a link in the Trash lie where the link leads: they are not asked
    // about, and the deletion refuses them with a row of their own. With none in the Trash it
    // is a Delete with nothing to delete.
    QList<QByteArray> paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls)
        paths.append(FilePath::fromUrl(url));
    const qsizetype count = Trash::countInTrash(paths);
    if (count == 0) {
        beep();
        return;
    }
    bool confirmed = false;
    if (m_env.itemCommands.confirmPermanentDelete) {
        confirmed = m_env.itemCommands.confirmPermanentDelete(int(count));
    } else {
        const QString message = count == 1
                                    ? L10n::text(QStringLiteral("alert.deletePermanently.single"))
                                    : L10n::format(QStringLiteral("alert.deletePermanently.multipleFormat"),
                                                   {QLocale().toString(count)});
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, window());
        box.setInformativeText(L10n::text(QStringLiteral("alert.operationCannotBeUndone")));
        QPushButton *remove = box.addButton(L10n::text(QStringLiteral("common.delete")), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(L10n::text(QStringLiteral("common.cancel")), QMessageBox::RejectRole);
        box.setDefaultButton(remove);
        box.setEscapeButton(cancel);
        box.exec();
        confirmed = box.clickedButton() == remove;
    }
    if (!confirmed)
        return;
    QPointer<PaneContainerViewController> self(this);
    m_fileOperations.deleteItemsPermanently(urls, [self, urls](bool success) {
        if (!self)
            return;
        if (!success) {
            // Some items were refused, the others are gone: the folder is listed again, keeping
            // the selection by place, so the refused rows stay selected and the removed ones leave
            // (in folders open in the list too, which no watcher follows).
            self->beep();
            self->reloadContents();
            return;
        }
        self->finishItemRemoval(urls);
    });
}

void PaneContainerViewController::emptyTrashFromCurrentFolder()
{
    // Only what is listed now is deleted: an item trashed while the question is up stays.
    const std::optional<QList<QUrl>> contents = trashContents();
    if (!contents || contents->isEmpty()) {
        beep();
        return;
    }
    confirmPermanentDelete(*contents);
}

void PaneContainerViewController::finishItemRemoval(const QList<QUrl> &urls)
{
    m_viewModel->setSelectedItems({});
    if (m_fileView)
        m_fileView->removeDeletedItems(urls);
    m_tabs->syncActivePaneTabSnapshot(true, true);
    NotificationCenter::shared().post(AppNotification::fileSelectionChanged, m_viewModel.get(),
                                      {{AppNotification::Key::selectedItems, QVariant::fromValue(m_viewModel->selectedItems())}});
    reloadContents();
}
