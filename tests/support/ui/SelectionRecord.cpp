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

// Whether the deepest selection is one folder whose column is open beside it with nothing chosen
// there: the pane may act on that folder (clicked, or Right into it when it is empty) or on
// nothing in it (what was chosen there went, or a click below its rows let it go).
bool endsInAnOpenFolder(const ColumnViewController &view)
{
    const QList<ColumnTableView *> &columns = view.columnViews();
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        const FileItemList selected = columns[i]->selectedItems();
        if (selected.isEmpty())
            continue;
        return selected.size() == 1 && selected.constFirst()->isNavigableFolder() && i + 1 < columns.size();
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
    if (record.isEmpty() && endsInAnOpenFolder(view))
        return testing::AssertionSuccess();
    return heldIsDrawn(record, drawnSelection(view));
}

testing::AssertionResult recordIsDrawn(PaneContainerViewController &pane)
{
    const FileItemList &record = pane.viewModel()->selectedItems().items();
    if (auto *columns = qobject_cast<ColumnViewController *>(pane.currentViewController()))
        return recordIsDrawn(record, *columns);
    return heldIsDrawn(record, drawnSelection(pane));
}
