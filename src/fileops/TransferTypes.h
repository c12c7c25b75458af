#pragma once

#include "fileops/NameConflicts.h"

#include <QList>
#include <QUrl>
#include <functional>

// The values a copy or move passes between its stages.
enum class TransferKind { copy, move };

// One item of a transfer plan: the item and the answer for it (never cancel).
struct TransferPlanEntry
{
    QUrl url;
    ConflictResolution resolution = ConflictResolution::keepBoth;
};

// Where a moved item was (source) and where it is now (destination).
struct MovedPair
{
    QUrl source;
    QUrl destination;
    // For an entry that a merge moved: the source folder of the merge, which the merge removed
    // with its emptied subfolders. Only those folders may be made again to put the entry back;
    // empty for every other move.
    QUrl mergedFolder;
    // The move left special files inside the source folder (they cannot be copied to another
    // volume), so that folder still exists: going back merges the entries into it, moving back
    // only these and replacing nothing.
    bool sourceFolderKept = false;
    // Not an entry but a source folder that the merge of mergedFolder removed once it was
    // empty (destination: the folder it was merged into). Going back it is made again where it
    // was, when absent; going forward again it is removed, once empty.
    bool removedByMerge = false;
    // The .trashinfo of an item moved out of a Trash: it goes with the item when the item goes
    // back there, and is removed again when it leaves.
    QByteArray trashRecord = {};
    bool operator==(const MovedPair &) const = default;
};

// Called once on the main thread with the success flag and the URLs the operation produced.
using TransferCompletion = std::function<void(bool success, const QList<QUrl> &urls)>;
// The same with each produced URL paired with the item it came from ({source, destination}), in
// the order the items were done: a drop matches results to its items by these pairs, since
// names change (keep both) and the order is not the order given (conflicts come last).
using TransferPairsCompletion = std::function<void(bool success, const QList<MovedPair> &results)>;
