// The selection chain: restoring a path or a chain of selections, reading the chain, and the
// repairs after deletions and archive results.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/KeyHandlingTableView.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <memory>

namespace {

QByteArray keyOf(const QUrl &url)
{
    return ColumnTableView::keyOf(url);
}

// Whether target lies at or below root (both standardised).
bool isAtOrBelow(const QByteArray &target, const QByteArray &root)
{
    if (target == root)
        return true;
    if (root == "/")
        return target.startsWith('/');
    return target.startsWith(root + '/');
}

bool isSelectedItem(const ColumnTableView &column, const FileItemPtr &item)
{
    const FileItemPtr selected = column.validSelectedItem();
    return selected && ColumnTableView::keyOf(*selected) == ColumnTableView::keyOf(*item);
}

} // namespace

// Restores

void ColumnViewController::restorePath(const QUrl &targetURL)
{
    const QUrl target = FilePath::standardizedUrl(targetURL);
    const QUrl root = FilePath::standardizedUrl(!m_columnURLs.isEmpty() ? m_columnURLs.constFirst()
                                                : m_viewModel                ? m_viewModel->currentURL()
                                                                             : target);
    const QByteArray rootKey = keyOf(root);
    if (!isAtOrBelow(keyOf(target), rootKey))
        return;
    if (keyOf(target) == rootKey) {
        if (m_viewModel)
            m_viewModel->setActiveDirectoryURL(root);
        return;
    }
    QList<QUrl> levels;
    QByteArray current = keyOf(target);
    while (current != rootKey) {
        levels.append(FilePath::toUrl(current));
        const QByteArray parent = FilePath::parent(current);
        if (parent == current)
            return; // the top was reached without meeting the root
        current = parent;
    }
    ChainWalk walk;
    walk.id = ++m_nextWalkId;
    walk.kind = ChainWalk::Kind::path;
    walk.urls = levels;
    walk.remaining = int(levels.size());
    m_walk = walk;
    stepWalk();
}

bool ColumnViewController::restoreSelectionChain(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return false;
    QList<QUrl> chain;
    for (const QUrl &url : urls)
        chain.append(FilePath::standardizedUrl(url));
    for (qsizetype i = 0; i < chain.size() && i < m_columnViews.size(); ++i)
        m_columnViews[i]->setSelectionURLsForNextReload({chain[i]});
    bool firstFound = false;
    if (!m_columnViews.isEmpty()) {
        for (const FileItemPtr &item : m_columnViews.constFirst()->items()) {
            if (ColumnTableView::keyOf(*item) == keyOf(chain.constFirst())) {
                firstFound = true;
                break;
            }
        }
    }
    ChainWalk walk;
    walk.id = ++m_nextWalkId;
    walk.kind = ChainWalk::Kind::chain;
    walk.urls = chain;
    m_walk = walk;
    stepWalk();
    return firstFound;
}

void ColumnViewController::stepWalk()
{
    if (!m_walk)
        return;
    const quint64 id = m_walk->id;
    m_suppressActivationCallbacks = true;
    m_suppressSelectionDelegateCallbacks = true;
    bool waiting = false;
    while (m_walk && m_walk->id == id && m_walk->column < m_columnViews.size()) {
        ColumnTableView *column = m_columnViews[m_walk->column];
        if (column->isListing()) {
            // Its rows are still being read: go on when they are shown.
            m_walk->waitingOn = column;
            QPointer<ColumnViewController> self(this);
            column->performWhenContentsShown([self, id] {
                if (self)
                    self->resumeWalk(id);
            });
            waiting = true;
            break;
        }
        const bool goOn = m_walk->kind == ChainWalk::Kind::path ? stepPathLevel(*m_walk, column)
                                                                 : stepChainPosition(*m_walk, column);
        if (!goOn)
            break;
    }
    m_suppressSelectionDelegateCallbacks = false;
    m_suppressActivationCallbacks = false;
    if (!waiting && m_walk && m_walk->id == id) {
        m_walk.reset();
        onWorkMaybeFinished();
    }
}

void ColumnViewController::resumeWalk(quint64 id)
{
    if (!m_walk || m_walk->id != id)
        return;
    m_walk->waitingOn = nullptr;
    stepWalk();
}

bool ColumnViewController::stepPathLevel(ChainWalk &walk, ColumnTableView *column)
{
    const FileItemList items = column->items();
    if (items.isEmpty())
        return false;
    --walk.remaining;
    const QByteArray wanted = keyOf(walk.urls.at(walk.remaining));
    qsizetype found = -1;
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items[row]->isNavigableFolder() && keyOf(openingURL(*items[row])) == wanted) {
            found = row;
            break;
        }
    }
    if (found < 0)
        return false;
    const int index = walk.column;
    const bool hadNext = index + 1 < m_columnViews.size();
    const FileItemPtr item = items[found];
    if (isSelectedItem(*column, item)) {
        if (!hadNext)
            columnTableViewSelectionDidChange(column, {item}, index);
    } else {
        column->beginSuppressSelectionDidChange(QStringLiteral("restore_path"));
        column->selectItemExclusively(int(found));
        column->endSuppressSelectionDidChange(QStringLiteral("restore_path"));
        columnTableViewSelectionDidChange(column, {item}, index);
    }
    ++walk.column;
    return walk.remaining > 0;
}

bool ColumnViewController::stepChainPosition(ChainWalk &walk, ColumnTableView *column)
{
    if (walk.column >= walk.urls.size())
        return false;
    const FileItemList items = column->items();
    const QByteArray wanted = keyOf(walk.urls.at(walk.column));
    qsizetype found = -1;
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (ColumnTableView::keyOf(*items[row]) == wanted) {
            found = row;
            break;
        }
    }
    if (found < 0)
        return false;
    const int index = walk.column;
    const FileItemPtr item = items[found];
    const bool needsNext = item->isNavigableFolder() && index + 1 >= m_columnViews.size();
    if (isSelectedItem(*column, item)) {
        if (needsNext)
            columnTableViewSelectionDidChange(column, {item}, index);
    } else {
        column->beginSuppressSelectionDidChange(QStringLiteral("restore_chain"));
        column->selectItemExclusively(int(found));
        column->endSuppressSelectionDidChange(QStringLiteral("restore_chain"));
        columnTableViewSelectionDidChange(column, {item}, index);
    }
    ++walk.column;
    return walk.column < walk.urls.size();
}

// Reads

QList<QUrl> ColumnViewController::selectedURLChain() const
{
    QList<QUrl> chain;
    for (const ColumnTableView *column : m_columnViews) {
        const FileItemPtr item = column->validSelectedItem();
        if (!item)
            break;
        chain.append(FilePath::standardizedUrl(item->url()));
    }
    return chain;
}

QList<QUrl> ColumnViewController::effectiveSelectionChain() const
{
    QList<QUrl> chain = selectedURLChain();
    if (!chain.isEmpty())
        return chain;
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        if (i >= m_retainedSelectedURLsByColumn.size() || m_retainedSelectedURLsByColumn[i].isEmpty())
            break;
        chain.append(FilePath::standardizedUrl(m_retainedSelectedURLsByColumn[i].first()));
    }
    return chain;
}

std::optional<ColumnViewController::FolderSelection> ColumnViewController::deepestSelection() const
{
    ColumnTableView::SelectionHead selected;
    std::optional<QUrl> directory;
    for (const ColumnTableView *column : m_columnViews) {
        ColumnTableView::SelectionHead head = column->selectionHead();
        if (head.first) {
            selected = std::move(head);
            directory = column->directoryURL();
        }
    }
    if (!selected.first)
        return std::nullopt;
    FolderSelection result;
    result.selectedURL = FilePath::standardizedUrl(selected.first->url());
    if (directory)
        result.activeDirectory = FilePath::standardizedUrl(*directory);
    if (selected.isOnly && selected.first->isNavigableFolder())
        result.activeDirectory = FilePath::standardizedUrl(openingURL(*selected.first));
    return result;
}

ColumnViewController::FolderSelection ColumnViewController::currentFolderURL() const
{
    if (std::optional<FolderSelection> deepest = deepestSelection())
        return *deepest;
    FolderSelection result;
    qsizetype k = m_retainedSelectedURLsByColumn.size() - 1;
    while (k >= 0 && m_retainedSelectedURLsByColumn[k].isEmpty())
        --k;
    if (k < 0) {
        if (!m_columnURLs.isEmpty())
            result.activeDirectory = FilePath::standardizedUrl(m_columnURLs.constLast());
        return result;
    }
    result.selectedURL = FilePath::standardizedUrl(m_retainedSelectedURLsByColumn[k].first());
    if (k < m_columnURLs.size())
        result.activeDirectory = FilePath::standardizedUrl(m_columnURLs[k]);
    // A remembered folder is where the attention is; a file (or anything unreadable) leaves it
    // with its column's folder.
    const FileItem entry(*result.selectedURL);
    if (entry.isDirectory() && !entry.isPackage())
        result.activeDirectory = result.selectedURL;
    return result;
}

// After deletions and archive results

void ColumnViewController::removeDeletedItems(const QList<QUrl> &urls)
{
    const PathKeySet deleted = LocationList(urls).pathKeys();
    if (deleted.isEmpty())
        return;
    for (qsizetype i = 0; i < m_columnViews.size(); ++i) {
        m_columnViews[i]->dropDeletedItemsFromSelection(deleted);
        if (i < m_retainedSelectedURLsByColumn.size())
            setRetainedSelection(m_retainedSelectedURLsByColumn[i].without(deleted), int(i));
    }
    for (qsizetype j = 0; j < m_columnURLs.size(); ++j) {
        if (!deleted.contains(keyOf(m_columnURLs[j])))
            continue;
        // A deleted root is left to the pane's reload.
        if (j > 0) {
            trimColumnsAfter(int(j) - 1);
            if (!m_columnURLs.isEmpty() && m_viewModel)
                m_viewModel->setActiveDirectoryURL(m_columnURLs.constLast());
        }
        break;
    }
    updatePreview();
}

void ColumnViewController::clearSelectionForArchiveResult()
{
    m_retainedSelectedURLsByColumn = QList<LocationList>(m_columnViews.size());
    for (ColumnTableView *column : std::as_const(m_columnViews)) {
        column->setSelectionURLsForNextReload({});
        column->beginSuppressSelectionDidChange(QStringLiteral("archive_result_prepare"));
        column->selectRowsExclusively({});
        column->endSuppressSelectionDidChange(QStringLiteral("archive_result_prepare"));
    }
}

void ColumnViewController::focusActiveColumn()
{
    ColumnTableView *column = focusedColumnWithSelection();
    if (!column && !m_columnViews.isEmpty())
        column = m_columnViews.constLast();
    if (column)
        makeTableFirstResponder(column->tableView(), true);
}

ColumnTableView *ColumnViewController::focusedColumnWithSelection() const
{
    for (ColumnTableView *column : m_columnViews) {
        if (column->tableView()->isFocusedInWindow() && column->selectedRow() >= 0)
            return column;
    }
    for (qsizetype i = m_columnViews.size() - 1; i >= 0; --i) {
        if (m_columnViews[i]->selectedRow() >= 0)
            return m_columnViews[i];
    }
    return nullptr;
}

bool ColumnViewController::makeTableFirstResponder(KeyHandlingTableView *table, bool retry)
{
    if (!table || !isVisible())
        return false;
    if (table->isFocusedInWindow())
        return true;
    QPointer<ColumnViewController> self(this);
    QPointer<KeyHandlingTableView> waiting(table);
    const bool now = keysMayMoveNow([self, waiting] {
        if (!self || !self->keysStillBelongHere())
            return;
        if (waiting && waiting->isVisible())
            self->makeTableFirstResponder(waiting, true);
        else
            self->focusActiveColumn();
    });
    if (!now)
        return false;
    table->setFocus(Qt::OtherFocusReason);
    const bool took = table->isFocusedInWindow();
    if (!took && retry) {
        QPointer<KeyHandlingTableView> target(table);
        // Once more on the next turn, unless the keys moved meanwhile: they went there as the
        // table showed, or a click elsewhere since is the person's later choice, which a column
        // the keys were sent to before it must not take back.
        auto keysMoved = std::make_shared<bool>(false);
        const QMetaObject::Connection watch = connect(qApp, &QApplication::focusChanged, this,
                                                      [keysMoved] { *keysMoved = true; });
        MainQueue::async(this, [self, target, keysMoved, watch] {
            QObject::disconnect(watch);
            if (self && target && !*keysMoved)
                self->makeTableFirstResponder(target, false);
        });
    }
    return took;
}
