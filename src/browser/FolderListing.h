#pragma once

#include "browser/DropZoneFolder.h"
#include "browser/FileItem.h"
#include "browser/SortDescriptor.h"

#include <QUrl>
#include <memory>
#include <optional>

class DestinationSnapshot;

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
    // The pane's progress tracker's in-flight destinations when the listing started (archives
    // being written hide their scratch files); none reads the shared tracker's.
    std::shared_ptr<const DestinationSnapshot> inFlight;
    // The folder may be a package (a package's own contents window lists it).
    bool listsPackage = false;

    bool isVolumesFolder() const;
    // Synchronous: runs on a worker. A folder that cannot be read lists as empty, with a log line.
    FileItemList run() const;
};
