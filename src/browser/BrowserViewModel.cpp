#include "browser/BrowserViewModel.h"

#include "browser/ChangeBurst.h"
#include "browser/FileAttributes.h"
#include "browser/FolderListing.h"
#include "browser/InFlightOperations.h"
#include "browser/ItemOrder.h"
#include "browser/ItemsOnLoan.h"
#include "browser/TrashAccessAlertPresenter.h"
#include "browser/UrlHelpers.h"
#include "model/AppNotification.h"
#include "platform/ByteArrayHash.h"
#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/ReleasedMemory.h"
#include "platform/Trash.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QUrl standardized(const QUrl &url)
{
    return FilePath::standardizedUrl(url);
}

bool isExistingFolder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode); // follows a final link
}

bool isReadable(const QByteArray &path)
{
    return ::access(path.constData(), R_OK) == 0;
}

// The least time between two reloads the folder's own changes start.
constexpr int kWatcherReloadIntervalMs = 250;

// Changed entries numbering at least one in this many of the items are found by a walk of the
// items rather than through an index by path.
constexpr qsizetype kWalkInsteadOfIndexShare = 8;

// The entries named, read again in the folder; an entry that is gone or unreadable is left out
// (its removal is a change of names, which lists the folder again). Runs on a worker.
FileItemList readItems(const QByteArray &folder, const ByteArraySet &names)
{
    FileItemList items;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return items;
    const QSet<QByteArray> hiddenNames = FileAttributes::hiddenNamesAt(dirFd);
    for (const QByteArray &name : names)
        if (const std::optional<FileItem::Attributes> attributes = FileAttributes::readAt(dirFd, name, hiddenNames))
            items.append(std::make_shared<FileItem>(FilePath::join(folder, name), *attributes));
    ::close(dirFd);
    return items;
}

// The row of every listed entry by path (in-flight placeholders left out).
std::shared_ptr<const QHash<QByteArray, qsizetype>> rowIndexOf(const FileItemList &items)
{
    auto index = std::make_shared<QHash<QByteArray, qsizetype>>();
    index->reserve(items.size());
    for (qsizetype row = 0; row < items.size(); ++row)
        if (!items[row]->isInProgress())
            index->insert(items[row]->path(), row);
    return index;
}

// The row of each item of refreshed in the items index was made of; -1 for one not listed.
QList<qsizetype> rowsOfItems(const QHash<QByteArray, qsizetype> &index, const FileItemList &refreshed)
{
    QList<qsizetype> rows;
    rows.reserve(refreshed.size());
    for (const FileItemPtr &item : refreshed)
        rows.append(index.value(item->path(), -1));
    return rows;
}

// A row of the items, with its entry's path and its name in the folder.
struct NamedRow
{
    qsizetype row;
    QByteArray path;
    QByteArray name;
};

// The rows of shown whose entry is in folder and one of names, ascending, with the paths and
// names (taken while they are at hand: walking 40,000 items again later would fetch each from
// memory anew).
QList<NamedRow> rowsNamed(const FileItemList &shown, const QByteArray &folder, const ByteArraySet &names)
{
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    QList<NamedRow> rows;
    for (qsizetype row = 0; row < shown.size(); ++row) {
        const FileItem &item = *shown[row];
        const QByteArray &path = item.path();
        if (item.isInProgress() || path.size() <= prefix.size() || !path.startsWith(prefix))
            continue;
        const char *name = path.constData() + prefix.size();
        const qsizetype length = path.size() - prefix.size();
        if (std::memchr(name, '/', size_t(length)))
            continue; // deeper down
        // Looked up in place, without copying the name out of the path.
        const auto found = names.find(QByteArrayView(name, length));
        if (found != names.cend())
            rows.append(NamedRow{row, path, *found});
    }
    return rows;
}

// The entries at candidates read again, and the row of each one read: an entry that
// is gone or unreadable is left out, as readItems leaves it out. Runs on a worker.
FileItemList readItemsAtRows(const QByteArray &folder, const QList<NamedRow> &candidates, QList<qsizetype> *rows)
{
    FileItemList items;
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return items;
    const QSet<QByteArray> hiddenNames = FileAttributes::hiddenNamesAt(dirFd);
    items.reserve(candidates.size());
    rows->reserve(candidates.size());
    for (const auto &[row, path, name] : candidates) {
        if (const std::optional<FileItem::Attributes> attributes = FileAttributes::readAt(dirFd, name, hiddenNames)) {
            // The shown item's path, shared: the views find the entry by these very bytes.
            items.append(std::make_shared<FileItem>(path, *attributes));
            rows->append(row);
        }
    }
    ::close(dirFd);
    return items;
}

} // namespace

BrowserViewModel::BrowserViewModel(const std::optional<QUrl> &startURL, Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    m_currentURL = startURL ? *startURL : QUrl::fromLocalFile(QDir::homePath());
    m_activeDirectoryURL = m_currentURL;
    m_changedItemsTimer = new QTimer(this);
    m_changedItemsTimer->setSingleShot(true);
    connect(m_changedItemsTimer, &QTimer::timeout, this, &BrowserViewModel::refreshChangedItems);
    m_watcherReloadTimer = new QTimer(this);
    m_watcherReloadTimer->setSingleShot(true);
    m_watcherReloadTimer->setInterval(kWatcherReloadIntervalMs);
    connect(m_watcherReloadTimer, &QTimer::timeout, this, [this] {
        if (m_watcherReloadOwed && !isWatcherListingRunning())
            reloadForWatcher();
    });
    NotificationCenter::shared().addObserver(AppNotification::toggleHiddenFiles, this,
                                             [this](const Notification &) { setShowHiddenFiles(!m_showHiddenFiles); });
    NotificationCenter::shared().addObserver(AppNotification::transferStateChanged, this,
                                             [this](const Notification &) { dropEndedPlaceholders(); });
    navigate(m_currentURL, true);
}

BrowserViewModel::~BrowserViewModel()
{
    if (m_directoryWatcher)
        m_directoryWatcher->stop();
}

template <typename T, typename Arg>
void BrowserViewModel::publish(T &field, const T &value, void (BrowserViewModel::*changed)(Arg))
{
    const T newValue = value; // value may refer to the field itself
    emit objectWillChange();
    emit(this->*changed)(newValue);
    field = newValue;
}

void BrowserViewModel::setCurrentURL(const QUrl &url) { publish(m_currentURL, url, &BrowserViewModel::currentURLChanged); }
void BrowserViewModel::setSelectedItems(const FileItemSet &items) { publish(m_selectedItems, items, &BrowserViewModel::selectedItemsChanged); }
void BrowserViewModel::setViewMode(ViewMode mode) { publish(m_viewMode, mode, &BrowserViewModel::viewModeChanged); }
void BrowserViewModel::setIsLoading(bool loading) { publish(m_isLoading, loading, &BrowserViewModel::isLoadingChanged); }
void BrowserViewModel::setNavigationHistory(const QList<QUrl> &history) { publish(m_navigationHistory, history, &BrowserViewModel::navigationHistoryChanged); }
void BrowserViewModel::setHistoryIndex(int index) { publish(m_historyIndex, index, &BrowserViewModel::historyIndexChanged); }
void BrowserViewModel::setActiveDirectoryURL(const QUrl &url) { publish(m_activeDirectoryURL, url, &BrowserViewModel::activeDirectoryURLChanged); }
void BrowserViewModel::setIsSearchMode(bool searchMode) { publish(m_isSearchMode, searchMode, &BrowserViewModel::isSearchModeChanged); }
void BrowserViewModel::setSearchQuery(const QString &query) { publish(m_searchQuery, query, &BrowserViewModel::searchQueryChanged); }
void BrowserViewModel::setSearchScope(SearchScope scope) { publish(m_searchScope, scope, &BrowserViewModel::searchScopeChanged); }
void BrowserViewModel::setSearchAttributes(SearchAttribute attributes) { publish(m_searchAttributes, attributes, &BrowserViewModel::searchAttributesChanged); }
void BrowserViewModel::setSequentialSearchEnabled(bool enabled) { publish(m_sequentialSearchEnabled, enabled, &BrowserViewModel::sequentialSearchEnabledChanged); }

void BrowserViewModel::setItems(const FileItemList &items)
{
    ++m_itemsRevision;
    m_rowIndex.reset();
    const bool large = std::max(m_items.size(), items.size()) >= ReleasedMemory::kLargeListing;
    publish(m_items, items, &BrowserViewModel::itemsChanged);
    // A large list dropped, or a large listing's scratch memory freed: once the views, told in
    // the turns queued before this one, have let go of the old items, the memory goes back.
    if (large)
        MainQueue::async(this, [] { ReleasedMemory::returnToSystem(); });
}

void BrowserViewModel::setShowHiddenFiles(bool show)
{
    publish(m_showHiddenFiles, show, &BrowserViewModel::showHiddenFilesChanged);
    reloadContents(); // lists with the value just stored
}

// Navigation

bool BrowserViewModel::navigate(const QUrl &url, bool addToHistory, const std::function<void()> &prepare)
{
    const QByteArray path = FilePath::fromUrl(url);
    // The computer level lists the mounted volumes; its folder need not exist for that.
    const bool computerLevel = FilePath::standardized(path) == QFile::encodeName(Volumes::volumesFolderPath());
    if (!computerLevel && !isExistingFolder(path))
        return false;
    if (!computerLevel && !isReadable(path)) {
        if (isTrashFolder(url))
            showTrashAccessAlert();
        return false;
    }
    if (m_isSearchMode && m_searchNavigationHandler && standardized(url) != standardized(m_currentURL))
        m_searchNavigationHandler();
    if (prepare)
        prepare();
    setIsLoading(true);
    setCurrentURL(url);
    setActiveDirectoryURL(url);
    setSelectedItems({});
    if (addToHistory) {
        QList<QUrl> history = m_navigationHistory;
        if (m_historyIndex < history.size() - 1)
            history.resize(std::max(0, m_historyIndex + 1)); // the forward history goes
        history.append(url);
        setNavigationHistory(history);
        setHistoryIndex(int(history.size()) - 1);
    }
    restartDirectoryWatcher(url);
    reloadContents();
    return true;
}

bool BrowserViewModel::isTrashFolder(const QUrl &url)
{
    return FilePath::fromUrl(standardized(url)) == QFile::encodeName(Trash::homeTrashFolder() + QStringLiteral("/files"));
}

void BrowserViewModel::showTrashAccessAlert()
{
    TrashAccessAlertPresenter::Alert alert{
        L10n::text(QStringLiteral("alert.trashAccessDenied.title")),
        L10n::text(QStringLiteral("alert.trashAccessDenied.message")),
        L10n::text(QStringLiteral("alert.trashAccessDenied.openSettings")),
        L10n::text(QStringLiteral("alert.trashAccessDenied.close")),
    };
    recordTrashRefusal(alert.messageText, alert.informativeText);
    if (!m_services.trashAccessAlertPresenter)
        return;
    // The first button would open the system's privacy settings; this platform has no such
    // settings page to link to, so the answer changes nothing.
    m_services.trashAccessAlertPresenter->runModal(alert);
}

void BrowserViewModel::recordTrashRefusal(const QString &title, const QString &message)
{
    operations().recordFailedStep(m_currentURL, urlDisplayName(m_currentURL), title, message,
                                  m_services.currentOriginWindowID ? m_services.currentOriginWindowID() : std::nullopt);
}

InFlightOperations &BrowserViewModel::operations() const
{
    return m_services.operations ? *m_services.operations : InFlightOperations::shared();
}

void BrowserViewModel::goBack()
{
    if (m_historyIndex <= 0)
        return;
    setHistoryIndex(m_historyIndex - 1);
    navigate(m_navigationHistory.at(m_historyIndex), false);
}

void BrowserViewModel::openItem(const FileItemPtr &item)
{
    if (!item)
        return;
    if (item->isDirectory() && !item->isPackage() && !item->isAlias()) {
        navigate(item->url(), true);
        return;
    }
    if (item->isAlias() && item->resolvedTargetIsDirectory() && !item->resolvedTargetIsPackage()) {
        navigate(item->resolvedURL().value_or(item->url()), true);
        return;
    }
    if (item->isDirectory() && !item->isPackage()) {
        navigate(item->url(), true);
        return;
    }
    if (m_services.openWithDefaultApplication)
        m_services.openWithDefaultApplication(item->url());
    else
        Log::write(QStringLiteral("BrowserViewModel"), QStringLiteral("no application opener"));
}

void BrowserViewModel::changeViewMode(ViewMode mode)
{
    if (mode != ViewMode::column && m_viewMode == ViewMode::column && m_activeDirectoryURL.isValid()
        && m_activeDirectoryURL != m_currentURL)
        navigate(m_activeDirectoryURL, true);
    setViewMode(mode);
}

// Loading

FolderListing BrowserViewModel::listingFor(const QUrl &folder) const
{
    return FolderListing{folder, m_showHiddenFiles, m_sortDescriptor, m_services.dropZone,
                         operations().activeDestinations(), m_services.listsPackageContents};
}

void BrowserViewModel::reloadContents()
{
    if (m_isSearchMode && m_searchReloadHandler) {
        ++m_contentsLoadGeneration; // a listing still under way is no longer wanted
        m_searchReloadHandler();
        return;
    }
    const QUrl folder = standardized(m_currentURL);
    const int generation = ++m_contentsLoadGeneration;
    const FolderListing listing = listingFor(folder);
    QPointer<BrowserViewModel> self(this);
    QThreadPool::globalInstance()->start([self, listing, generation] {
        FileItemList items = listing.run();
        MainQueue::async(nullptr, [self, listing, generation, items = std::move(items)] {
            if (self)
                self->publishFolderContents(listing.folder, generation, items, listing.sortDescriptor);
        });
    });
}

void BrowserViewModel::publishFolderContents(const QUrl &folder, int generation, FileItemList items,
                                             const std::optional<SortDescriptor> &sortedWith)
{
    if (standardized(m_currentURL) != folder || generation != m_contentsLoadGeneration)
        return; // the pane has moved on, or a newer listing is under way
    if (m_isSearchMode && m_searchReloadHandler) {
        m_watcherListingGeneration = 0;
        return; // a listing started before the search began: the results stay
    }
    const FolderListing listing = listingFor(folder);
    if (!listing.isVolumesFolder()) {
        if (sortedWith != m_sortDescriptor) {
            // The order changed while the folder was read: sort again before showing it.
            QPointer<BrowserViewModel> self(this);
            const std::optional<SortDescriptor> order = m_sortDescriptor;
            QThreadPool::globalInstance()->start([self, folder, generation, loan = ItemsOnLoan(std::move(items)),
                                                  order]() mutable {
                FileItemList items = loan.take();
                ItemOrder(order).sort(items);
                MainQueue::async(nullptr, [self, folder, generation, items = std::move(items), order] {
                    if (self)
                        self->publishFolderContents(folder, generation, items, order);
                });
            });
            return;
        }
        mergeInFlightItems(folder, items);
    }
    setItems(items);
    setIsLoading(false);
    NotificationCenter::shared().post(AppNotification::directoryChanged, this, {{AppNotification::Key::url, folder}});
    m_watcherListingGeneration = 0;
    if (m_watcherReloadOwed && !m_watcherReloadTimer->isActive())
        reloadForWatcher();
}

void BrowserViewModel::dropEndedPlaceholders()
{
    const auto ended = [inFlight = operations().presentationDestinationPaths()](const FileItemPtr &item) {
        return item->isInProgress() && !inFlight.contains(item->path());
    };
    if (std::none_of(m_items.begin(), m_items.end(), ended))
        return;
    FileItemList kept = m_items;
    kept.removeIf(ended);
    setItems(kept);
}

void BrowserViewModel::mergeInFlightItems(const QUrl &folder, FileItemList &items) const
{
    const ItemOrder order(m_sortDescriptor);
    for (const FileItemPtr &placeholder : operations().mergeInFlightItems(folder))
        order.insert(items, placeholder);
}

void BrowserViewModel::restartDirectoryWatcher(const QUrl &url)
{
    if (m_directoryWatcher)
        m_directoryWatcher->stop();
    // Changes gathered in the folder shown before are of no concern any more (a read still
    // running for it is dropped when it returns).
    m_changedItemsTimer->stop();
    m_changedItemNames.clear();
    m_watcherReloadTimer->stop();
    m_watcherReloadOwed = false;
    m_watcherListingGeneration = 0;
    QPointer<BrowserViewModel> self(this);
    m_directoryWatcher = std::make_unique<DirectoryWatcher>(
        url,
        [self] {
            MainQueue::async(self.data(), [self] {
                if (self)
                    self->onWatcherEvent();
            });
        },
        [self](const QList<QByteArray> &names) {
            if (self)
                self->noteChangedItems(names);
        });
    m_directoryWatcher->start();
}

void BrowserViewModel::onWatcherEvent()
{
    if (m_reloadSuspendCount > 0)
        m_hasPendingReload = true;
    else if (m_watcherReloadTimer->isActive() || isWatcherListingRunning())
        m_watcherReloadOwed = true;
    else
        reloadForWatcher();
}

void BrowserViewModel::reloadForWatcher()
{
    m_watcherReloadOwed = false;
    reloadContents();
    // Search results come back by their own way, never through publishFolderContents: only a
    // listing of the folder is one to wait for.
    const bool listing = !(m_isSearchMode && m_searchReloadHandler);
    m_watcherListingGeneration = listing ? m_contentsLoadGeneration : 0;
    m_watcherReloadTimer->start();
}

// A newer listing started meanwhile takes its place: that one shows the changes too.
bool BrowserViewModel::isWatcherListingRunning() const
{
    return m_watcherListingGeneration != 0 && m_watcherListingGeneration == m_contentsLoadGeneration;
}

// An entry written or touched by another program keeps its place and the selection: only its
// attributes are read again, never the whole folder. The timer is not restarted by later
// changes, so an entry written without pause is still shown anew every moment.
void BrowserViewModel::noteChangedItems(const QList<QByteArray> &names)
{
    if (m_changedItemNames.isEmpty())
        m_changesGatheredSince.start();
    m_latestChange.start();
    m_changedItemNames.append(names);
    if (!m_changedItemsTimer->isActive() && !m_isReadingChangedItems)
        m_changedItemsTimer->start(ChangeBurst::kGatherMs);
}

// One read at a time: names that change while it runs are gathered and read together after it,
// however many times they change. Names that the pane does not show (hidden files, entries just
// made) are read too, and left out when merged: sorting them out here would walk every item.
void BrowserViewModel::refreshChangedItems()
{
    if (m_isReadingChangedItems)
        return;
    // The clocks run only while names are gathered.
    if (!m_changedItemNames.isEmpty()) {
        if (const int wait = ChangeBurst::waitBeforeReading(
                m_changedItemNames.size(), m_changesGatheredSince.elapsed(), m_latestChange.elapsed());
            wait > 0) {
            m_changedItemsTimer->start(wait);
            return;
        }
    }
    QList<QByteArray> gathered = std::exchange(m_changedItemNames, {});
    // Search results come from anywhere, and a search of its own renews them.
    if (m_isSearchMode || gathered.isEmpty())
        return;
    m_isReadingChangedItems = true;
    const QUrl folder = standardized(m_currentURL);
    const QByteArray folderPath = FilePath::fromUrl(folder);
    // The worker also finds the entries' rows in the items shown now (it reads only their paths,
    // which never change), through an index by path that is made once and kept while the rows
    // stay where they are.
    const FileItemList shown = m_items;
    const quint64 revision = m_itemsRevision;
    const std::shared_ptr<const RowIndex> known = m_rowIndex;
    QPointer<BrowserViewModel> self(this);
    QThreadPool::globalInstance()->start([self, folder, folderPath, gathered, shown, revision, known]() mutable {
        ByteArraySet names;
        names.reserve(std::size_t(gathered.size()));
        names.insert(gathered.cbegin(), gathered.cend());
        FileItemList refreshed;
        QList<qsizetype> rows;
        std::shared_ptr<const RowIndex> index = known;
        if (!index && qsizetype(names.size()) * kWalkInsteadOfIndexShare >= shown.size()) {
            // Many entries changed (a tool touching the whole folder): one walk of the items
            // finds their rows for less than making the index would cost.
            refreshed = readItemsAtRows(folderPath, rowsNamed(shown, folderPath, names), &rows);
        } else {
            refreshed = readItems(folderPath, names);
            if (!index)
                index = rowIndexOf(shown);
            rows = rowsOfItems(*index, refreshed);
        }
        // The shown items go back too: should the model have let them go meanwhile, they are freed on
        // the main thread, which alone may touch their icons.
        MainQueue::async(nullptr, [self, folder, revision, index, refreshed = std::move(refreshed),
                                   rows = std::move(rows), shown = std::move(shown)] {
            if (self)
                self->finishReadingChangedItems(folder, refreshed, ChangedRows{rows, index, revision});
        });
    });
}

void BrowserViewModel::finishReadingChangedItems(const QUrl &folder, const FileItemList &refreshed,
                                                 const ChangedRows &found)
{
    m_isReadingChangedItems = false;
    if (standardized(m_currentURL) == folder && !m_isSearchMode && !refreshed.isEmpty()) {
        if (found.itemsRevision == m_itemsRevision) {
            m_rowIndex = found.index;
            replaceRefreshedItems(refreshed, found.rows);
        } else {
            // Items were assigned meanwhile: the entries are read again against them on a worker,
            // which finds their rows there; indexing a large folder here would hold the window up.
            QList<QByteArray> names;
            names.reserve(refreshed.size());
            for (const FileItemPtr &item : refreshed)
                names.append(FilePath::lastComponent(item->path()));
            noteChangedItems(names);
        }
    }
    if (!m_changedItemNames.isEmpty() && !m_changedItemsTimer->isActive())
        m_changedItemsTimer->start(ChangeBurst::kGatherMs);
}

// Each entry read anew takes the place of its item; one whose sort key changed is then taken out
// and merged back in at its new place, while the others stay where they are.
void BrowserViewModel::replaceRefreshedItems(const FileItemList &refreshed, const QList<qsizetype> &rows)
{
    const ItemOrder order(m_sortDescriptor);
    FileItemList items = m_items;
    QList<bool> movingRows;
    FileItemList moved;
    bool replaced = false;
    for (qsizetype i = 0; i < refreshed.size(); ++i) {
        const FileItemPtr &item = refreshed[i];
        if (rows[i] < 0 || rows[i] >= items.size()
            || (items[rows[i]]->path().constData() != item->path().constData() && items[rows[i]]->path() != item->path()))
            continue; // not listed: an entry just made comes with the listing
        FileItemPtr &shown = items[rows[i]];
        // An entry that became a folder, or stopped being one, is a change the listing makes. A
        // folder whose children the outline is still reading keeps its item until they come.
        if (shown->isDirectory() != item->isDirectory() || m_childListingsRunning.count(shown.get()))
            continue;
        // A folder open in the list's outline keeps the children read for it while it is the same
        // folder, unchanged; one written to since (or replaced) has its children read again.
        if (const FileItemList *children = shown->cachedChildren(); children && isSameUnchangedFolder(*shown, *item))
            item->setCachedChildren(*children);
        if (!order.keepsPlace(*shown, *item)) {
            if (movingRows.isEmpty())
                movingRows = QList<bool>(items.size(), false);
            movingRows[rows[i]] = true;
            moved.append(item);
        }
        shown = item;
        replaced = true;
    }
    if (!replaced)
        return;
    if (!moved.isEmpty()) {
        FileItemList kept;
        kept.reserve(items.size() - moved.size());
        for (qsizetype row = 0; row < items.size(); ++row)
            if (!movingRows[row])
                kept.append(items[row]);
        order.sort(moved);
        items = mergeMovedItems(kept, moved);
        m_rowIndex.reset(); // rows moved
    }
    ++m_itemsRevision;
    publish(m_items, items, &BrowserViewModel::itemsRefreshed);
}

// Adding, removing or renaming an entry changes a folder's modification time; a folder put in
// another's place (a new inode) has its own birth time where the file system keeps one.
bool BrowserViewModel::isSameUnchangedFolder(const FileItem &before, const FileItem &after)
{
    return before.modificationMSecsSinceEpoch() == after.modificationMSecsSinceEpoch()
           && before.creationMSecsSinceEpoch() == after.creationMSecsSinceEpoch();
}

FileItemList BrowserViewModel::mergeMovedItems(const FileItemList &kept, const FileItemList &moved) const
{
    const ItemOrder order(m_sortDescriptor);
    FileItemList merged;
    merged.reserve(kept.size() + moved.size());
    auto next = kept.cbegin();
    for (const FileItemPtr &item : moved) {
        while (next != kept.cend() && !order.goesBefore(*item, **next))
            merged.append(*next++);
        merged.append(item);
    }
    for (; next != kept.cend(); ++next)
        merged.append(*next);
    return merged;
}

// Selection

void BrowserViewModel::updateSelection(const FileItemPtr &item, bool extend)
{
    if (!item)
        return;
    FileItemSet selection;
    if (!extend) {
        selection.insert(item);
    } else {
        selection = m_selectedItems;
        if (!selection.remove(item))
            selection.insert(item);
    }
    setSelectedItems(selection);
    NotificationCenter::shared().post(AppNotification::fileSelectionChanged, this,
                                      {{AppNotification::Key::selectedItems, QVariant::fromValue(m_selectedItems)}});
}

void BrowserViewModel::replaceSelection(const FileItemList &items)
{
    // The very items again (a view reporting a selection the pane was told of already): a set of
    // thousands is not built anew to find that out.
    if (items != m_selectedItems.items())
        setSelectedItems(FileItemSet(items));
    NotificationCenter::shared().post(AppNotification::fileSelectionChanged, this,
                                      {{AppNotification::Key::selectedItems, QVariant::fromValue(m_selectedItems)}});
}

// Outline

void BrowserViewModel::markFolderExpanded(const FileItemPtr &item)
{
    if (item && item->isNavigableFolder())
        m_expandedFolders.insert(item->url());
}

void BrowserViewModel::markFolderCollapsed(const FileItemPtr &item)
{
    if (!item)
        return;
    m_expandedFolders.remove(item->url());
    const QString below = item->url().path() + QLatin1Char('/');
    m_expandedFolders.removeIf([&below](const QUrl &url) { return url.path().startsWith(below); });
}

FileItemList BrowserViewModel::childItems(const FileItemPtr &item)
{
    if (!item || !item->isNavigableFolder())
        return {};
    if (!item->cachedChildren()) {
        const auto running = m_childListingsRunning.find(item.get());
        if (running == m_childListingsRunning.end() || running->second.expired()) {
            m_childListingsRunning[item.get()] = item;
            QPointer<BrowserViewModel> self(this);
            const std::weak_ptr<FileItem> weak = item;
            const FileItem folder = *item; // the worker reads a copy of the attributes only
            const bool showHidden = m_showHiddenFiles;
            const std::optional<SortDescriptor> order = m_sortDescriptor;
            const auto inFlight = operations().activeDestinations();
            QThreadPool::globalInstance()->start([self, weak, folder, showHidden, order, inFlight] {
                FileItemList children = folder.children(showHidden, inFlight);
                if (const ItemOrder itemOrder(order); !itemOrder.isChildrenOrder())
                    itemOrder.sort(children);
                MainQueue::async(nullptr, [self, weak, children, order] {
                    if (self)
                        self->finishChildListing(weak, children, order);
                });
            });
        }
        return {};
    }
    FileItemList children = *item->cachedChildren();
    const bool isLinkToFolder = item->isAlias() && item->resolvedTargetIsDirectory()
                                && !item->resolvedTargetIsPackage() && item->resolvedURL();
    mergeInFlightItems(standardized(isLinkToFolder ? *item->resolvedURL() : item->url()), children);
    return children;
}

void BrowserViewModel::finishChildListing(const std::weak_ptr<FileItem> &weak, const FileItemList &children,
                                          const std::optional<SortDescriptor> &sortedWith)
{
    const FileItemPtr item = weak.lock();
    if (!item)
        return;
    m_childListingsRunning.erase(item.get());
    // Read in an order that is no longer current: the next request reads the folder again.
    if (sortedWith == m_sortDescriptor && !item->cachedChildren())
        item->setCachedChildren(children);
    emit childItemsLoaded(item);
}

// Sorting

FileItemList BrowserViewModel::sortItems(const FileItemList &items) const
{
    FileItemList sorted = items;
    ItemOrder(m_sortDescriptor).sort(sorted);
    return sorted;
}

void BrowserViewModel::applySortDescriptor(const SortDescriptor &descriptor)
{
    m_sortDescriptor = descriptor;
    for (const FileItemPtr &item : std::as_const(m_items))
        item->clearCachedChildren();
    const quint64 revision = m_itemsRevision;
    const std::optional<SortDescriptor> order = m_sortDescriptor;
    QPointer<BrowserViewModel> self(this);
    // The shown items go to the worker and come back with its answer, to be let go here.
    QThreadPool::globalInstance()->start([self, revision, loan = ItemsOnLoan(m_items), order]() mutable {
        FileItemList items = loan.take();
        ItemOrder(order).sort(items);
        MainQueue::async(nullptr, [self, revision, items = std::move(items), order] {
            if (self)
                self->finishSort(revision, order, items);
        });
    });
}

void BrowserViewModel::finishSort(quint64 itemsRevision, const std::optional<SortDescriptor> &sortedWith,
                                  const FileItemList &sorted)
{
    // Items replaced meanwhile came in the current order already; a newer order has its own sort.
    if (itemsRevision != m_itemsRevision || sortedWith != m_sortDescriptor)
        return;
    setItems(sorted);
}

// Search mode

void BrowserViewModel::updateSearchQuery(const QString &query)
{
    if (!m_isSearchMode) {
        m_preSearchURL = m_currentURL;
        setIsSearchMode(true);
    }
    setSearchQuery(query);
}

void BrowserViewModel::exitSearchMode()
{
    if (!m_isSearchMode)
        return;
    const std::optional<QUrl> before = m_preSearchURL;
    leaveSearchModeInPlace();
    if (!before)
        return;
    // The folder may have gone while the results were shown: the nearest folder that still
    // exists above it takes its place.
    QByteArray path = FilePath::standardized(FilePath::fromUrl(*before));
    if (navigate(*before, false))
        return;
    while (path != "/" && !path.isEmpty()) {
        path = FilePath::parent(path);
        if (navigate(FilePath::toUrl(path), false))
            return;
    }
    navigate(QUrl::fromLocalFile(QDir::homePath()), false);
}

void BrowserViewModel::leaveSearchModeInPlace()
{
    if (!m_isSearchMode)
        return;
    setIsSearchMode(false);
    setSearchQuery(QString());
    setSearchScope(SearchScope::currentFolder);
    setSearchAttributes(SearchAttribute::name);
    m_preSearchURL.reset();
}
