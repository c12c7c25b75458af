#include "panetabs/PaneSnapshotRules.h"

#include "browser/FileAttributes.h"
#include "browser/UrlHelpers.h"
#include "panetabs/PaneSnapshotPath.h"
#include "platform/BookmarkData.h"
#include "platform/FilePath.h"
#include "platform/L10n.h"

#include <sys/stat.h>

namespace {

constexpr qint64 columnMode = 2;

bool exists(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QString standardizedText(const QString &path)
{
    return PaneSnapshotPath::text(FilePath::standardized(PaneSnapshotPath::bytes(path)));
}

QString activeOrShown(const WorkspacePaneSnapshot &snapshot)
{
    return snapshot.activeDirectoryPath.value_or(snapshot.directoryPath);
}

} // namespace

std::optional<QStringList> PaneSnapshotRules::normalizedColumnSelectionPaths(const WorkspacePaneSnapshot &snapshot)
{
    if (!snapshot.columnSelectionPaths || snapshot.columnSelectionPaths->isEmpty())
        return std::nullopt;
    QStringList paths;
    for (const QString &path : *snapshot.columnSelectionPaths)
        paths.append(standardizedText(path));
    return paths;
}

QList<QUrl> PaneSnapshotRules::existingColumnSelectionURLs(const WorkspacePaneSnapshot &snapshot)
{
    QList<QUrl> urls;
    if (!snapshot.columnSelectionPaths)
        return urls;
    for (const QString &path : *snapshot.columnSelectionPaths) {
        const QByteArray bytes = FilePath::standardized(PaneSnapshotPath::bytes(path));
        if (exists(bytes))
            urls.append(FilePath::toUrl(bytes));
    }
    return urls;
}

bool PaneSnapshotRules::isStrictColumnChainPrefix(const WorkspacePaneSnapshot &shown, const WorkspacePaneSnapshot &target)
{
    if (target.viewMode != columnMode || shown.directoryPath != target.directoryPath)
        return false;
    const auto mine = normalizedColumnSelectionPaths(shown);
    const auto theirs = normalizedColumnSelectionPaths(target);
    if (!mine || !theirs || mine->size() >= theirs->size())
        return false;
    return std::equal(mine->begin(), mine->end(), theirs->begin());
}

bool PaneSnapshotRules::isNonPackageDirectory(const QUrl &url)
{
    const auto attributes = FileAttributes::read(FilePath::fromUrl(url));
    return attributes && attributes->isDirectory && !attributes->isPackage;
}

std::optional<QUrl> PaneSnapshotRules::primarySelectionURL(const WorkspacePaneSnapshot &snapshot)
{
    if (snapshot.selectedBookmarkData) {
        if (const auto resolved = BookmarkData::resolve(*snapshot.selectedBookmarkData); resolved && exists(*resolved))
            return FilePath::toUrl(FilePath::standardized(*resolved));
    }
    if (!snapshot.selectedPaths.isEmpty()) {
        const QByteArray path = FilePath::standardized(PaneSnapshotPath::bytes(snapshot.selectedPaths.first()));
        if (exists(path))
            return FilePath::toUrl(path);
    }
    return std::nullopt;
}

std::optional<QString> PaneSnapshotRules::primarySelectionPath(const WorkspacePaneSnapshot &snapshot)
{
    // Without bookmark data the existing item and the stored path give the same key, so no
    // existence test is needed.
    if (snapshot.selectedBookmarkData) {
        if (const auto url = primarySelectionURL(snapshot))
            return PaneSnapshotPath::ofUrl(*url);
    }
    if (!snapshot.selectedPaths.isEmpty())
        return standardizedText(snapshot.selectedPaths.first());
    return std::nullopt;
}

WorkspacePaneSnapshot PaneSnapshotRules::withResolvedSelection(const WorkspacePaneSnapshot &snapshot)
{
    WorkspacePaneSnapshot resolved = snapshot;
    if (!snapshot.selectedBookmarkData)
        return resolved;
    const auto key = primarySelectionPath(snapshot);
    resolved.selectedBookmarkData.reset();
    resolved.selectedPaths = key ? QStringList{*key} : QStringList{};
    return resolved;
}

bool PaneSnapshotRules::snapshotsMatch(const WorkspacePaneSnapshot &a, const WorkspacePaneSnapshot &b)
{
    if (a.directoryPath != b.directoryPath || a.viewMode != b.viewMode || activeOrShown(a) != activeOrShown(b))
        return false;
    const auto chainA = normalizedColumnSelectionPaths(a);
    const auto chainB = normalizedColumnSelectionPaths(b);
    if (chainA && chainB)
        return *chainA == *chainB;
    return primarySelectionPath(a) == primarySelectionPath(b);
}

std::optional<WorkspacePaneSnapshot> PaneSnapshotRules::withoutGonePaths(const WorkspacePaneSnapshot &snapshot)
{
    const auto existing = [](const QString &path) { return exists(FilePath::standardized(PaneSnapshotPath::bytes(path))); };
    if (!existing(activeOrShown(snapshot)))
        return std::nullopt;
    WorkspacePaneSnapshot kept = snapshot;
    kept.selectedPaths.removeIf([&](const QString &path) { return !existing(path); });
    if (snapshot.columnSelectionPaths) {
        QStringList chain;
        for (const QString &path : *snapshot.columnSelectionPaths) {
            if (!existing(path))
                break; // what follows lay inside it
            chain.append(path);
        }
        kept.columnSelectionPaths = chain;
    }
    return kept;
}

QString PaneSnapshotRules::paneTabTitle(const WorkspacePaneSnapshot &snapshot)
{
    if (snapshot.isDropZoneMode.value_or(false))
        return L10n::text(QStringLiteral("paneMode.dropZone"));
    if (snapshot.viewMode == columnMode) {
        if (const auto selected = primarySelectionURL(snapshot); selected && isNonPackageDirectory(*selected))
            return urlDisplayName(*selected);
    }
    return urlDisplayName(PaneSnapshotPath::url(activeOrShown(snapshot)));
}

WorkspacePaneSnapshot PaneSnapshotRules::newPaneTabSeedSnapshot(const WorkspacePaneSnapshot &snapshot)
{
    if (snapshot.viewMode != columnMode)
        return snapshot;
    WorkspacePaneSnapshot seed;
    seed.directoryPath = snapshot.directoryPath;
    seed.viewMode = snapshot.viewMode;
    seed.isDropZoneMode = snapshot.isDropZoneMode;
    seed.dropZoneViewMode = snapshot.dropZoneViewMode;
    if (!snapshot.columnSelectionPaths || snapshot.columnSelectionPaths->isEmpty()) {
        seed.columnSelectionPaths = snapshot.columnSelectionPaths;
        seed.activeDirectoryPath = snapshot.activeDirectoryPath;
        return seed;
    }
    QList<QByteArray> chain;
    for (const QString &path : *snapshot.columnSelectionPaths)
        chain.append(FilePath::standardized(PaneSnapshotPath::bytes(path)));
    QStringList paths;
    for (const QByteArray &path : chain)
        paths.append(PaneSnapshotPath::text(path));
    const QByteArray last = chain.last();
    if (isNonPackageDirectory(FilePath::toUrl(last))) {
        seed.columnSelectionPaths = paths;
        seed.activeDirectoryPath = PaneSnapshotPath::text(last);
    } else {
        paths.removeLast();
        if (!paths.isEmpty())
            seed.columnSelectionPaths = paths;
        seed.activeDirectoryPath = PaneSnapshotPath::text(FilePath::parent(last));
    }
    return seed;
}

RuntimeColumnSnapshot PaneSnapshotRules::newPaneTabRuntimeSeedSnapshot(const RuntimeColumnSnapshot &snapshot)
{
    const QList<QUrl> chain = snapshot.selectionChainURLs();
    if (chain.isEmpty() || isNonPackageDirectory(chain.constLast()))
        return snapshot;
    RuntimeColumnSnapshot seed = snapshot;
    const qsizetype last = chain.size() - 1;
    if (last < seed.selectedURLsByColumn.size())
        seed.selectedURLsByColumn[last] = {};
    if (last < seed.retainedSelectedURLsByColumn.size())
        seed.retainedSelectedURLsByColumn[last] = {};
    seed.activeDirectoryURL = FilePath::toUrl(FilePath::parent(FilePath::standardized(FilePath::fromUrl(chain.constLast()))));
    return seed;
}
