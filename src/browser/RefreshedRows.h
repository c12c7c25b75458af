#pragma once

#include "browser/FileItem.h"

#include <QList>
#include <optional>
#include <type_traits>
#include <utility>

// How a shown list of items became a refreshed one that holds the same entries: the rows whose
// item is a newer reading of the same entry, and, when the new attributes changed the order,
// the new row of every old row. Views apply it as changed rows and, for a new order, as one
// layout change, so that the selection, the scroll position and an open name editor stay.
class RefreshedRows
{
public:
    // None when after does not hold the same entries as before (by path, each once, each as
    // folder or not and as finished or still being written as before): that change is a new
    // listing, not a refresh.
    static std::optional<RefreshedRows> between(const FileItemList &before, const FileItemList &after);

    // Rows of the new list whose item is not the one the old list had for that entry, ascending.
    const QList<int> &changedRows() const { return m_changedRows; }
    bool isReordered() const { return !m_newRowOfOldRow.isEmpty(); }
    // The new row of each old row; empty when the order is unchanged.
    const QList<int> &newRowOfOldRow() const { return m_newRowOfOldRow; }
    // The changed rows as runs of neighbouring rows (first, last), ascending; beyond maxRuns
    // runs, one run from the first changed row to the last, since a view looks each run up in
    // its rows.
    QList<std::pair<int, int>> changedRuns(int maxRuns = 64) const;

    // Whether after is a newer reading of the entry before that a refresh can show in its row:
    // the same path, as folder or not and as finished or still being written as before.
    static bool isSameEntry(const FileItem &before, const FileItem &after);
    // The new order of after, each row matched to before's by keyOf (a key of the entry's path);
    // none when some row has no match, a match twice, or is not the same entry.
    template <typename PathKey>
    static std::optional<RefreshedRows> reordered(const FileItemList &before, const FileItemList &after,
                                                  PathKey keyOf);

private:

    QList<int> m_changedRows;
    QList<int> m_newRowOfOldRow;
};
