// Keys of the column view: what the controller does with a column's keys and its own.
#include "column/ColumnViewController.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnItemModel.h"
#include "column/ColumnTableView.h"
#include "column/KeyHandlingTableView.h"
#include "model/EnterKeyBehavior.h"
#include "model/Settings.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "platform/UserInputMonitor.h"
#include "views/FileViewControllerDelegate.h"
#include "views/FileViewKeyMap.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Left needs no rows of the column it leaves: it waits only behind keys that wait.
bool keyNeedsColumnRows(const QKeyEvent &event)
{
    return FileViewKeyMap::command(event) != FileViewKeyMap::Command::left;
}

} // namespace

bool ColumnViewController::columnTableViewHoldsKey(ColumnTableView *column, const QKeyEvent *event)
{
    if (m_isDeliveringHeldKey || event->type() != QEvent::KeyPress || FileViewKeyMap::isWindowCommandKey(*event))
        return false;
    // A key sent with the Ctrl+Down that entered a folder acts in that folder, not on the columns
    // about to go (Home and Delete trashed the first row of the folder left).
    if (keysWaitForEnteredFolder()) {
        m_heldKeys->hold(*event);
        return true;
    }
    const bool needsRows = keyNeedsColumnRows(*event);
    if (m_heldKeys->isEmpty()) {
        if (!needsRows || !column->isListing())
            return false;
        // The wait for this listing was given up: the keys act on what the column shows.
        if (column == m_givenUpColumn && column->listingGeneration() == m_givenUpListing)
            return false;
    }
    m_heldKeys->hold(*event, needsRows);
    if (m_heldKeys->size() == 1)
        deliverHeldKeysOnceShown(column);
    return true;
}

void ColumnViewController::deliverHeldKeysOnceShown(ColumnTableView *column)
{
    const quint64 wait = ++m_heldKeysWait;
    m_heldKeysColumn = column;
    QPointer<ColumnViewController> self(this);
    column->performWhenContentsShown([self, wait] {
        if (self && self->m_heldKeysWait == wait)
            self->deliverHeldKeys();
    });
}

std::optional<QUrl> ColumnViewController::awaitedFolder() const
{
    if (!m_viewModel || !m_hasShownPaneFolder || m_viewModel->isSearchMode() || m_columnURLs.isEmpty())
        return std::nullopt;
    const QUrl folder = FilePath::standardizedUrl(m_viewModel->currentURL());
    if (!m_firstColumnAwaitsItems && FilePath::standardizedUrl(m_columnURLs.constFirst()) == folder)
        return std::nullopt;
    return folder;
}

bool ColumnViewController::keysWaitForEnteredFolder()
{
    const std::optional<QUrl> awaited = awaitedFolder();
    if (!awaited || awaited == m_givenUpFolder)
        return false;
    // The keys wait for the folder, not for a column of the chain about to go.
    if (m_heldKeys->isEmpty()) {
        ++m_heldKeysWait;
        m_heldKeysColumn = nullptr;
    }
    return true;
}

void ColumnViewController::firstColumnTookPaneItems()
{
    // Items the pane holds while it reads a folder are those of the folder before.
    if (!m_viewModel || m_viewModel->isLoading() || m_columnURLs.isEmpty()
        || FilePath::standardizedUrl(m_columnURLs.constFirst()) != FilePath::standardizedUrl(m_viewModel->currentURL()))
        return;
    m_firstColumnAwaitsItems = false;
    m_hasShownPaneFolder = true;
    m_givenUpFolder.reset();
    if (m_heldKeys->isEmpty() || m_heldKeysColumn)
        return;
    // On the next turn, once the new columns have taken the keys the view held while they were
    // built.
    const quint64 wait = ++m_heldKeysWait;
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self, wait] {
        if (self && self->m_heldKeysWait == wait && !self->m_columnViews.isEmpty())
            self->deliverHeldKeysOnceShown(self->m_columnViews.constFirst());
    });
}

void ColumnViewController::heldKeysGaveUp()
{
    if (const std::optional<QUrl> awaited = awaitedFolder())
        m_givenUpFolder = awaited;
    ++m_heldKeysWait;
    m_givenUpColumn = m_heldKeysColumn;
    m_givenUpListing = m_heldKeysColumn ? m_heldKeysColumn->listingGeneration() : 0;
    m_heldKeysColumn = nullptr;
}

void ColumnViewController::deliverHeldKeys()
{
    ++m_heldKeysWait;
    m_heldKeysColumn = nullptr;
    QPointer<ColumnViewController> self(this);
    while (self && !m_heldKeys->isEmpty()) {
        // A key handed over entered a folder: the keys after it wait until the first column
        // shows it.
        if (awaitedFolder())
            return;
        // The view holds the keys itself while its columns are built anew; they go on to the
        // column it gives them to.
        if (window() && window()->focusWidget() == this)
            focusActiveColumn();
        ColumnTableView *target = nullptr;
        const QWidget *focused = window() ? window()->focusWidget() : nullptr;
        for (ColumnTableView *column : std::as_const(m_columnViews)) {
            if (focused == column->tableView())
                target = column;
        }
        // The keys went elsewhere meanwhile (a dialog, the program): these were the columns' keys.
        if (!target) {
            m_heldKeys->clear();
            return;
        }
        target->catchUpBeforeKey();
        if (!self || !isLive(target))
            continue;
        if (target->isListing() && m_heldKeys->first().needsRows) {
            deliverHeldKeysOnceShown(target);
            return;
        }
        const HeldKeys::Key held = m_heldKeys->takeFirst();
        m_isDeliveringHeldKey = true;
        HeldKeys::deliver(held, target->tableView());
        if (self)
            m_isDeliveringHeldKey = false;
    }
}

bool ColumnViewController::columnTableViewHandleKeyDown(ColumnTableView *column, QKeyEvent *event)
{
    switch (FileViewKeyMap::command(*event)) {
    case FileViewKeyMap::Command::quickLook:
        if (FileViewControllerDelegate *pane = delegate())
            pane->toggleQuickLook();
        return true;
    case FileViewKeyMap::Command::enter:
        return handleEnterKey(column);
    case FileViewKeyMap::Command::openSelectedFolder: {
        const FileItemPtr item = column->validSelectedItem();
        if (!item || !item->isNavigableFolder())
            return false;
        if (FileViewControllerDelegate *pane = delegate())
            pane->navigateIntoItem(item);
        return true;
    }
    case FileViewKeyMap::Command::left:
        return moveFocusToPreviousColumn(column);
    case FileViewKeyMap::Command::right:
        return moveFocusToNextColumn(column);
    case FileViewKeyMap::Command::moveToTrash:
    case FileViewKeyMap::Command::none:
        break;
    }
    return false;
}

void ColumnViewController::keyPressEvent(QKeyEvent *event)
{
    // While the columns are built anew the view holds the keys itself: a key that comes then goes
    // to the column it gives them to, behind the keys before it, and waits with them for a folder
    // entered.
    const bool holdsKeysInPassing = window() && window()->focusWidget() == this && !m_columnViews.isEmpty();
    if (!m_isDeliveringHeldKey && !FileViewKeyMap::isWindowCommandKey(*event)
        && (holdsKeysInPassing || keysWaitForEnteredFolder() || !m_heldKeys->isEmpty())) {
        const bool first = m_heldKeys->isEmpty();
        m_heldKeys->hold(*event, keyNeedsColumnRows(*event));
        if (first && !awaitedFolder()) {
            const quint64 wait = ++m_heldKeysWait;
            m_heldKeysColumn = nullptr;
            QPointer<ColumnViewController> self(this);
            MainQueue::async(this, [self, wait] {
                if (self && self->m_heldKeysWait == wait)
                    self->deliverHeldKeys();
            });
        }
        event->accept();
        return;
    }
    // The strip's own keys, when no column has the focus.
    switch (FileViewKeyMap::command(*event)) {
    case FileViewKeyMap::Command::quickLook:
        if (FileViewControllerDelegate *pane = delegate())
            pane->toggleQuickLook();
        event->accept();
        return;
    case FileViewKeyMap::Command::enter:
        if (ColumnTableView *column = focusedColumnWithSelection())
            handleEnterKey(column);
        event->accept();
        return;
    case FileViewKeyMap::Command::openSelectedFolder:
        if (ColumnTableView *column = focusedColumnWithSelection()) {
            const FileItemPtr item = column->validSelectedItem();
            FileViewControllerDelegate *pane = delegate();
            if (item && item->isNavigableFolder() && pane)
                pane->navigateIntoItem(item);
        }
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool ColumnViewController::handleEnterKey(ColumnTableView *column)
{
    const FileItemPtr item = column->validSelectedItem();
    if (!item)
        return false;
    const qint64 stored = Settings::shared().defaults().integerForKey(QStringLiteral("enterKeyBehavior"));
    switch (enterKeyBehaviorFromRawValue(stored).value_or(EnterKeyBehavior::rename)) {
    case EnterKeyBehavior::rename:
        column->beginEditingSelectedRow();
        break;
    case EnterKeyBehavior::open:
        if (FileViewControllerDelegate *pane = delegate()) {
            if (item->isNavigableFolder())
                pane->navigateIntoItem(item);
            else
                pane->openItem(item);
        }
        break;
    case EnterKeyBehavior::nextRow: {
        const int count = column->itemModel()->rowCount();
        const int next = std::min(column->selectedRow() + 1, std::max(count - 1, 0));
        column->selectRowsExclusively({next});
        column->scrollToRow(next, false);
        break;
    }
    case EnterKeyBehavior::none:
        break;
    }
    return true;
}

bool ColumnViewController::moveFocusToPreviousColumn(ColumnTableView *column)
{
    const int index = column->columnIndex();
    if (index <= 0 || index - 1 >= m_columnViews.size())
        return false;
    ColumnTableView *previous = m_columnViews[index - 1];
    makeTableFirstResponder(previous->tableView(), true);
    if (previous->selectedRow() >= 0)
        previous->scrollToRow(previous->selectedRow(), false);
    QPointer<ColumnViewController> self(this);
    QPointer<ColumnTableView> target(previous);
    MainQueue::async(this, [self, target] {
        if (self && target)
            self->scrollColumnToVisible(target);
    });
    return true;
}

bool ColumnViewController::moveFocusToNextColumn(ColumnTableView *column)
{
    const FileItemPtr item = column->validSelectedItem();
    if (!item || !item->isNavigableFolder())
        return false;
    const int index = column->columnIndex();
    if (index + 1 >= m_columnViews.size())
        return false;
    ColumnTableView *next = m_columnViews[index + 1];
    QPointer<ColumnTableView> target(next);
    // A column whose rows are still being read gets its first row selected when they arrive, as
    // the key's doing still.
    next->performWhenContentsShown([target, key = UserInputMonitor::shared().currentInput()] {
        const UserInputMonitor::Resumption resumed(key);
        if (target && !target->items().isEmpty())
            target->selectItemExclusively(0);
    });
    makeTableFirstResponder(next->tableView(), true);
    // The column the keys moved into comes into view even when it is empty (no selection, and so
    // no preview, would scroll the strip for it).
    QPointer<ColumnViewController> self(this);
    MainQueue::async(this, [self, target] {
        if (self && target)
            self->scrollColumnToVisible(target);
    });
    return true;
}

void ColumnViewController::openSelectedFolderInNextColumn(const FileItemList &items, ColumnTableView *column)
{
    if (items.size() != 1 || !items.constFirst()->isNavigableFolder() || !column)
        return;
    trimColumnsAfter(column->columnIndex());
    const QUrl folder = openingURL(*items.constFirst());
    openFolderColumn(folder);
    if (m_viewModel)
        m_viewModel->setActiveDirectoryURL(folder);
}
