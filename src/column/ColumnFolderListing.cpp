#include "column/ColumnFolderListing.h"

#include "browser/ItemOrder.h"
#include "platform/FilePath.h"
#include "progress/FileOperationProgressTracker.h"

#include <dirent.h>

namespace {

bool canReadFolder(const QUrl &folder)
{
    DIR *dir = ::opendir(FilePath::fromUrl(folder).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

} // namespace

ColumnFolderListing::Result ColumnFolderListing::run(const FolderListing &listing)
{
    Result result;
    result.items = listing.run();
    if (!listing.isVolumesFolder() && result.items.isEmpty())
        result.readable = canReadFolder(listing.folder);
    return result;
}

FileItemList ColumnFolderListing::finish(const FolderListing &listing, Result result,
                                         const FileOperationProgressTracker &tracker)
{
    if (listing.isVolumesFolder() || !result.readable)
        return result.items;
    const ItemOrder order(listing.sortDescriptor);
    for (const FileItemPtr &placeholder : tracker.mergeInFlightItems(listing.folder))
        order.insert(result.items, placeholder);
    return result.items;
}
