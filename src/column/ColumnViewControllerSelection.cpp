// Selections the pane puts into the columns from outside, and the starts of an inline rename.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/KeyHandlingTableView.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "views/FileViewControllerDelegate.h"

namespace {

// Path identity: the standardised path without a trailing slash (a paste selects thousands).
PathKeySet identities(const QList<QUrl> &urls)
{
    return LocationList(urls).pathKeys();
}

QList<int> matchingRows(const ColumnTableView &column, const PathKeySet &keys)
{
    QList<int> rows;
    const FileItemList &items = column.itemModel()->items();
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (keys.contains(ColumnTableView::keyOf(*items[row])))
            rows.append(int(row));
    }
    return rows;
}

} // namespace

void ColumnViewController::selectItems(const QList<QUrl> &urls, bool makeFirstResponder, bool animated)
{
    selectItemsWithKeys(identities(urls), makeFirstResponder, animated);
}

void ColumnViewController::selectItemsWithKeys(const PathKeySet &keys, bool makeFirstResponder, bool animated)
{
    if (keys.isEmpty())
        return;
    m_isSelectingWithoutNavigation = true;
    ColumnTableView *chosen = nullptr;
    QList<int> chosenRows;
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        const QList<int> rows = matchingRows(*column, keys);
        if (rows.size() > chosenRows.size()) {
            chosen = column;
            chosenRows = rows;
        }
    }
    if (!chosen) {
        m_isSelectingWithoutNavigation = false;
        return;
    }
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> column(chosen);
    chosen->selectRowsExclusively(chosenRows);
    chosen->scrollToRow(chosenRows.constFirst(), animated);
    FileItemList items;
    items.reserve(chosenRows.size());
    for (int row : std::as_const(chosenRows))
        items.append(chosen->itemModel()->itemAt(row));
    chosen->setSelectionKeysForNextReload(LocationList(items).pathKeys());
    chosen->markSelectionProgrammatic();
    setRetainedSelection(items, chosen->columnIndex());
    if (FileViewControllerDelegate *pane = delegate()) {
        // A selection made without the keys (often a turn later, once the columns settled) never
        // makes the pane the active one: the person may be working in the other pane meanwhile.
        const std::shared_ptr<void> programmatic = makeFirstResponder ? nullptr : pane->programmaticSelection();
        pane->fileViewSelectionDidChange(items);
    }
    if (!self)
        return;
    if (!column) {
        m_isSelectingWithoutNavigation = false;
        return;
    }
    if (makeFirstResponder && mayTakeKeys())
        makeTableFirstResponder(column->tableView(), true);
    if (items.size() >= 2) {
        trimColumnsAfter(column->columnIndex());
        showPreviewForItems(items);
    } else if (items.constFirst()->isNavigableFolder()) {
        removePreview();
    } else {
        trimColumnsAfter(column->columnIndex());
        showPreviewForItem(items.constFirst());
    }
    openSelectedFolderInNextColumn(items, column);
    m_isSelectingWithoutNavigation = false;
}

void ColumnViewController::selectItemAndTrimColumns(const QUrl &url, bool animated, bool focus)
{
    selectItems({url}, focus, animated);
    const QByteArray key = ColumnTableView::keyOf(url);
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self, key] {
        if (!self)
            return;
        for (ColumnTableView *column : std::as_const(self->m_columnViews)) {
            for (const FileItemPtr &item : column->items()) {
                if (ColumnTableView::keyOf(*item) != key)
                    continue;
                if (item->isNavigableFolder())
                    break; // a folder stays as selectItems opened it; look further right
                self->trimColumnsAfter(column->columnIndex());
                self->showPreviewForItem(item);
                return;
            }
        }
    });
}

void ColumnViewController::selectItemsAndSyncColumns(const QList<QUrl> &urls, bool animated, bool focus)
{
    selectItemsAndSyncColumns(identities(urls), animated, focus);
}

void ColumnViewController::selectItemsAndSyncColumns(const PathKeySet &keys, bool animated, bool focus)
{
    if (keys.isEmpty())
        return;
    selectItemsWithKeys(keys, focus, animated);
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self, keys] {
        if (!self)
            return;
        for (qsizetype i = self->m_columnViews.size() - 1; i >= 0; --i) {
            ColumnTableView *column = self->m_columnViews[i];
            if (matchingRows(*column, keys).isEmpty())
                continue;
            FileItemList items;
            for (const FileItemPtr &item : column->selectedItems()) {
                if (keys.contains(ColumnTableView::keyOf(*item)))
                    items.append(item);
            }
            if (items.isEmpty())
                return;
            if (items.size() >= 2) {
                self->trimColumnsAfter(column->columnIndex());
                self->showPreviewForItems(items);
            } else if (items.constFirst()->isNavigableFolder()) {
                self->openSelectedFolderInNextColumn(items, column);
            } else {
                self->trimColumnsAfter(column->columnIndex());
                self->showPreviewForItem(items.constFirst());
            }
            return;
        }
    });
}

void ColumnViewController::selectAllInFocusedColumn()
{
    ColumnTableView *target = nullptr;
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        if (column->tableView()->isFocusedInWindow()) {
            target = column;
            break;
        }
    }
    if (!target && !m_columnViews.isEmpty())
        target = m_columnViews.constLast();
    if (!target)
        return;
    m_isSelectingWithoutNavigation = true;
    QList<int> rows;
    const FileItemList items = target->itemModel()->items();
    rows.reserve(items.size());
    for (qsizetype row = 0; row < items.size(); ++row)
        rows.append(int(row));
    target->selectRowsExclusively(rows);
    target->markSelectionProgrammatic();
    setRetainedSelection(items, target->columnIndex());
    QPointer<ColumnViewController> self(this);
    if (FileViewControllerDelegate *pane = delegate())
        pane->fileViewSelectionDidChange(items);
    if (self)
        m_isSelectingWithoutNavigation = false;
}

// Inline rename

bool ColumnViewController::mayTakeKeys() const
{
    const FileViewControllerDelegate *pane = delegate();
    return !pane || pane->isActivePane();
}

void ColumnViewController::beginInlineRename()
{
    // Only the pane the person works in edits a name: the editor takes the keys.
    if (!mayTakeKeys())
        return;
    if (ColumnTableView *column = focusedColumnWithSelection())
        column->beginEditingSelectedRow();
}

void ColumnViewController::selectItemAndBeginRename(const QUrl &url)
{
    // In a pane the person has left meanwhile the item is only selected: the rename would take
    // the keys, and the name the person types next, from the pane they chose.
    if (!mayTakeKeys()) {
        selectItems({url}, false, false);
        return;
    }
    const QByteArray key = ColumnTableView::keyOf(url);
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        const FileItemList &items = column->itemModel()->items();
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (ColumnTableView::keyOf(*items[row]) != key)
                continue;
            m_isSelectingWithoutNavigation = true;
            column->selectRowsExclusively({int(row)});
            m_isSelectingWithoutNavigation = false;
            column->scrollToRow(int(row), false);
            setRetainedSelection(FileItemList{items[row]}, column->columnIndex());
            QPointer<ColumnViewController> self(this);
            QPointer<ColumnTableView> held(column);
            m_scheduler.after(kRenameAfterSelectDelayMs, this, [self, held, key] {
                if (self && held)
                    self->beginRenameInColumn(held, key);
            });
            return;
        }
    }
}

void ColumnViewController::beginRenameInColumn(ColumnTableView *column, const QByteArray &key)
{
    if (!isLive(column) || !mayTakeKeys())
        return;
    const FileItemPtr item = column->validSelectedItem();
    if (!item || ColumnTableView::keyOf(*item) != key)
        return;
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> held(column);
    if (!keysMayMoveNow([self, held, key] {
            if (self && held && self->keysStillBelongHere())
                self->beginRenameInColumn(held, key);
        }))
        return;
    makeTableFirstResponder(column->tableView(), true);
    column->beginEditingSelectedRow();
}

void ColumnViewController::reloadThenRenameNewItem(const QUrl &url)
{
    const QUrl target = FilePath::standardizedUrl(url);
    const QByteArray targetKey = ColumnTableView::keyOf(target);
    const QByteArray parentKey = FilePath::parent(targetKey);
    reloadColumns(true);
    QPointer<ColumnViewController> self(this);
    performAfterColumnsSettle([self, targetKey, parentKey] {
        if (!self)
            return;
        const FileViewControllerDelegate *pane = self->delegate();
        if ((pane && !pane->isActivePane()) || !self->window() || !self->isVisible())
            return;
        if (!self->m_viewModel || self->m_viewModel->viewMode() != ViewMode::column)
            return;
        for (ColumnTableView *column : std::as_const(self->m_columnViews)) {
            if (!column->directoryURL() || ColumnTableView::keyOf(*column->directoryURL()) != parentKey)
                continue;
            const FileItemList &items = column->itemModel()->items();
            for (qsizetype row = 0; row < items.size(); ++row) {
                if (ColumnTableView::keyOf(*items[row]) != targetKey)
                    continue;
                const FileItemPtr item = items[row];
                column->beginSuppressSelectionDidChange(QStringLiteral("new_folder_rename"));
                column->selectRowsExclusively({int(row)});
                column->endSuppressSelectionDidChange(QStringLiteral("new_folder_rename"));
                column->scrollToRow(int(row), false);
                self->setRetainedSelection(FileItemList{item}, column->columnIndex());
                QPointer<ColumnTableView> held(column);
                if (FileViewControllerDelegate *owner = self->delegate())
                    owner->fileViewSelectionDidChange({item});
                if (!self || !held)
                    return;
                self->openSelectedFolderInNextColumn({item}, held);
                if (self && held)
                    self->beginRenameInColumn(held, targetKey);
                return;
            }
            return;
        }
    });
}
