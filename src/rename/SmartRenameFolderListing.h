#pragma once

#include "rename/SmartRenamePreview.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DirectoryWatcher;

// The entry names of the folders that smart rename's items are in, read on a worker when the
// listing starts and again whenever a folder's watcher reports a change, so a name taken after
// the preview was shown counts as a conflict before anything is renamed. A read that a newer
// read of the same folder has overtaken is dropped. Main thread only.
class SmartRenameFolderListing : public QObject
{
    Q_OBJECT
public:
    using WorkerRunner = std::function<void(std::function<void()> work)>;

    // folders: paths as bytes; repeats are read once.
    explicit SmartRenameFolderListing(const QList<QByteArray> &folders, QObject *parent = nullptr);
    SmartRenameFolderListing(const QList<QByteArray> &folders, WorkerRunner runner, QObject *parent = nullptr);
    ~SmartRenameFolderListing() override;

    // Reads every folder and starts watching them.
    void start();

    const SmartRenamePreview::FolderEntries &entries() const { return m_entries; }
    // Whether every folder has been read at least once (a folder that could not be read counts
    // as read, with no entries: renaming into it fails safely by itself).
    bool isComplete() const;

    // The names in a folder, read from the file system; none when it cannot be read.
    static std::optional<QSet<QByteArray>> readNames(const QByteArray &folder);

signals:
    // A folder's entries were read (again).
    void entriesChanged();

private:
    void readFolder(const QByteArray &folder);
    void applyNames(const QByteArray &folder, quint64 generation, const QSet<QByteArray> &names);

    QList<QByteArray> m_folders;
    WorkerRunner m_runWorker;
    SmartRenamePreview::FolderEntries m_entries;
    QHash<QByteArray, quint64> m_generations;
    std::vector<std::unique_ptr<DirectoryWatcher>> m_watchers;
};
