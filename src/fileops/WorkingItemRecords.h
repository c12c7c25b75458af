#pragma once

#include "fileops/WorkingItemRecord.h"

#include <QByteArray>
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The records of the items this user's programs write beside the user's files, one small file a
// record in the program's data folder ($XDG_DATA_HOME/Vellumarch/Working Items). A writer adds
// its record before the item can outlive it and drops it when the item has its final name or is
// gone; a record left behind names a writer that was killed.
// Reading is for workers: the folder is read again only when it changed, so a sweep costs one
// stat of the folder. What is read is bounded (record count and size); a record that cannot be
// read or decoded proves nothing. Records of items that no longer exist, whose writers ended,
// are removed when the folder is read. Thread-safe.
class WorkingItemRecords
{
public:
    struct Entry
    {
        QByteArray fileName; // in folder()
        WorkingItemRecord record;
    };
    using Snapshot = std::shared_ptr<const std::vector<Entry>>;

    static constexpr int maximumRecords = 4096;
    // A record of copy temporaries whose writer ended is kept this long, since their files are
    // not known one by one; after that, what the copy left stays where it is.
    static constexpr time_t temporariesRecordLifetime = 30 * 24 * 3600;

    // The one store of the process (its cache is what is shared).
    static WorkingItemRecords &shared();
    static QByteArray folder();

    // Writes record as a new file in folder(), complete or not at all: the file's path, or
    // empty when it could not be written.
    static QByteArray write(const WorkingItemRecord &record);
    // Writes record in place of the record file at path (one write() returned), in one step: a
    // reader finds the old record or the new one, never neither. False when it could not; the
    // old record then stays.
    static bool rewrite(const QByteArray &path, const WorkingItemRecord &record);
    // Removes the record file at path (one write() returned). False, with errno set, when a
    // record there could not be removed.
    static bool drop(const QByteArray &path);

    // The records as they are now.
    Snapshot current();

    // Whether the sweeps that prove killed copies' folders (a listing's, the pass at start) are to
    // end where they are: set as the process ends, which waits for every worker, and a proof reads
    // whole files. What a sweep leaves keeps its record for the next start.
    void setSweepsEnded(bool ended) { m_sweepsEnded = ended; }
    bool sweepsEnded() const;
    // Asked by sweepsEnded() too: where a test holds a sweep, or ends it. Empty: none.
    void setSweepStopHook(std::function<bool()> hook);

private:
    // Writes record beside path under an unfinished name, then renames it to path (renameat2's
    // flags); false, with nothing left, when it could not.
    static bool putInPlace(const WorkingItemRecord &record, const QByteArray &path, unsigned int renameFlags);
    Snapshot readAll(const QByteArray &folder) const;
    static std::optional<WorkingItemRecord> readRecord(int folderFd, const char *name);
    // Whether record proves nothing any more: its writer ended, and its item no longer exists
    // on a volume that is there or cannot be told from a later one (or its copy temporaries'
    // time is over).
    static bool isObsolete(const WorkingItemRecord &record, const struct timespec &written);
    // Whether the volume device that held the item at path is there now, as far as the folders
    // above it tell.
    static bool isVolumeThere(const QByteArray &path, dev_t device);

    std::mutex m_mutex;
    std::atomic<bool> m_sweepsEnded = false;
    mutable std::mutex m_sweepMutex;
    std::shared_ptr<const std::function<bool()>> m_sweepStopHook;
    QByteArray m_folder;
    struct stat m_folderInfo {};
    // Read in the same moment the folder last changed: a change within the file system's
    // timestamp granularity would not show in the folder's times, so the next call reads again.
    bool m_mayBeStale = true;
    Snapshot m_snapshot;
};
