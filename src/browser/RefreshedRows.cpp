#include "browser/RefreshedRows.h"

#include <QHash>

namespace {

// The same bytes (shared, not copied) are the same path, found without reading it: a refresh
// hands each entry read anew the path of the item it replaces.
const char *pathBytes(const FileItem &item)
{
    return item.path().constData();
}

const QByteArray &pathText(const FileItem &item)
{
    return item.path();
}

bool isSamePath(const FileItem &before, const FileItem &after)
{
    return pathBytes(before) == pathBytes(after) || before.path() == after.path();
}

} // namespace

bool RefreshedRows::isSameEntry(const FileItem &before, const FileItem &after)
{
    return isSamePath(before, after) && before.isDirectory() == after.isDirectory()
           && before.isInProgress() == after.isInProgress();
}

std::optional<RefreshedRows> RefreshedRows::between(const FileItemList &before, const FileItemList &after)
{
    if (before.size() != after.size())
        return std::nullopt;
    RefreshedRows rows;
    qsizetype firstMoved = -1;
    // The usual refresh keeps the order: one pass comparing pointers, and paths only where they differ.
    for (qsizetype i = 0; i < after.size() && firstMoved < 0; ++i) {
        if (before[i] == after[i])
            continue;
        if (isSamePath(*before[i], *after[i])) {
            if (!isSameEntry(*before[i], *after[i]))
                return std::nullopt;
            rows.m_changedRows.append(int(i));
        } else {
            firstMoved = i;
        }
    }
    if (firstMoved < 0)
        return rows;
    // Matched by shared path bytes first; where some path was copied, by the paths' text.
    if (std::optional<RefreshedRows> moved = reordered(before, after, pathBytes))
        return moved;
    return reordered(before, after, pathText);
}

template <typename PathKey>
std::optional<RefreshedRows> RefreshedRows::reordered(const FileItemList &before, const FileItemList &after,
                                                      PathKey keyOf)
{
    QHash<std::decay_t<std::invoke_result_t<PathKey, const FileItem &>>, int> oldRowOf;
    oldRowOf.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        oldRowOf.insert(keyOf(*before[i]), int(i));
        if (oldRowOf.size() != i + 1)
            return std::nullopt; // an entry listed twice
    }
    RefreshedRows rows;
    rows.m_newRowOfOldRow = QList<int>(before.size(), -1);
    for (qsizetype row = 0; row < after.size(); ++row) {
        const auto found = oldRowOf.constFind(keyOf(*after[row]));
        if (found == oldRowOf.cend() || rows.m_newRowOfOldRow[*found] >= 0)
            return std::nullopt; // a new entry, or one listed twice
        const FileItemPtr &old = before[*found];
        if (old != after[row] && !isSameEntry(*old, *after[row]))
            return std::nullopt;
        rows.m_newRowOfOldRow[*found] = int(row);
        if (old != after[row])
            rows.m_changedRows.append(int(row));
    }
    return rows;
}

QList<std::pair<int, int>> RefreshedRows::changedRuns(int maxRuns) const
{
    QList<std::pair<int, int>> runs;
    for (const int row : m_changedRows) {
        if (!runs.isEmpty() && runs.constLast().second + 1 == row)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    if (runs.size() <= maxRuns || maxRuns < 1)
        return runs;
    // A view walks the rows of every run it is told of until it has covered what it shows: one
    // run over them all costs it no more than the rows up to its last shown one.
    return {{runs.constFirst().first, runs.constLast().second}};
}
