#include "support/ui/SelectionRecord.h"

#include "browser/BrowserViewModel.h"
#include "column/ColumnTableView.h"
#include "column/ColumnViewController.h"
#include "column/KeyHandlingTableView.h"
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

FileItemList drawnInColumns(const ColumnViewController &view)
{
    const QList<ColumnTableView *> &columns = view.columnViews();
    const auto holder = std::find_if(columns.begin(), columns.end(),
                                     [](ColumnTableView *column) { return column->tableView()->isFocusedInWindow(); });
    if (holder != columns.end())
        return (*holder)->selectedItems();
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        if (FileItemList selected = (*column)->selectedItems(); !selected.isEmpty())
            return selected;
    return {};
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
        return sortedPaths(drawnInColumns(*columns));
    return {};
}

testing::AssertionResult recordIsDrawn(PaneContainerViewController &pane)
{
    const QStringList held = sortedPaths(pane.viewModel()->selectedItems().items());
    const QStringList drawn = drawnSelection(pane);
    if (held == drawn && pane.viewModel()->selectedItemCount() == drawn.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the pane holds " << pane.viewModel()->selectedItemCount() << " item(s) ["
                                       << held.join(QStringLiteral(", ")).toStdString() << "] where its view draws ["
                                       << drawn.join(QStringLiteral(", ")).toStdString() << "]";
}
