#pragma once

#include "browser/FileItem.h"
#include "browser/LocationList.h"

#include <QList>
#include <QUrl>
#include <optional>

// The column state a pane tab keeps in memory (never stored): the folders of the columns,
// their rows as they were, the selections, the active folder and the sideways scroll
// position. Every URL is standardised; the four lists have one entry per column. A selection is
// kept as the column's own items where it comes from the columns: a pane tab captures its columns
// at every change of selection, and thousands of selected items would cost a URL each.
struct RuntimeColumnSnapshot
{
    RuntimeColumnSnapshot(QUrl rootDirectoryURL, QList<QUrl> columnURLs, QList<FileItemList> columnItems,
                          QList<LocationList> selectedURLsByColumn, QList<LocationList> retainedSelectedURLsByColumn,
                          std::optional<QUrl> activeDirectoryURL, double horizontalScrollOffsetX)
        : rootDirectoryURL(std::move(rootDirectoryURL)), columnURLs(std::move(columnURLs)),
          columnItems(std::move(columnItems)), selectedURLsByColumn(std::move(selectedURLsByColumn)),
          retainedSelectedURLsByColumn(std::move(retainedSelectedURLsByColumn)),
          activeDirectoryURL(std::move(activeDirectoryURL)), horizontalScrollOffsetX(horizontalScrollOffsetX)
    {
    }

    QUrl rootDirectoryURL;
    QList<QUrl> columnURLs;
    QList<FileItemList> columnItems;
    QList<LocationList> selectedURLsByColumn;
    QList<LocationList> retainedSelectedURLsByColumn;
    std::optional<QUrl> activeDirectoryURL;
    double horizontalScrollOffsetX = 0;

    // The first selected URL of each column that has a selection, from the left.
    QList<QUrl> selectionChainURLs() const;
};
