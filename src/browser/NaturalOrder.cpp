#include "browser/NaturalOrder.h"

#include "platform/ChunkedWork.h"
#include "platform/NaturalTextOrder.h"


namespace {

// Lists shorter than this are sorted on the calling thread alone.
constexpr qsizetype kNaturalOrderMinimumPart = 4096;

void sortByNameKeys(FileItemList &items, bool foldersFirst)
{
    // A key is the name's sort key, led by one byte that puts the folders first when they
    // lead; each thread's own collator makes the keys of its part.
    ChunkedWork::stableSortByKey(
        items, kNaturalOrderMinimumPart,
        [foldersFirst](const FileItemPtr &item, QByteArray &keys) {
            if (foldersFirst)
                keys.append(item->isNavigableFolder() ? '\0' : '\1');
            NaturalTextOrder::appendSortKey(item->name(), keys);
        },
        [](QByteArrayView a, QByteArrayView b) {
            return NaturalTextOrder::compareKeys(a.data(), a.size(), b.data(), b.size()) < 0;
        });
}

} // namespace

void NaturalOrder::sortByName(FileItemList &items)
{
    sortByNameKeys(items, false);
}

void NaturalOrder::sortFoldersFirst(FileItemList &items)
{
    sortByNameKeys(items, true);
}
