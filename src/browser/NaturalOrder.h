#pragma once

#include "browser/FileItem.h"


// Items sorted by name in the natural order of names (NaturalTextOrder), with sort keys built
// once per item so a sort of many items stays cheap. Meant to run off the main thread.
class NaturalOrder
{
public:
    // Stable sort by name in natural order.
    static void sortByName(FileItemList &items);
    // Stable sort: navigable folders first, then by name in natural order; equal names keep
    // their order.
    static void sortFoldersFirst(FileItemList &items);
};
