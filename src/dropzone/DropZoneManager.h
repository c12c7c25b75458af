#pragma once

#include "dropzone/PutBackItem.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class FileOperationManager;

// The drop zone: a holding folder ($XDG_DATA_HOME/Vellumarch/DropZone) whose items remember
// where they came from, and its bookkeeping: the record of entries kept in memory (metadata)
// and in "dropzone_metadata.json" between runs. Main thread only.
//
// Whoever changes the record calls saveMetadata right after. The manager itself never creates
// an entry; it only re-keys and prunes them.
class DropZoneManager : public QObject
{
    Q_OBJECT
public:
    enum class FileOperation { Move, Copy };

    struct FileEntry
    {
        std::optional<QString> originalPath; // where a moved item came from; none when copied
        QDateTime addedDate;
        FileOperation operation = FileOperation::Move;

        bool operator==(const FileEntry &) const = default;
    };

    struct Metadata
    {
        QMap<QString, FileEntry> files; // key: the item's file name in the drop-zone folder

        bool operator==(const Metadata &) const = default;
    };

    // The shared instance for the folder under the user's data folder; creating it touches
    // nothing on disk.
    static DropZoneManager &shared();
    // A manager of another folder (tests).
    explicit DropZoneManager(const QString &folderPath, QObject *parent = nullptr);

    // The drop zone's own files, left out of its listings and never emptied to the Trash.
    static const QSet<QString> &hiddenFileNames();
    static QString metadataFileName() { return QStringLiteral("dropzone_metadata.json"); }
    static QString readMeFileName() { return QStringLiteral("README.txt"); }
    static QByteArray readMeText();

    QUrl dropZoneFolderURL() const { return QUrl::fromLocalFile(m_folderPath); }
    QString dropZoneFolderPath() const { return m_folderPath; }
    QString metadataFilePath() const;
    QString keptAsideFolderPath() const;
    // True when path is the drop-zone folder or lies below it (whole path components).
    bool containsPath(const QString &path) const;
    bool containsPath(const QByteArray &path) const;
    // True when path names an item of the drop-zone folder itself. Only such an item can have
    // an entry: an item inside a staged folder is none of the record's business, whatever its
    // name.
    bool holdsDirectly(const QByteArray &path) const;

    // Creates the folder with ".noindex" and "README.txt" where missing, then loads the record.
    void ensureDropZoneFolder();
    // Replaces the record with the file's content. A file that cannot be read whole reads as
    // the empty record; an entry that cannot be decoded is left out. Either way the file is
    // kept aside before the next save replaces it, as "<file name>.corrupt-<date>[-<n>]" in the
    // folder that holds the drop-zone folder (keptAsideFolderPath), where no listing shows it.
    void loadMetadata();
    // Writes the record atomically (pretty printed, sorted keys); a failure is only logged.
    // Returns whether the file was written.
    bool saveMetadata();

    const Metadata &metadata() const { return m_metadata; }
    void setMetadata(const Metadata &metadata);
    // In-place edit of the record; subscribers hear of it when the edit ends.
    void modifyMetadata(const std::function<void(Metadata &)> &edit);

    // Entries and orphans.
    void renameEntry(const QString &oldName, const QString &newName);
    std::optional<FileEntry> entryForFileName(const QString &name) const;
    // The entry of the item at path: none unless the item lies directly in the drop-zone folder.
    std::optional<FileEntry> entryForItem(const QByteArray &path) const;
    QStringList namesWithOriginalPath() const;
    // Entries whose folder of origin no longer exists (reads the file system, changes nothing).
    QStringList orphanedFileNames() const;
    // Removes the entries whose item is no longer in the folder; saves when one was removed.
    void pruneMissingEntries();

    // The orphans of a record (any thread; reads the file system).
    static QStringList orphanedFileNames(const Metadata &metadata);
    // The orphans of the record as it is now, found on a worker (a folder of origin on a dead
    // mount must not hold up the window); done runs on the main thread while context lives.
    void findOrphanedFileNames(const QObject *context, std::function<void(const QStringList &)> done) const;

    const QSet<QString> &cachedOrphanedFiles() const { return m_cachedOrphanedFiles; }
    void setCachedOrphanedFiles(const QSet<QString> &names) { m_cachedOrphanedFiles = names; }

    // Re-points an orphan: the entry of fileName gets folderPath + "/" + fileName as its origin,
    // and the record is saved, read back and pruned; fileName leaves the orphan cache when its
    // new folder exists. A folder inside the drop zone is refused, with nothing changed (the
    // item would be put back onto itself). An unknown name changes no entry.
    enum class RespecifyOutcome { done, refused };
    RespecifyOutcome respecifyOriginalLocation(const QString &fileName, const QString &folderPath);

    // Put back. The file operations whose queue, conflict question and undo history it uses:
    // the shared ones unless set.
    void setFileOperationManager(FileOperationManager *operations);
    FileOperationManager &fileOperations() const;
    // Puts the staged items named by urls that have a recorded origin back where they came from
    // (PutBackRun), as one tracked operation with one undo step. completion(allSucceeded) runs
    // once on the main thread: at once, with false, when none of them has an origin, else when
    // the run has ended.
    void putBackFiles(const QList<QUrl> &urls, std::function<void(bool allSucceeded)> completion);
    // The pane's forms: reload runs at the end while context lives, also when nothing went.
    void putBackItems(const QList<QUrl> &urls, const QObject *context, std::function<void()> reload);
    void putBackAll(const QObject *context, std::function<void()> reload);
    // Registers one undo step that takes the moved items back into the drop zone.
    void registerPutBackUndo(const QList<PutBackMove> &moves);
    // The undo: a tracked operation on the file operations' queue that never replaces anything;
    // each item that went back gets a new entry (its origin, now, move). Registers nothing, so
    // there is nothing to redo.
    void undoPutBack(const QList<PutBackMove> &moves);

    // Clean-up at quit, unattended and synchronous (the process ends right after).
    // Puts back what can go back by a rename on its own volume without replacing anything; an
    // orphan, a taken name, an item without origin or on another volume stays, with its entry.
    void safePutBack();
    // Moves every item of the folder except the drop zone's own files to the Trash.
    void trashAll();

signals:
    // The record was assigned or edited.
    void metadataChanged();

private:
    bool keepUnreadableFileAside();

    const QString m_folderPath;
    Metadata m_metadata;
    QSet<QString> m_cachedOrphanedFiles;
    FileOperationManager *m_fileOperations = nullptr;
    bool m_fileNeedsKeepingAside = false;
};
