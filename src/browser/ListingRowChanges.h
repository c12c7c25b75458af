#pragma once

#include "browser/FileItem.h"

#include <QList>
#include <optional>
#include <utility>

// How a shown listing of a folder became a newer listing of the same folder by entries leaving
// and coming only: the old rows that leave and the new rows that come, as runs of neighbouring
// rows. The entries both lists hold keep their order, so a view removes and inserts those runs
// and keeps its other rows (and their selection, scroll position and open folders) as they are;
// what is left differs from the new listing only by newer readings of the same entries, which a
// view applies as a refresh (see RefreshedRows).
class ListingRowChanges
{
public:
    using Runs = QList<std::pair<int, int>>; // (first, last), ascending

    // None when the entries both hold are not in the same order: that change is a new listing. An entry that became a folder or a file, or
    // finished being written, leaves and comes again, since a refresh keeps such rows as they were.
    static std::optional<ListingRowChanges> between(const FileItemList &before, const FileItemList &after);

    // Rows of before that leave.
    const Runs &removedRuns() const { return m_removed; }
    // Rows of after that come, numbered as in after.
    const Runs &insertedRuns() const { return m_inserted; }
    bool isEmpty() const { return m_removed.isEmpty() && m_inserted.isEmpty(); }

private:
    static void addRow(Runs &runs, int row);

    Runs m_removed;
    Runs m_inserted;
};
