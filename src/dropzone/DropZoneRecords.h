#pragma once

#include "fileops/TransferTypes.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

class DropZoneManager;

// The drop zone's records of what a drop brought in or took out. Each call edits the record
// once and saves it once; a save that fails is reported as a failed operation of its own, so
// the user learns that the drop zone forgot where items came from. Main thread only.
namespace DropZoneRecords {

// Items copied into a drop-zone pane, under the names they were stored under.
void recordCopies(DropZoneManager &dropZone, const QList<QUrl> &results, const QDateTime &now);
// Items moved into a drop-zone pane ({where it was, where it is}). An item that was in the drop
// zone already keeps the origin it had; any other records where it came from.
void recordMoves(DropZoneManager &dropZone, const QList<MovedPair> &moved, const QDateTime &now);
// Items moved by a drop elsewhere: the record of each item that lay in the drop-zone folder and
// is no longer inside the drop zone goes; items still in it keep theirs.
void removeEntriesOfItemsThatLeft(DropZoneManager &dropZone, const QList<MovedPair> &moved);
// Items of the drop-zone folder that went away otherwise (to the Trash): their records go; an
// item of one of its subfolders has none, and an entry of its name stays.
void removeEntries(DropZoneManager &dropZone, const QList<QUrl> &items);

} // namespace DropZoneRecords
