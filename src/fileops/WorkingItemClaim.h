#pragma once

#include "fileops/UniqueFd.h"
#include "fileops/WorkingItemRecord.h"

#include <QByteArray>

// An item an operation writes under a working name, held for as long as the operation uses it:
// the lock on the item and the record that proves it ours (see PartialFiles). The owner destroys
// the claim once the item has its final name or is gone, and the record goes with it; a claim
// let go while the item is still where it was recorded keeps its record, so that once this
// process has ended the item is taken for the leftover it is.
class WorkingItemClaim
{
public:
    // lock: a descriptor of the item (may be invalid); recordPath: its record (may be empty);
    // item: what the record names (an item record, or none for a record of copy temporaries).
    WorkingItemClaim(UniqueFd lock, QByteArray recordPath, const WorkingItemRecord &item);
    ~WorkingItemClaim();
    WorkingItemClaim(const WorkingItemClaim &) = delete;
    WorkingItemClaim &operator=(const WorkingItemClaim &) = delete;

    int fd() const { return m_lock.get(); }

    // For an item made under its final name (a copy's folder): it is complete and the person's
    // now, so its record goes at once, while the item stays. False, with errno set and the
    // record kept, when the record could not be removed.
    bool dropRecord();

    // For a compression's scratch folder: writes the record again with the zip tool's scratch
    // file added (WorkingItemRecord::scratchFile). False, with the record as it was, when it has
    // none to add to or could not be written.
    bool recordScratchFile(const WorkingItemRecord::FileIdentity &file);

private:
    bool isItemStillThere() const;

    UniqueFd m_lock;
    QByteArray m_recordPath;
    WorkingItemRecord m_record;
};
