#pragma once

#include "fileops/FileError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

// Copies one item (a file, a symbolic link or a folder with everything in it) to a new path,
// keeping what cp -a keeps, without ever replacing anything:
// - the source is opened without following links and checked to be the entry that was listed;
// - folders and links are created exclusively (mkdirat, symlinkat) through the folder's
//   descriptor, a folder with a restrictive mode that is opened up at the end;
// - a file's data is written into an unnamed file (O_TMPFILE, mode 0600) in its destination
//   folder and linked to its final name (linkat, which never replaces) only once data, times,
//   attributes and mode are complete, so that a crash leaves nothing behind at all; progress
//   measures it through InFlightFiles meanwhile. Where the file system cannot make unnamed
//   files, the data goes under a hidden temporary name (TemporaryName), created exclusively
//   with mode 0600, locked while written and recorded as this process's (PartialFiles, so that
//   only a killed copy's leftover is ever removed), and renamed without replacing
//   (RENAME_NOREPLACE) when complete.
//   Either way a crash never leaves a partial file under a final name, and a final name taken
//   meanwhile fails with EEXIST at that name;
// - file data is cloned (FICLONE) where the file system can, else copied with copy_file_range in
//   chunks of 1 MiB, else with read and write; holes stay holes;
// - a file whose size, modification or change time differs once its data is copied (another
//   program cut, grew or rewrote it meanwhile) fails as changed, and its copy never gets a name;
// - times, then user.* extended attributes, then the mode, then the POSIX ACLs (a folder's
//   default ACL too) are applied last; where an ACL cannot be carried, the group bits are
//   narrowed to what the ACL granted the owning group, never widened to its mask; a volume that
//   keeps no Unix permissions (FUSE vfat, gvfs's paths to phones and shares, kernel FAT for the
//   special bits) and refuses a mode or time change leaves the item as it gives it, as cp does;
// - symbolic links are recreated, never followed; sockets, FIFOs and devices are refused: as
//   the item itself, the copy fails; inside a folder, only that entry is left out (see
//   refused()) and the rest is copied;
// - every call is checked, the close of a written file included.
// Unlike cp -a, hard links are not kept: entries are copied one by one, so every link to one
// file becomes a file of its own.
// The regular files of a folder the copy made are copied on a few threads of the copier's own
// (CopyWorkers), started in the order of the folder's listing, each through its own temporary
// and no-replace link as above; folders and links are made by the calling thread as it walks,
// which hands over a folder's files before it goes down into its subfolders, and a folder's
// times, attributes and mode are applied once every entry in it is complete.
// The copy returns only when every file it started is finished. Should several entries fail,
// the failure reported is the one a copy entry by entry would have met first: a file listed
// after a failed entry is never started, one listed before it still is.
// The cancel check runs before every folder entry, every file and every chunk, on whichever
// thread copies it, possibly on several at once. A copy that fails or is cancelled removes the
// temporary files it was writing and leaves the rest of what it wrote; createdDestination()
// tells the caller whether the destination item is this copy's own (and so may be removed).
// A folder the copy makes as the destination is recorded as this process's working item, with
// the source it copies (PartialFiles), before its first entry: a copy cut off where no clean-up
// follows (a kill, a quit whose wait ran out) leaves a folder the next start proves its own and
// removes. The record goes once the folder is complete; after a failure, it goes with the
// copier once the caller removed the folder, and stays for whatever the removal left.
// Not thread-safe: one copier per worker.
class CopyWorkers;
class WorkingItemClaim;

class DataCopier
{
public:
    using CancelCheck = std::function<bool()>;
    // Called on the copying thread once a file's data has arrived, before the copy is checked
    // against its source and given its name.
    using DataArrived = std::function<void(const QByteArray &sourcePath)>;

    struct Options
    {
        CancelCheck isCancelled;
        // Remember every source entry copied, so that a move can later remove exactly those.
        bool recordCopiedEntries = false;
        // Write files unnamed where the file system allows it; false always uses the named
        // temporary, as on a file system without O_TMPFILE.
        bool unnamedFiles = true;
        // Threads that copy the files of the folders a copy makes; 0 copies every file on the
        // calling thread, one after the other. Negative: CopyWorkers::automaticThreadCount().
        int fileThreads = -1;
        // Clone file data where the file system can; false always copies it, as on a file system
        // that cannot clone.
        bool cloneData = true;
        // The seam where a test changes the source, or holds the copy, meanwhile.
        DataArrived dataArrived = nullptr;
        // The destination folder's record stays after a complete copy until
        // releaseDestination(): a move lets it go only as its source starts to go.
        bool holdDestinationRecord = false;
    };

    // What a copied source entry looked like when it was copied.
    struct EntryStamp
    {
        struct timespec modified;
        off_t size;
        bool refused = false; // a special file left out of the copy: it stays at the source
    };
    struct FileId
    {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId &other) const = default;
    };
    struct FileIdHash
    {
        size_t operator()(const FileId &id) const { return std::hash<ino_t>()(id.inode) ^ (size_t(id.device) << 1); }
    };
    using CopiedEntries = std::unordered_map<FileId, EntryStamp, FileIdHash>;

    // A special file inside a copied folder that was left out.
    struct Refusal
    {
        QByteArray source; // paths in bytes
        QByteArray target; // where it would have gone
        FileError error;
    };

    static constexpr size_t chunkSize = 1024 * 1024;

    DataCopier();
    explicit DataCopier(Options options);
    ~DataCopier();
    DataCopier(const DataCopier &) = delete;
    DataCopier &operator=(const DataCopier &) = delete;

    // source: the item to copy; destination: the full path of the copy, which must not exist.
    // Both are paths in bytes, exactly as the file system names them.
    FileError copy(const QByteArray &source, const QByteArray &destination);

    bool createdDestination() const { return m_createdDestination; }
    // After a complete copy with holdDestinationRecord: the destination is the caller's to keep,
    // and its record goes. False, with errno set and the record kept, when it could not go.
    bool releaseDestination();
    const CopiedEntries &copiedEntries() const { return m_copied; }
    // The entries left out of the last copy, in the order met.
    const std::vector<Refusal> &refused() const { return m_refused; }

private:
    struct Place
    {
        int dirFd;
        const char *name;
        QByteArray path; // the entry's whole path, for messages and refusals
    };

    static constexpr quint64 noFailure = ~quint64(0);
    struct Folder;
    using FolderPtr = std::shared_ptr<Folder>;
    // A regular file of a folder, handed to the workers; step is its place in the walk.
    struct FolderFile
    {
        QByteArray name;
        struct stat info;
        QByteArray sourcePath;
        QByteArray targetPath;
        quint64 step;
    };

    FileError copyEntry(const Place &from, const struct stat &info, const Place &to, bool topLevel,
                        const FolderPtr &parent = {});
    FileError copyFile(const Place &from, const struct stat &info, const Place &to, bool topLevel);
    FileError copyFolder(const Place &from, const struct stat &info, const Place &to, bool topLevel,
                         const FolderPtr &parent);
    FileError copyFolderEntries(const FolderPtr &folder, const Place &from, const Place &to);
    FileError copyLink(const Place &from, const struct stat &info, const Place &to, bool topLevel);
    void copyFolderFile(const FolderPtr &folder, const FolderFile &file);
    void finishStep(const FolderPtr &folder);
    void finishFolder(const FolderPtr &folder);
    void fail(quint64 step, const FileError &error);
    bool failedBefore(quint64 step) const { return m_failedStep.load(std::memory_order_acquire) < step; }
    FileError copyContents(int in, int out, const struct stat &info, const QByteArray &sourcePath,
                           const QByteArray &targetPath);
    FileError copyRange(int in, int out, off_t from, off_t to, const QByteArray &sourcePath,
                        const QByteArray &targetPath);
    FileError copyRangeByReadWrite(int in, int out, off_t offset, off_t to,
                                   const QByteArray &sourcePath, const QByteArray &targetPath);
    FileError copyExtendedAttributes(int in, int out, const QList<QByteArray> &names, const QByteArray &targetPath);
    FileError applyAttributes(int out, const struct stat &info, const QByteArray &targetPath, int in);
    FileError applyModeAndAccessLists(int out, const struct stat &info, const QByteArray &targetPath, int in,
                                      const QList<QByteArray> &names);
    int createTemporary(int dirFd, QByteArray *name);
    int createUnnamed(int dirFd);
    bool linkUnnamed(int fd, int dirFd, const char *name);
    void record(const struct stat &info, bool refused = false);
    bool cancelled() const { return m_options.isCancelled && m_options.isCancelled(); }

    Options m_options;
    bool m_createdDestination = false;
    std::atomic<bool> m_destinationLacksAttributes = false;
    std::atomic<bool> m_emptyPathRefused = false; // linkat(AT_EMPTY_PATH) refused: link through /proc
    bool m_createdItemsInherit = true; // the destination folder may hand down ACL entries
    FileId m_topFolder{0, 0};
    std::shared_ptr<WorkingItemClaim> m_destinationClaim; // the destination folder's record, while it counts
    std::vector<Refusal> m_refused;

    // The walk (the calling thread only).
    CopyWorkers *m_workers = nullptr; // during copy()
    quint64 m_step = 0;               // the last step of the walk given a number
    int m_walkDepth = 0;              // folders the walk is inside

    // Shared with the workers.
    mutable std::mutex m_mutex;
    std::atomic<quint64> m_failedStep = noFailure; // the earliest failed step; none: the largest number
    FileError m_failure;                // its failure (m_mutex)
    std::atomic<int> m_openFolders = 0; // folders made and not yet let go of
    // Source devices whose files FICLONE refused in this copy (the destination is one device).
    std::vector<dev_t> m_cloneRefusedDevices; // m_mutex
    static constexpr dev_t noDevice = ~dev_t(0);
    std::atomic<dev_t> m_lastCloneRefusedDevice = noDevice; // the last one of them
    CopiedEntries m_copied;                   // m_mutex
    std::vector<std::vector<char>> m_buffers; // read-and-write buffers not in use (m_mutex)
};
