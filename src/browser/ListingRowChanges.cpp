#include "browser/ListingRowChanges.h"

#include "browser/RefreshedRows.h"

#include <QHash>

namespace {

bool isKept(const FileItemPtr &before, const FileItemPtr &after)
{
    return before == after || (before->path() == after->path() && RefreshedRows::isSameEntry(*before, *after));
}

} // namespace

void ListingRowChanges::addRow(Runs &runs, int row)
{
    if (!runs.isEmpty() && runs.constLast().second + 1 == row)
        runs.last().second = row;
    else
        runs.append({row, row});
}

std::optional<ListingRowChanges> ListingRowChanges::between(const FileItemList &before, const FileItemList &after)
{
    // Entries leave or come in a few places at a time: the rows both lists start and end with are
    // kept without looking them up, and only the rows between are hashed.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && isKept(before[head], after[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && isKept(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    const qsizetype afterEnd = after.size() - tail;
    QHash<QByteArray, int> newRowOf;
    newRowOf.reserve(afterEnd - head);
    for (qsizetype row = head; row < afterEnd; ++row)
        newRowOf.insert(after[row]->path(), int(row));

    ListingRowChanges changes;
    QList<bool> kept(afterEnd - head, false);
    int lastKept = int(head) - 1;
    for (qsizetype row = head; row < before.size() - tail; ++row) {
        const auto found = newRowOf.constFind(before[row]->path());
        if (found == newRowOf.cend() || !isKept(before[row], after[*found])) {
            addRow(changes.m_removed, int(row));
            continue;
        }
        // An entry that moved, or one listed twice, makes this a new listing.
        if (*found <= lastKept)
            return std::nullopt;
        lastKept = *found;
        kept[*found - head] = true;
    }
    for (qsizetype row = head; row < afterEnd; ++row)
        if (!kept[row - head])
            addRow(changes.m_inserted, int(row));
    return changes;
}
