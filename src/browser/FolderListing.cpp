#include "browser/FolderListing.h"

#include "browser/FilePath.h"
#include "browser/ItemOrder.h"
#include "platform/Volumes.h"

#include <QFile>

bool FolderListing::isVolumesFolder() const
{
    return FilePath::fromUrl(folder) == QFile::encodeName(Volumes::volumesFolderPath());
}

FileItemList FolderListing::run() const
{
    if (isVolumesFolder())
        return FileItem::volumeItems();
    FileItemList items = FileItem(folder).children(showHiddenFiles);
    if (dropZone.contains(FilePath::fromUrl(folder))) {
        items.removeIf([this](const FileItemPtr &item) { return dropZone.hiddenFileNames.contains(FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(item->url())))); });
    }
    ItemOrder(sortDescriptor).sort(items);
    return items;
}
