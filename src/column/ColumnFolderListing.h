#pragma once

#include "browser/FileItem.h"
#include "browser/FolderListing.h"

class FileOperationProgressTracker;

// The listing of one folder level of the column view, read on a worker: the folder's entries
// (hidden ones only when the pane shows them, without the scratch files of an archive being
// written and without the drop zone's own files), then, back on the main thread, rows for the
// items that operations are still creating there, all in the column order (navigable folders
// first, then names in natural order; column 0 follows the pane's own order).
class ColumnFolderListing
{
public:
    struct Result
    {
        FileItemList items;
        // False when the folder could not be read: it lists as empty, without placeholders.
        bool readable = true;
    };

    // Synchronous: runs on a worker.
    static Result run(const FolderListing &listing);
    // Main thread: adds the placeholders of in-flight items and gives the rows to show.
    static FileItemList finish(const FolderListing &listing, Result result, const FileOperationProgressTracker &tracker);
};
