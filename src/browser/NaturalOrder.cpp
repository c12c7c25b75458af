#include "browser/NaturalOrder.h"

#include "platform/NaturalTextOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

void sortByKeys(FileItemList &items, bool foldersFirst)
{
    QCollator &collator = NaturalTextOrder::collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    std::vector<char> isFolder(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        keys.push_back(collator.sortKey(items[i]->name()));
        isFolder[size_t(i)] = foldersFirst && items[i]->isNavigableFolder();
    }
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (isFolder[size_t(a)] != isFolder[size_t(b)])
            return isFolder[size_t(a)] > isFolder[size_t(b)];
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    FileItemList sorted;
    sorted.reserve(items.size());
    for (qsizetype index : order)
        sorted.append(std::move(items[index]));
    items = std::move(sorted);
}

} // namespace

void NaturalOrder::sortByName(FileItemList &items)
{
    sortByKeys(items, false);
}

void NaturalOrder::sortFoldersFirst(FileItemList &items)
{
    sortByKeys(items, true);
}
