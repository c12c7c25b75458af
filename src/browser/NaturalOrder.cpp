#include "browser/NaturalOrder.h"

#include "platform/ChunkedWork.h"
#include "platform/NaturalTextOrder.h"


namespace {

// Lists shorter than this are sorted on the calling thread alone.
constexpr qsizetype kNaturalOrderMinimumPart = 4096;

struct NaturalOrderKey
{
    bool folder;
    QCollatorSortKey name;
};

void sortByNameKeys(FileItemList &items, bool foldersFirst)
{
    // Each thread's own collator makes the keys of its part.
    ChunkedWork::stableSortByKey(
        items, kNaturalOrderMinimumPart,
        [foldersFirst](const FileItemPtr &item) {
            return NaturalOrderKey{foldersFirst && item->isNavigableFolder(),
                                   NaturalTextOrder::collator().sortKey(item->name())};
        },
        [](const NaturalOrderKey &a, const NaturalOrderKey &b) {
            if (a.folder != b.folder)
                return a.folder;
            return a.name.compare(b.name) < 0;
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
