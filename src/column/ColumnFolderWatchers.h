#pragma once

#include "browser/FileItem.h"
#include "browser/FolderListing.h"
#include "column/ColumnFolderListing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

class DirectoryWatcher;
class QTimer;

// Follows the folders that the deeper columns of a column view list, where another program may
// add, remove, rename or rewrite entries (the first column's folder is the pane's model's to
// watch). One watcher per folder, made when the first column listing it opens and removed when
// the last one closes or the owner goes.
//
// Changes are paced as the pane's model paces those of its own folder, so that a program writing
// thousands of files there costs no more: an entry added, removed or renamed is read at once, then
// at most once every 250 ms while more come or a read still runs; entries written in place are
// read a moment after the first such change, or, in a burst of thousands, once it pauses. A read
// lists the whole folder on a worker, as the column's own listing does, and gives back the items
// the columns already show for the entries that did not change, so that only rows whose entries
// changed are new. Main thread only.
class ColumnFolderWatchers : public QObject
{
public:
    static constexpr int kReadIntervalMs = 250;

    struct Hooks
    {
        // The listing of folder (standardised) a column of it would run.
        std::function<FolderListing(const QUrl &folder)> listingOf;
        // The items the columns of folder show now.
        std::function<FileItemList(const QUrl &folder)> shownItems;
        // The folder was read again: its entries in column order, the items still shown kept
        // for the entries that did not change.
        std::function<void(const FolderListing &listing, ColumnFolderListing::Result result)> readAgain;
        // While true, changes are not read (a tool writing into the pane's folders is in charge of
        // the reloads when it ends); the changes meanwhile are dropped.
        std::function<bool()> isSuspended;
    };

    explicit ColumnFolderWatchers(Hooks hooks, QObject *parent = nullptr);
    ~ColumnFolderWatchers() override;

    // Watches exactly these folders from now on: new ones are watched, the others no longer.
    void watchFolders(const QList<QUrl> &folders);
    // The folders watched, standardised, in path order.
    QList<QUrl> watchedFolders() const;
    // Reads every watched folder once more, as a change of its entries would (unless suspended):
    // for columns put back with the rows they had some time ago, which changes made meanwhile
    // would otherwise never reach.
    void readEveryFolderAgain();
    // A watched folder that was removed is there again (its parent lists it once more): the watch
    // that went with the removed folder is made anew on this one, which is read once.
    void followFolderMadeAgain(const QUrl &folder);

    // The entries read anew take the place of the shown items for the entries that did not
    // change (same path, type and attributes), so that those rows keep their item. Synchronous.
    static void keepUnchangedItems(const FileItemList &shown, FileItemList &read);

private:
    struct Folder;

    std::unique_ptr<DirectoryWatcher> makeWatcher(const QByteArray &key, const QUrl &url);
    void onEntriesChanged(const QByteArray &key);
    void onItemsChanged(const QByteArray &key, qsizetype count);
    void readWhenDue(const QByteArray &key);
    void startRead(Folder &folder);
    void finishRead(const QByteArray &key, quint64 generation, const FolderListing &listing,
                    ColumnFolderListing::Result result);
    Folder *folderOf(const QByteArray &key);

    Hooks m_hooks;
    std::map<QByteArray, std::unique_ptr<Folder>> m_folders; // by standardised path
    quint64 m_nextReadGeneration = 0;
};
