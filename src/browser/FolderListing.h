#pragma once

#include "browser/DropZoneFolder.h"
#include "browser/FileItem.h"
#include "browser/SortDescriptor.h"

#include <QUrl>
#include <optional>

// One listing of a pane's folder, as the worker makes it: the folder's entries (or, for the
// folder where removable volumes are mounted, the volume list in its own order), without the
// drop zone's bookkeeping files, sorted by the pane's order. Everything it needs is copied in
// when the listing starts, so it shares nothing with the main thread.
struct FolderListing
{
    QUrl folder; // standardised
    bool showHiddenFiles = false;
    std::optional<SortDescriptor> sortDescriptor;
    DropZoneFolder dropZone;

    bool isVolumesFolder() const;
    // Synchronous: runs on a worker.
    FileItemList run() const;
};
