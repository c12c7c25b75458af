#pragma once

#include "browser/FileItem.h"

// Items lent to a worker, which must hand them back to the main thread with its answer.
//
// Only the main thread may let an item go: the last reference dropped frees the item's icons and
// thumbnails, which belong to the GUI thread. A worker that merely copied the items it was lent
// would drop its copy when its task ends, and should the model have let the items go meanwhile,
// the worker would free them. So the worker takes() the items and moves them into its answer; a
// loan still holding items when it ends off the main thread is a fault, asserted in debug builds.
class ItemsOnLoan
{
public:
    explicit ItemsOnLoan(FileItemList items);
    ItemsOnLoan(const ItemsOnLoan &) = default;
    ItemsOnLoan(ItemsOnLoan &&other) noexcept;
    ItemsOnLoan &operator=(const ItemsOnLoan &) = delete;
    ItemsOnLoan &operator=(ItemsOnLoan &&) = delete;
    ~ItemsOnLoan();

    // The items, leaving the loan empty: the caller moves them on into its answer.
    FileItemList take();

private:
    FileItemList m_items;
};
