// The deeper columns follow what other programs change in their folders.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnFolderWatchers.h"
#include "column/ColumnTableView.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "views/FileViewControllerDelegate.h"

std::unique_ptr<ColumnFolderWatchers> ColumnViewController::makeFolderWatchers()
{
    ColumnFolderWatchers::Hooks hooks;
    hooks.listingOf = [this](const QUrl &folder) { return listingOf(folder, false); };
    hooks.shownItems = [this](const QUrl &folder) { return shownItemsOf(folder); };
    hooks.readAgain = [this](const FolderListing &listing, ColumnFolderListing::Result result) {
        showFolderReadAgain(listing, std::move(result));
    };
    // The pane's archive tool writing: its end reloads where it wrote.
    hooks.isSuspended = [this] { return m_viewModel && m_viewModel->directoryWatcherReloadSuspendCount() > 0; };
    return std::make_unique<ColumnFolderWatchers>(std::move(hooks));
}

void ColumnViewController::followColumnFolders()
{
    // The first column's folder is the pane's model's to watch; a deeper column showing it
    // again (an alias to it) follows the model's reloads.
    QList<QUrl> folders;
    const QByteArray root = m_columnURLs.isEmpty() ? QByteArray() : ColumnTableView::keyOf(m_columnURLs.constFirst());
    for (qsizetype i = 1; i < m_columnURLs.size(); ++i) {
        if (ColumnTableView::keyOf(m_columnURLs[i]) != root)
            folders.append(m_columnURLs[i]);
    }
    m_folderWatchers->watchFolders(folders);
}

void ColumnViewController::readColumnsAgain()
{
    // A turn later: after the steps a restore queued, which select in the rows it put back.
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self] {
        if (!self || !self->m_viewModel || self->m_columnURLs.isEmpty() || self->m_columnData.isEmpty())
            return;
        BrowserViewModel &model = *self->m_viewModel;
        const QByteArray root = ColumnTableView::keyOf(self->m_columnURLs.constFirst());
        // A listing of the pane's folder on its way reads every column again when it arrives.
        if (ColumnTableView::keyOf(model.currentURL()) != root || model.isLoading())
            return;
        // The pane's model has followed its folder all along: the first column takes its items.
        if (!self->m_columnData.constFirst().isSharedWith(model.items()))
            self->reloadColumnsFiltered(false, QSet<QByteArray>{root});
        self->m_folderWatchers->readEveryFolderAgain();
    });
}

FileItemList ColumnViewController::shownItemsOf(const QUrl &folder) const
{
    const QByteArray key = ColumnTableView::keyOf(folder);
    for (qsizetype i = 1; i < m_columnURLs.size() && i < m_columnViews.size(); ++i) {
        if (ColumnTableView::keyOf(m_columnURLs[i]) == key)
            return m_columnViews[i]->items();
    }
    return {};
}

void ColumnViewController::showFolderReadAgain(const FolderListing &listing, ColumnFolderListing::Result result)
{
    const FileItemList items = ColumnFolderListing::finish(listing, std::move(result), tracker());
    const QByteArray key = FilePath::fromUrl(listing.folder);
    std::optional<FileItemList> readAgain; // the entries the columns showed otherwise
    bool refreshed = false;
    bool needsReload = false;
    for (qsizetype i = 1; i < m_columnURLs.size() && i < m_columnViews.size(); ++i) {
        if (ColumnTableView::keyOf(m_columnURLs[i]) != key)
            continue;
        ColumnTableView *column = m_columnViews[i];
        if (!readAgain)
            readAgain = entriesReadAgain(column->items(), items);
        if (column->isListing()) {
            needsReload = true; // a listing of unknown age is on its way: a new one replaces it
            continue;
        }
        if (column->items() == items)
            continue; // nothing the column shows changed
        // The same entries with some read anew: the rows change where they are, keeping the
        // selection, the scroll position and an open name editor.
        const FileItemList before = column->items();
        if (column->refreshItems(items)) {
            m_columnData[i] = items;
            refreshed = true;
            followNextFolderIfMadeAgain(int(i), before, items);
        } else {
            needsReload = true;
        }
    }
    if (needsReload) {
        // Entries came or went: a reload of this folder's columns that keeps their selection.
        reloadColumnsFiltered(false, QSet<QByteArray>{key}, true);
    } else if (refreshed) {
        // An entry read anew may be the one the preview shows: its facts and content follow it.
        updatePreviewOnceColumnsShowTheirRows();
    }
    if (FileViewControllerDelegate *pane = delegate(); pane && readAgain && !readAgain->isEmpty())
        pane->fileViewDidReadItemsAgain(*readAgain);
}

FileItemList ColumnViewController::entriesReadAgain(const FileItemList &shown, const FileItemList &read)
{
    // A read keeps the shown item of every entry that did not change, so the others are found
    // by their item alone; when entries came or went, every entry is new to whoever shows one.
    if (shown.size() != read.size())
        return read;
    FileItemList changed;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (read[i] != shown[i])
            changed.append(read[i]);
    }
    return changed;
}
