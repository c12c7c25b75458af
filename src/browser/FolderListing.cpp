#include "browser/FolderListing.h"

#include "browser/ItemOrder.h"
#include "platform/FilePath.h"
#include "platform/Log.h"
#include "platform/Volumes.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Why path cannot be listed as a folder.
QString reasonNotAFolder(const QByteArray &path)
{
    struct stat st {};
    const int error = ::stat(path.constData(), &st) != 0 ? errno : ENOTDIR;
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool FolderListing::isVolumesFolder() const
{
    return FilePath::fromUrl(folder) == QFile::encodeName(Volumes::volumesFolderPath());
}

FileItemList FolderListing::run() const
{
    if (isVolumesFolder())
        return FileItem::volumeItems();
    const FileItem item(folder);
    if (!item.isNavigableFolder() && !(listsPackage && item.isDirectory() && item.isPackage())) {
        // The pane would show an empty folder: say why.
        Log::warning(QString(), QStringLiteral("Error reading directory: ") + reasonNotAFolder(FilePath::fromUrl(folder)));
        return {};
    }
    FileItemList items = item.children(showHiddenFiles, inFlight, listsPackage);
    if (dropZone.contains(FilePath::fromUrl(folder))) {
        items.removeIf([this](const FileItemPtr &item) { return dropZone.hiddenFileNames.contains(FilePath::displayText(FilePath::lastComponent(FilePath::fromUrl(item->url())))); });
    }
    // The children come folders first by name; another order sorts them again.
    const ItemOrder order(sortDescriptor);
    if (!order.isChildrenOrder())
        order.sort(items);
    return items;
}
