#include "column/ColumnFolderWatchers.h"

#include "browser/ChangeBurst.h"
#include "browser/DirectoryWatcher.h"
#include "platform/FilePath.h"
#include "platform/MainQueue.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace {

// Whether read is the same reading of the entry shown: nothing a row or the preview shows of it
// differs.
bool isUnchangedReading(const FileItem &shown, const FileItem &read)
{
    if (shown.path() != read.path() || shown.isDirectory() != read.isDirectory()
        || shown.isPackage() != read.isPackage() || shown.isAlias() != read.isAlias()
        || shown.isHidden() != read.isHidden() || shown.isInProgress() != read.isInProgress()
        || shown.resolvedTargetIsDirectory() != read.resolvedTargetIsDirectory()
        || shown.resolvedTargetIsPackage() != read.resolvedTargetIsPackage() || shown.size() != read.size()
        || shown.isSizeKnown() != read.isSizeKnown()
        || shown.modificationMSecsSinceEpoch() != read.modificationMSecsSinceEpoch())
        return false;
    if (shown.creationDate() != read.creationDate())
        return false;
    return !shown.isAlias() || shown.resolvedURL() == read.resolvedURL();
}

} // namespace

struct ColumnFolderWatchers::Folder
{
    QUrl url;
    std::unique_ptr<DirectoryWatcher> watcher;
    // Spaces the reads, and gathers the entries written in place before one.
    QTimer *timer = nullptr;
    bool entriesChanged = false; // an entry was added, removed or renamed since the last read
    qsizetype itemChanges = 0;   // entries written in place since the last read
    QElapsedTimer firstItemChange;
    QElapsedTimer latestItemChange;
    quint64 readGeneration = 0; // of the read under way, 0 when none runs

    ~Folder() { delete timer; }
};

ColumnFolderWatchers::ColumnFolderWatchers(Hooks hooks, QObject *parent) : QObject(parent), m_hooks(std::move(hooks))
{
}

ColumnFolderWatchers::~ColumnFolderWatchers() = default;

void ColumnFolderWatchers::watchFolders(const QList<QUrl> &folders)
{
    std::map<QByteArray, QUrl> wanted;
    for (const QUrl &folder : folders) {
        const QUrl url = FilePath::standardizedUrl(folder);
        wanted.emplace(FilePath::fromUrl(url), url);
    }
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (wanted.count(it->first) == 0)
            it = m_folders.erase(it); // its watcher stops, its timer goes, a read under way is dropped
        else
            ++it;
    }
    for (const auto &[key, url] : wanted) {
        if (m_folders.count(key) != 0)
            continue;
        auto folder = std::make_unique<Folder>();
        folder->url = url;
        folder->timer = new QTimer;
        folder->timer->setSingleShot(true);
        connect(folder->timer, &QTimer::timeout, this, [this, key] { readWhenDue(key); });
        folder->watcher = makeWatcher(key, url);
        m_folders.emplace(key, std::move(folder));
    }
}

std::unique_ptr<DirectoryWatcher> ColumnFolderWatchers::makeWatcher(const QByteArray &key, const QUrl &url)
{
    QPointer<ColumnFolderWatchers> self(this);
    auto watcher = std::make_unique<DirectoryWatcher>(
        url,
        [self, key] {
            MainQueue::async(self.data(), [self, key] {
                if (self)
                    self->onEntriesChanged(key);
            });
        },
        [self, key](const QList<QByteArray> &names) {
            if (self)
                self->onItemsChanged(key, names.size());
        });
    watcher->start();
    return watcher;
}

void ColumnFolderWatchers::followFolderMadeAgain(const QUrl &folder)
{
    const QByteArray key = FilePath::fromUrl(FilePath::standardizedUrl(folder));
    Folder *watched = folderOf(key);
    if (!watched)
        return;
    // The old watch went with the removed folder, or never began while it was gone.
    watched->watcher = makeWatcher(key, watched->url);
    onEntriesChanged(key);
}

QList<QUrl> ColumnFolderWatchers::watchedFolders() const
{
    QList<QUrl> urls;
    for (const auto &entry : m_folders)
        urls.append(entry.second->url);
    return urls;
}

void ColumnFolderWatchers::readEveryFolderAgain()
{
    QList<QByteArray> keys;
    for (const auto &entry : m_folders)
        keys.append(entry.first);
    for (const QByteArray &key : std::as_const(keys))
        onEntriesChanged(key);
}

ColumnFolderWatchers::Folder *ColumnFolderWatchers::folderOf(const QByteArray &key)
{
    const auto found = m_folders.find(key);
    return found == m_folders.end() ? nullptr : found->second.get();
}

void ColumnFolderWatchers::onEntriesChanged(const QByteArray &key)
{
    Folder *folder = folderOf(key);
    if (!folder || (m_hooks.isSuspended && m_hooks.isSuspended()))
        return;
    folder->entriesChanged = true;
    if (!folder->timer->isActive() && folder->readGeneration == 0)
        startRead(*folder);
}

void ColumnFolderWatchers::onItemsChanged(const QByteArray &key, qsizetype count)
{
    Folder *folder = folderOf(key);
    if (!folder || count == 0 || (m_hooks.isSuspended && m_hooks.isSuspended()))
        return;
    if (folder->itemChanges == 0)
        folder->firstItemChange.start();
    folder->latestItemChange.start();
    folder->itemChanges += count;
    if (!folder->timer->isActive() && folder->readGeneration == 0)
        folder->timer->start(ChangeBurst::kGatherMs);
}

void ColumnFolderWatchers::readWhenDue(const QByteArray &key)
{
    Folder *folder = folderOf(key);
    if (!folder || folder->readGeneration != 0)
        return; // the read under way looks again when it ends
    if (folder->entriesChanged) {
        startRead(*folder);
        return;
    }
    if (folder->itemChanges == 0)
        return;
    const int wait = ChangeBurst::waitBeforeReading(folder->itemChanges, folder->firstItemChange.elapsed(),
                                                    folder->latestItemChange.elapsed());
    if (wait > 0)
        folder->timer->start(wait);
    else
        startRead(*folder);
}

void ColumnFolderWatchers::startRead(Folder &folder)
{
    folder.entriesChanged = false;
    folder.itemChanges = 0;
    const quint64 generation = ++m_nextReadGeneration;
    folder.readGeneration = generation;
    folder.timer->start(kReadIntervalMs);
    const FolderListing listing = m_hooks.listingOf(folder.url);
    const FileItemList shown = m_hooks.shownItems ? m_hooks.shownItems(folder.url) : FileItemList();
    const QByteArray key = FilePath::fromUrl(folder.url);
    QPointer<ColumnFolderWatchers> self(this);
    QThreadPool::globalInstance()->start([self, key, generation, listing, shown]() mutable {
        ColumnFolderListing::Result result = ColumnFolderListing::run(listing);
        keepUnchangedItems(shown, result.items);
        // The shown items go back with the result, to be let go on the main thread (their icons).
        MainQueue::async(nullptr, [self, key, generation, listing, result = std::move(result),
                                   shown = std::move(shown)] {
            if (self)
                self->finishRead(key, generation, listing, result);
        });
    });
}

void ColumnFolderWatchers::finishRead(const QByteArray &key, quint64 generation, const FolderListing &listing,
                                      ColumnFolderListing::Result result)
{
    Folder *folder = folderOf(key);
    if (!folder || folder->readGeneration != generation)
        return; // no column lists the folder any more
    folder->readGeneration = 0;
    m_hooks.readAgain(listing, std::move(result));
    // The hook may have closed the columns of this folder.
    folder = folderOf(key);
    if (folder && !folder->timer->isActive())
        readWhenDue(key);
}

void ColumnFolderWatchers::keepUnchangedItems(const FileItemList &shown, FileItemList &read)
{
    // Entries added or removed make a new listing, with new rows: nothing to keep.
    if (shown.size() != read.size())
        return;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (shown[i]->path() != read[i]->path())
            return; // another order: a new listing too
        if (isUnchangedReading(*shown[i], *read[i]))
            read[i] = shown[i];
    }
}
