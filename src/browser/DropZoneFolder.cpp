#include "browser/DropZoneFolder.h"

#include "dropzone/DropZoneManager.h"
#include "platform/FilePath.h"

#include <QFile>

bool DropZoneFolder::contains(const QByteArray &folder) const
{
    return !path.isEmpty() && FilePath::isSameOrInside(folder, path);
}

DropZoneFolder DropZoneFolder::standard()
{
    return {FilePath::standardized(QFile::encodeName(DropZoneManager::shared().dropZoneFolderPath())),
            DropZoneManager::hiddenFileNames()};
}
