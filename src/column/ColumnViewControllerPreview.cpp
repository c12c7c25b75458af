// The preview column as the controller drives it, and the tag requests of its tag section.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnPreviewView.h"
#include "column/ColumnTableView.h"
#include "column/HorizontalScrollView.h"
#include "column/KeyHandlingTableView.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "tags/TagManager.h"
#include "views/FileViewContextMenu.h"

#include <QHBoxLayout>
#include <QThreadPool>

ColumnPreviewView *ColumnViewController::makePreviewView()
{
    auto *preview = new ColumnPreviewView(m_document);
    preview->setColumnWidth(m_currentPreviewWidth);
    QPointer<ColumnViewController> self(this);
    preview->onWidthChanged = [self](int width) {
        if (self)
            self->m_currentPreviewWidth = width;
    };
    if (m_isInlinePreviewSuspendedByQuickLook != preview->isInlinePreviewSuspended()) {
        preview->setInlinePreviewSuspended(m_isInlinePreviewSuspendedByQuickLook);
        preview->switchAutostartOff();
    }
    QPointer<ColumnPreviewView> heldPreview(preview);
    // The balls and the button act on the items the preview shows, whose states it displays.
    auto shownURLs = [heldPreview] {
        QList<QUrl> urls;
        if (heldPreview)
            for (const FileItemPtr &item : heldPreview->currentSelectionItems())
                urls << item->url();
        return urls;
    };
    preview->onTagToggleRequested = [self, shownURLs](TagColor color, bool wasOn) {
        if (self)
            self->toggleColorTagOnItems(color, wasOn, shownURLs());
    };
    preview->onRemoveAllTagsRequested = [self, shownURLs] {
        if (self)
            self->removeAllTagsFromItems(shownURLs());
    };
    preview->onTagNamesEditRequested = [self] {
        if (self)
            self->refreshAfterTagChange();
    };
    return preview;
}

void ColumnViewController::showPreviewForItem(const FileItemPtr &item)
{
    if (!item)
        return;
    removePreview();
    ColumnPreviewView *preview = makePreviewView();
    m_stack->insertWidget(int(m_columnViews.size()), preview);
    m_previewView = preview;
    refreshColumnsLayout();
    preview->show();
    preview->showItem(item);
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnPreviewView> held(preview);
    MainQueue::async(this, [self, held] {
        if (self && held)
            self->scrollColumnToVisible(held);
    });
}

void ColumnViewController::showPreviewForItems(const FileItemList &items)
{
    removePreview();
    ColumnPreviewView *preview = makePreviewView();
    preview->showItems(items);
    m_stack->insertWidget(int(m_columnViews.size()), preview);
    m_previewView = preview;
    refreshColumnsLayout();
    preview->show();
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnPreviewView> held(preview);
    MainQueue::async(this, [self, held] {
        if (self && held)
            self->scrollColumnToVisible(held);
    });
}

void ColumnViewController::removePreview()
{
    if (!m_previewView)
        return;
    ++m_previewRefreshGeneration;
    ColumnPreviewView *preview = std::exchange(m_previewView, nullptr);
    m_stack->removeWidget(preview);
    preview->hide();
    // Later: the preview may be the one whose event is being handled.
    preview->deleteLater();
}

void ColumnViewController::showFreshPreviewOf(const FileItemPtr &item)
{
    // The item is read again from the file system, on a worker; it is shown when the preview
    // still shows that item.
    const quint64 generation = ++m_previewRefreshGeneration;
    const QUrl url = item->url();
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnPreviewView> preview(m_previewView);
    QThreadPool::globalInstance()->start([self, preview, generation, url] {
        FileItemPtr fresh = FileItem::make(url);
        MainQueue::async(nullptr, [self, preview, generation, fresh] {
            if (!self || !preview || self->m_previewView != preview || generation != self->m_previewRefreshGeneration)
                return;
            preview->showItem(fresh);
        });
    });
}

void ColumnViewController::updatePreview()
{
    if (!m_previewView)
        return;
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        const FileItemList selected = column->selectedItems();
        if (selected.size() >= 2) {
            FileItemList files;
            for (const FileItemPtr &item : selected)
                if (!item->isNavigableFolder())
                    files.append(item);
            if (!files.isEmpty()) {
                ++m_previewRefreshGeneration;
                m_previewView->showItems(files);
                return;
            }
        }
        const FileItemPtr item = column->validSelectedItem();
        if (!item || item->isNavigableFolder())
            continue;
        showFreshPreviewOf(item);
        return;
    }
    removePreview();
}

void ColumnViewController::updatePreviewOnceColumnsShowTheirRows()
{
    // A column takes new items in a table pass of its own, a turn later, and until then its
    // selection is the old one: an item that vanished would be previewed again as an empty item.
    // A reload held back for a name edit is not waited for: it runs only when the edit ends.
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        if (column->isIdle())
            continue;
        QPointer<ColumnViewController> self(this);
        column->performAfterTableReloadSettles([self] {
            if (self)
                self->updatePreviewOnceColumnsShowTheirRows();
        });
        return;
    }
    updatePreview();
}

void ColumnViewController::setInlinePreviewSuspendedByQuickLook(bool suspended)
{
    if (m_isInlinePreviewSuspendedByQuickLook == suspended)
        return;
    m_isInlinePreviewSuspendedByQuickLook = suspended;
    if (m_previewView && m_previewView->isInlinePreviewSuspended() != suspended) {
        m_previewView->setInlinePreviewSuspended(suspended);
        m_previewView->switchAutostartOff();
    }
}

std::optional<QRect> ColumnViewController::selectionAnchorRect(const QList<QUrl> &urls) const
{
    QSet<QByteArray> keys;
    for (const QUrl &url : urls)
        keys.insert(ColumnTableView::keyOf(url));
    auto rowRect = [](const ColumnTableView &column, int row) {
        QWidget *viewport = column.tableView()->viewport();
        const QRect rect = column.tableView()->visualRect(column.itemModel()->index(row));
        return FileViewContextMenu::toWindow(*viewport, QRect(0, rect.top(), viewport->width(), rect.height()));
    };
    if (!keys.isEmpty()) {
        for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
            const FileItemList &items = m_columnViews[i]->itemModel()->items();
            for (qsizetype row = 0; row < items.size(); ++row)
                if (keys.contains(ColumnTableView::keyOf(*items[row])))
                    return rowRect(*m_columnViews[i], int(row));
        }
    }
    for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
        const QList<int> rows = m_columnViews[i]->selectedRows();
        if (!rows.isEmpty())
            return rowRect(*m_columnViews[i], rows.constFirst());
    }
    return std::nullopt;
}

void ColumnViewController::refreshAfterTagChange()
{
    for (ColumnTableView *column : std::as_const(m_columnViews))
        column->refreshVisibleColumnCells();
    updatePreview();
}

void ColumnViewController::toggleColorTagOnItems(TagColor color, bool wasOn, const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    QPointer<ColumnViewController> self(this);
    auto completion = [self](bool) {
        if (self)
            self->refreshAfterTagChange();
    };
    if (wasOn)
        TagManager::shared().removeColorTagFromItems(color, urls, completion);
    else
        TagManager::shared().addColorTagToItems(color, urls, completion);
}

void ColumnViewController::removeAllTagsFromItems(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return;
    // Every tag goes, named ones too: the names of all the items are removed from each.
    QStringList names;
    for (const QUrl &url : urls)
        names << TagManager::shared().tagNames(url);
    QPointer<ColumnViewController> self(this);
    TagManager::shared().applyTagEdits({}, names, urls, [self](bool) {
        if (self)
            self->refreshAfterTagChange();
    });
}
