#pragma once

#include <QList>
#include <QtGlobal>
#include <utility>

// Reordering of a list by the rule the sidebar and the saved workspaces share.
namespace ListMove {

// Moves the entry at from to before position to (a position in the list before the move; the
// length means the end). False, and no change, when either index is out of range.
template <typename T>
bool move(QList<T> &list, qint64 from, qint64 to)
{
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return false;
    T entry = list.takeAt(from);
    list.insert(to > from ? to - 1 : to, std::move(entry));
    return true;
}

} // namespace ListMove
