#pragma once

#include "browser/BrowserViewModelServices.h"
#include "browser/DirectoryWatcher.h"
#include "browser/DropZoneFolder.h"
#include "browser/FileItem.h"
#include "browser/FileItemSet.h"
#include "browser/SearchAttribute.h"
#include "browser/SearchScope.h"
#include "browser/SortDescriptor.h"
#include "browser/ViewMode.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class FolderListing;
class QTimer;

Q_DECLARE_METATYPE(FileItemPtr)
Q_DECLARE_METATYPE(FileItemList)
Q_DECLARE_METATYPE(ViewMode)
Q_DECLARE_METATYPE(SearchScope)
Q_DECLARE_METATYPE(SearchAttribute)

// The state of one pane: the folder it shows, its sorted entries, the selection, the view
// mode, the hidden-files switch, the back and forward history, the folders expanded in the
// list view's outline, the sort order, and the search state. It knows nothing of views: the
// pane subscribes to its properties (with queued connections) and pushes each change on.
//
// Published properties notify on every assignment, also one that stores the value already
// held: objectWillChange() first, then the property's change signal with the new value, and
// only then is the value stored, so a direct subscriber that reads the property still sees
// the old one.
//
// Main thread only. Listing, sorting and reading folders for the outline run on workers; each
// folder load carries a generation number and is published only while it is the newest load
// of the folder still shown.
//
// Entries another program writes to or touches are read again by name and swapped into items
// in place: the same entries, some with newer attributes, and possibly a new order. That
// assignment is published through itemsRefreshed instead of itemsChanged, so that views update
// the changed rows only and keep their rows, selection, scroll position and name editors.
class BrowserViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl currentURL READ currentURL WRITE setCurrentURL NOTIFY currentURLChanged)
    Q_PROPERTY(FileItemList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(FileItemSet selectedItems READ selectedItems WRITE setSelectedItems NOTIFY selectedItemsChanged)
    Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(bool showHiddenFiles READ showHiddenFiles WRITE setShowHiddenFiles NOTIFY showHiddenFilesChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QList<QUrl> navigationHistory READ navigationHistory WRITE setNavigationHistory NOTIFY navigationHistoryChanged)
    Q_PROPERTY(int historyIndex READ historyIndex WRITE setHistoryIndex NOTIFY historyIndexChanged)
    Q_PROPERTY(QUrl activeDirectoryURL READ activeDirectoryURL WRITE setActiveDirectoryURL NOTIFY activeDirectoryURLChanged)
    Q_PROPERTY(bool isSearchMode READ isSearchMode WRITE setIsSearchMode NOTIFY isSearchModeChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(SearchScope searchScope READ searchScope WRITE setSearchScope NOTIFY searchScopeChanged)
    Q_PROPERTY(SearchAttribute searchAttributes READ searchAttributes WRITE setSearchAttributes NOTIFY searchAttributesChanged)
    Q_PROPERTY(bool sequentialSearchEnabled READ sequentialSearchEnabled WRITE setSequentialSearchEnabled NOTIFY sequentialSearchEnabledChanged)

public:
    using Services = BrowserViewModelServices;

    // startURL: the folder to show first; none: the home folder.
    explicit BrowserViewModel(const std::optional<QUrl> &startURL = std::nullopt, Services services = Services(),
                              QObject *parent = nullptr);
    ~BrowserViewModel() override;

    // Published state.
    const QUrl &currentURL() const { return m_currentURL; }
    void setCurrentURL(const QUrl &url);
    const FileItemList &items() const { return m_items; }
    void setItems(const FileItemList &items);
    const FileItemSet &selectedItems() const { return m_selectedItems; }
    void setSelectedItems(const FileItemSet &items);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    bool showHiddenFiles() const { return m_showHiddenFiles; }
    // Every assignment lists the folder again with the new value.
    void setShowHiddenFiles(bool show);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool loading);
    const QList<QUrl> &navigationHistory() const { return m_navigationHistory; }
    void setNavigationHistory(const QList<QUrl> &history);
    int historyIndex() const { return m_historyIndex; }
    void setHistoryIndex(int index);
    // Invalid when absent; readers then use currentURL().
    const QUrl &activeDirectoryURL() const { return m_activeDirectoryURL; }
    void setActiveDirectoryURL(const QUrl &url);
    bool isSearchMode() const { return m_isSearchMode; }
    void setIsSearchMode(bool searchMode);
    const QString &searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    SearchScope searchScope() const { return m_searchScope; }
    void setSearchScope(SearchScope scope);
    SearchAttribute searchAttributes() const { return m_searchAttributes; }
    void setSearchAttributes(SearchAttribute attributes);
    bool sequentialSearchEnabled() const { return m_sequentialSearchEnabled; }
    void setSequentialSearchEnabled(bool enabled);

    // Whether this model lists the package it shows (a package's contents window).
    bool listsPackageContents() const { return m_services.listsPackageContents; }

    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex < m_navigationHistory.size() - 1; }
    qsizetype selectedItemCount() const { return m_selectedItems.size(); }

    // Navigation. Shows another folder; false when it cannot be shown (missing, not a folder,
    // unreadable), and then nothing has changed. prepare runs once the folder is known to be
    // showable, before anything changes.
    bool navigate(const QUrl &url, bool addToHistory = true, const std::function<void()> &prepare = {});
    // One step back. When the folder cannot be shown, the index stays where the step put it.
    void goBack();
    // Enters folders (and links to folders); hands anything else to its default application.
    void openItem(const FileItemPtr &item);
    // Leaving the column view opens the folder that had the focus there.
    void changeViewMode(ViewMode mode);

    // Loading and watching.
    void reloadContents();
    void restartDirectoryWatcher(const QUrl &url);
    int contentsLoadGeneration() const { return m_contentsLoadGeneration; }
    const DirectoryWatcher *directoryWatcher() const { return m_directoryWatcher.get(); }
    // Written by the pane's archive compression only: while above 0, watcher events do not
    // reload but set the pending flag.
    int directoryWatcherReloadSuspendCount() const { return m_reloadSuspendCount; }
    void setDirectoryWatcherReloadSuspendCount(int count) { m_reloadSuspendCount = count; }
    bool hasPendingDirectoryWatcherReload() const { return m_hasPendingReload; }
    void setHasPendingDirectoryWatcherReload(bool pending) { m_hasPendingReload = pending; }

    // Selection. extend false: item alone; true: toggles item. Posts fileSelectionChanged.
    void updateSelection(const FileItemPtr &item, bool extend);
    // Makes items, in their order (a repeated item counts once), the whole selection in one
    // step: one assignment and one fileSelectionChanged, however many items.
    void replaceSelection(const FileItemList &items);

    // The list view's outline.
    const QSet<QUrl> &expandedFolders() const { return m_expandedFolders; }
    void markFolderExpanded(const FileItemPtr &item);
    // Forgets the folder and every expanded folder below it.
    void markFolderCollapsed(const FileItemPtr &item);
    // The children of an outline row, sorted, with the placeholders of running operations.
    // The folder is read once per item, on a worker: until it has been read the answer is
    // empty, and childItemsLoaded(item) tells the outline to ask again.
    FileItemList childItems(const FileItemPtr &item);

    // Sorting.
    const std::optional<SortDescriptor> &currentSortDescriptor() const { return m_sortDescriptor; }
    // Sorts the items (on a worker; they are replaced when the sort is done, unless they
    // changed meanwhile) and forgets the outline's children so they are read in the new order.
    void applySortDescriptor(const SortDescriptor &descriptor);
    // A sorted copy in the current order. Synchronous: for workers and small lists.
    FileItemList sortItems(const FileItemList &items) const;

    // Search mode.
    void updateSearchQuery(const QString &query);
    // Leaves search mode and shows the folder shown before it, without a history entry; when
    // that folder is gone, its nearest existing ancestor, else the home folder.
    void exitSearchMode();
    // Leaves search mode where the model is: the search state is reset and the folder shown
    // before is forgotten. Nothing is listed.
    void leaveSearchModeInPlace();
    const std::optional<QUrl> &preSearchURL() const { return m_preSearchURL; }
    // Search results are never replaced by a listing of the folder: while in search mode every
    // reload (watcher, window, operations) runs this instead, which searches again.
    void setSearchReloadHandler(std::function<void()> handler) { m_searchReloadHandler = std::move(handler); }
    // While in search mode, a navigation to another folder runs this first (none set: the
    // model stays in search mode).
    void setSearchNavigationHandler(std::function<void()> handler) { m_searchNavigationHandler = std::move(handler); }

    // Written by the pane; the model itself does not use it.
    bool isDropZoneMode() const { return m_isDropZoneMode; }
    void setIsDropZoneMode(bool dropZoneMode) { m_isDropZoneMode = dropZoneMode; }

    // Whether url is the user's Trash as the user browses it ($XDG_DATA_HOME/Trash/files).
    static bool isTrashFolder(const QUrl &url);

signals:
    void objectWillChange();
    void currentURLChanged(const QUrl &url);
    void itemsChanged(const FileItemList &items);
    void selectedItemsChanged(const FileItemSet &items);
    void viewModeChanged(ViewMode mode);
    void showHiddenFilesChanged(bool show);
    void isLoadingChanged(bool loading);
    void navigationHistoryChanged(const QList<QUrl> &history);
    void historyIndexChanged(int index);
    void activeDirectoryURLChanged(const QUrl &url);
    void isSearchModeChanged(bool searchMode);
    void searchQueryChanged(const QString &query);
    void searchScopeChanged(SearchScope scope);
    void searchAttributesChanged(SearchAttribute attributes);
    void sequentialSearchEnabledChanged(bool enabled);
    // The children of item have been read: ask childItems(item) again.
    void childItemsLoaded(const FileItemPtr &item);
    // items was assigned the same entries with some of them read anew (and perhaps in a new
    // order): a refresh, not a new listing. Notifies like itemsChanged (objectWillChange first,
    // the value stored after).
    void itemsRefreshed(const FileItemList &items);

private:
    template <typename T, typename Arg>
    void publish(T &field, const T &value, void (BrowserViewModel::*changed)(Arg));

    void showTrashAccessAlert();
    void recordTrashRefusal(const QString &title, const QString &message);
    InFlightOperations &operations() const;

    FolderListing listingFor(const QUrl &folder) const;
    void publishFolderContents(const QUrl &folder, int generation, FileItemList items,
                               const std::optional<SortDescriptor> &sortedWith);
    // Placeholders of in-flight items (an extraction's result) whose operation ended without
    // making the item (failed, cancelled) leave the list; one that succeeded is listed for real by
    // the reload its completion brings.
    void dropEndedPlaceholders();
    void mergeInFlightItems(const QUrl &folder, FileItemList &items) const;
    void onWatcherEvent();
    void reloadForWatcher();
    bool isWatcherListingRunning() const;
    // Entries of the shown folder that another writer changed in place: gathered for a moment,
    // so that a burst of writes reads each entry once, then read again and swapped in.
    void noteChangedItems(const QList<QByteArray> &names);
    void refreshChangedItems();
    using RowIndex = QHash<QByteArray, qsizetype>;
    // Each refreshed item's row (-1: not listed) in the items of itemsRevision, found through index.
    struct ChangedRows
    {
        QList<qsizetype> rows;
        std::shared_ptr<const RowIndex> index;
        quint64 itemsRevision = 0;
    };
    void finishReadingChangedItems(const QUrl &folder, const FileItemList &refreshed, const ChangedRows &found);
    void replaceRefreshedItems(const FileItemList &refreshed, const QList<qsizetype> &rows);
    // Puts the moved items (sorted) back among the others (sorted), after any item they do not
    // go before, as a stable sort of the whole list would.
    static bool isSameUnchangedFolder(const FileItem &before, const FileItem &after);
    FileItemList mergeMovedItems(const FileItemList &kept, const FileItemList &moved) const;
    void finishChildListing(const std::weak_ptr<FileItem> &item, const FileItemList &children,
                            const std::optional<SortDescriptor> &sortedWith);
    void finishSort(quint64 itemsRevision, const std::optional<SortDescriptor> &sortedWith,
                    const FileItemList &sorted);

    Services m_services;

    QUrl m_currentURL;
    FileItemList m_items;
    FileItemSet m_selectedItems;
    ViewMode m_viewMode = ViewMode::list;
    bool m_showHiddenFiles = false;
    bool m_isLoading = false;
    QList<QUrl> m_navigationHistory;
    int m_historyIndex = -1;
    QUrl m_activeDirectoryURL;
    std::unique_ptr<DirectoryWatcher> m_directoryWatcher;
    // As they came, a name perhaps more than once: the worker makes each one once, off the
    // main thread.
    QList<QByteArray> m_changedItemNames;
    QTimer *m_changedItemsTimer = nullptr;
    QElapsedTimer m_changesGatheredSince; // the first of the names gathered came
    QElapsedTimer m_latestChange;
    bool m_isReadingChangedItems = false;
    // The row of each listed entry by path, made by the first refresh of a listing and kept
    // until the items are assigned anew or a refresh moves rows.
    std::shared_ptr<const RowIndex> m_rowIndex;
    // The folder's own changes reload it at most once a while, and never while such a reload is
    // still listing: a job adding or removing thousands of entries would otherwise have the
    // window list the folder and show it again many times a second.
    QTimer *m_watcherReloadTimer = nullptr;
    bool m_watcherReloadOwed = false;
    int m_watcherListingGeneration = 0; // the listing a change started, 0 when none runs
    int m_reloadSuspendCount = 0;
    bool m_hasPendingReload = false;
    int m_contentsLoadGeneration = 0;
    QSet<QUrl> m_expandedFolders;
    std::optional<SortDescriptor> m_sortDescriptor;
    bool m_isDropZoneMode = false;
    bool m_isSearchMode = false;
    QString m_searchQuery;
    SearchScope m_searchScope = SearchScope::currentFolder;
    SearchAttribute m_searchAttributes = SearchAttribute::name;
    bool m_sequentialSearchEnabled = true;
    std::optional<QUrl> m_preSearchURL;
    std::function<void()> m_searchReloadHandler;
    std::function<void()> m_searchNavigationHandler;

    quint64 m_itemsRevision = 0; // raised by every assignment to items
    std::map<const FileItem *, std::weak_ptr<FileItem>> m_childListingsRunning;
};
