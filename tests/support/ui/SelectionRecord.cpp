#include "support/ui/SelectionRecord.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "pane/PaneContainerViewController.h"
#include "platform/FilePath.h"
#include "views/IconViewController.h"
#include "views/ListViewController.h"

#include <QFile>
#include <algorithm>

namespace {

QStringList sortedPaths(const FileItemList &items)
{
    QStringList paths;
    for (const FileItemPtr &item : items)
        paths << QFile::decodeName(FilePath::standardized(item->path()));
    paths.sort();
    return paths;
}

// The selection of the deepest column that draws one.
FileItemList deepestSelection(const ColumnViewController &view)
{
    const QList<ColumnTableView *> &columns = view.columnViews();
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        if (FileItemList selected = (*column)->selectedItems(); !selected.isEmpty())
            return selected;
    return {};
}

// The index of the column that holds the keys, or -1 while they are outside the view's columns.
qsizetype columnWithTheKeys(const ColumnViewController &view)
{
    const QWidget *keys = view.window() ? view.window()->focusWidget() : nullptr;
    const QList<ColumnTableView *> &columns = view.columnViews();
    for (qsizetype i = 0; keys && i < columns.size(); ++i)
        if (keys == columns[i] || columns[i]->isAncestorOf(keys))
            return i;
    return -1;
}

// Whether the deepest selection is one folder whose column is open beside it with nothing chosen
// there, and the keys are not on the folder: Right took them into its column, or a click below
// its rows there let what was chosen go (the keys then stay there, or, by a secondary click in a
// pane that does not act, elsewhere), so the pane acts on nothing in it. With the keys in the
// folder's own column, or one before it, the pane acts on the folder, and an empty record is a
// fault.
bool actsOnNothingInAnOpenFolder(const ColumnViewController &view)
{
    const QList<ColumnTableView *> &columns = view.columnViews();
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        const FileItemList selected = columns[i]->selectedItems();
        if (selected.isEmpty())
            continue;
        const qsizetype keys = columnWithTheKeys(view);
        return selected.size() == 1 && selected.constFirst()->isNavigableFolder() && i + 1 < columns.size()
               && (keys < 0 || keys > i);
    }
    return false;
}

testing::AssertionResult heldIsDrawn(const FileItemList &record, const QStringList &drawn)
{
    const QStringList held = sortedPaths(record);
    if (held == drawn && record.size() == drawn.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the pane holds " << record.size() << " item(s) ["
                                       << held.join(QStringLiteral(", ")).toStdString() << "] where its view draws ["
                                       << drawn.join(QStringLiteral(", ")).toStdString() << "]";
}

} // namespace

QStringList drawnSelection(PaneContainerViewController &pane)
{
    QWidget *view = pane.currentViewController();
    if (auto *list = qobject_cast<ListViewController *>(view))
        return sortedPaths(list->selectedFileItems());
    if (auto *icons = qobject_cast<IconViewController *>(view))
        return sortedPaths(icons->selectedFileItems());
    if (auto *columns = qobject_cast<ColumnViewController *>(view))
        return drawnSelection(*columns);
    return {};
}

QStringList drawnSelection(const ColumnViewController &view)
{
    return sortedPaths(deepestSelection(view));
}

testing::AssertionResult recordIsDrawn(const FileItemList &record, const ColumnViewController &view)
{
    if (record.isEmpty() && actsOnNothingInAnOpenFolder(view))
        return testing::AssertionSuccess();
    testing::AssertionResult result = heldIsDrawn(record, drawnSelection(view));
    if (!result) {
        const qsizetype keys = columnWithTheKeys(view);
        result << "; the keys are "
               << (keys < 0 ? std::string("outside its columns")
                            : "in column " + std::to_string(keys) + " of " + std::to_string(view.columnViews().size()));
    }
    return result;
}

testing::AssertionResult recordIsDrawn(PaneContainerViewController &pane)
{
    const FileItemList &record = pane.viewModel()->selectedItems().items();
    if (auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController()))
        return recordIsDrawn(record, *columns);
    return heldIsDrawn(record, drawnSelection(pane));
}
