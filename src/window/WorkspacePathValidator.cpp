#include "window/WorkspacePathValidator.h"

#include "model/Settings.h"
#include "platform/BookmarkData.h"
#include "platform/FilePath.h"
#include "platform/Volumes.h"
#include "window/MainSplitViewController.h"
#include "window/WorkspacePathReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <sys/stat.h>

namespace {
QByteArray bytes(const QString &path)
{
    return QFile::encodeName(path);
}

bool somethingExists(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(bytes(path).constData(), &info) == 0;
}

bool isDirectory(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(bytes(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

WorkspaceSelectionAdjustment &adjustmentFor(QList<WorkspaceSelectionAdjustment> &adjustments, InitialPaneTarget target)
{
    for (WorkspaceSelectionAdjustment &adjustment : adjustments) {
        if (adjustment.pane == target)
            return adjustment;
    }
    adjustments.append(WorkspaceSelectionAdjustment{target, 0, 0, std::nullopt});
    return adjustments.last();
}
} // namespace

QString WorkspacePathValidator::standardizedPath(const QString &path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    return QFile::decodeName(FilePath::standardized(bytes(absolute)));
}

bool WorkspacePathValidator::isPathSameOrInside(const QString &path, const QString &base)
{
    const QString standardPath = standardizedPath(path);
    const QString standardBase = standardizedPath(base);
    if (standardPath == standardBase)
        return true;
    if (standardBase == QLatin1String("/"))
        return standardPath.startsWith(QLatin1Char('/'));
    return standardPath.startsWith(standardBase + QLatin1Char('/'));
}

std::optional<QString> WorkspacePathValidator::nearestExistingDirectoryPath(const QString &path)
{
    QString current = standardizedPath(path);
    for (;;) {
        if (isDirectory(current))
            return current;
        const QString parent = QFile::decodeName(FilePath::parent(bytes(current)));
        if (parent == current)
            return std::nullopt;
        current = parent;
    }
}

bool WorkspacePathValidator::directoryExists(const QString &path)
{
    return isDirectory(path);
}

QStringList WorkspacePathValidator::uniqueStandardizedPaths(const QStringList &paths)
{
    QStringList unique;
    QSet<QString> taken;
    for (const QString &path : paths) {
        const QString standard = standardizedPath(path);
        if (taken.contains(standard))
            continue;
        taken.insert(standard);
        unique.append(standard);
    }
    return unique;
}

std::optional<QString> WorkspacePathValidator::existingStandardizedPath(const QString &path)
{
    const QString standard = standardizedPath(path);
    return somethingExists(standard) ? std::optional<QString>(standard) : std::nullopt;
}

bool WorkspacePathValidator::isOnMissingVolume(const QString &path)
{
    const QString standard = standardizedPath(path);
    for (const QString &mountParent : {Volumes::volumesFolderPath(), QStringLiteral("/mnt")}) {
        if (mountParent.isEmpty() || !standard.startsWith(mountParent + QLatin1Char('/')))
            continue;
        const QString rest = standard.mid(mountParent.size() + 1);
        const QString mountFolder = mountParent + QLatin1Char('/') + rest.section(QLatin1Char('/'), 0, 0);
        return !isDirectory(mountFolder);
    }
    return false;
}

QString WorkspacePathValidator::fallbackDirectoryPath(InitialPaneTarget target)
{
    const InitialPaneSettings settings = Settings::shared().initialPaneSettings();
    const QString stored = target == InitialPaneTarget::left    ? settings.left.directoryPath
                           : target == InitialPaneTarget::right ? settings.right.directoryPath
                                                                : settings.bottom.directoryPath;
    if (directoryExists(stored))
        return stored;
    return QFile::decodeName(FilePath::fromUrl(MainSplitViewController::defaultInitialDirectory(target)));
}

QString WorkspacePathValidator::replacementDirectoryPath(const WorkspacePaneSnapshot &pane, InitialPaneTarget target,
                                                         const std::optional<QString> &hint)
{
    QStringList candidates;
    const auto addNearest = [&](const QString &path) {
        if (const std::optional<QString> nearest = nearestExistingDirectoryPath(path))
            candidates.append(*nearest);
    };
    addNearest(pane.directoryPath);
    if (pane.activeDirectoryPath)
        addNearest(*pane.activeDirectoryPath);
    if (hint)
        addNearest(*hint);
    for (const QString &selected : pane.selectedPaths)
        addNearest(selected);
    for (const QString &candidate : uniqueStandardizedPaths(candidates)) {
        if (isDirectory(candidate))
            return candidate;
    }
    return fallbackDirectoryPath(target);
}

void WorkspacePathValidator::validateWorkspacePane(WorkspacePaneSnapshot &pane, InitialPaneTarget target,
                                                   bool reportChanges, bool &changed,
                                                   QList<WorkspacePathReplacement> &replacements,
                                                   QList<WorkspaceSelectionAdjustment> &adjustments)
{
    // A. The selection from the bookmark.
    std::optional<QString> bookmarkPath;
    if (pane.selectedBookmarkData) {
        if (const std::optional<QByteArray> resolved = BookmarkData::resolve(*pane.selectedBookmarkData)) {
            const QString standard = standardizedPath(QFile::decodeName(*resolved));
            if (somethingExists(standard))
                bookmarkPath = standard;
        }
    }
    if (bookmarkPath) {
        if (pane.selectedPaths != QStringList{*bookmarkPath}) {
            pane.selectedPaths = {*bookmarkPath};
            changed = true;
        }
        if (!isPathSameOrInside(*bookmarkPath, pane.directoryPath)) {
            const std::optional<QString> holder = nearestExistingDirectoryPath(*bookmarkPath);
            if (holder && *holder != pane.directoryPath) {
                pane.directoryPath = *holder;
                changed = true;
            }
        }
    }

    // B. The pane folder.
    if (!directoryExists(pane.directoryPath)) {
        std::optional<QString> hint = bookmarkPath;
        if (!hint && !pane.selectedPaths.isEmpty())
            hint = pane.selectedPaths.first();
        const QString oldPath = pane.directoryPath;
        pane.directoryPath = replacementDirectoryPath(pane, target, hint);
        changed = true;
        if (reportChanges && !bookmarkPath)
            replacements.append({target, oldPath, pane.directoryPath});
    }
    const QString folder = pane.directoryPath;

    // C. The selection: at most one item comes back.
    QStringList unique = uniqueStandardizedPaths(pane.selectedPaths).mid(0, 1);
    if (unique != pane.selectedPaths) {
        pane.selectedPaths = unique;
        changed = true;
    }
    QStringList kept;
    for (const QString &path : std::as_const(unique)) {
        if (somethingExists(path) && isPathSameOrInside(path, folder))
            kept.append(path);
    }
    QStringList candidates = kept;
    bool reassigned = false;
    if (kept.isEmpty()) {
        reassigned = true;
        for (const QString &path : std::as_const(unique)) {
            const std::optional<QString> nearest = nearestExistingDirectoryPath(path);
            if (nearest && *nearest != folder && isPathSameOrInside(*nearest, folder))
                candidates.append(*nearest);
        }
    }
    const QStringList selection = uniqueStandardizedPaths(candidates).mid(0, 1);
    if (selection != unique) {
        pane.selectedPaths = selection;
        changed = true;
        if (reportChanges) {
            const qint64 lost = std::max<qint64>(0, unique.size() - kept.size());
            const qint64 moved = reassigned ? std::min<qint64>(lost, selection.size()) : 0;
            const qint64 removed = lost - moved;
            if (removed > 0)
                adjustmentFor(adjustments, target).removedSelectionCount += removed;
            if (moved > 0)
                adjustmentFor(adjustments, target).reassignedSelectionCount += moved;
        }
    }

    // D. The selection bookmark.
    std::optional<QByteArray> bookmark;
    if (!pane.selectedPaths.isEmpty()) {
        if (const std::optional<QString> existing = existingStandardizedPath(pane.selectedPaths.first()))
            bookmark = BookmarkData::create(bytes(*existing));
    }
    if (bookmark) {
        if (pane.selectedBookmarkData != bookmark) {
            pane.selectedBookmarkData = bookmark;
            changed = true;
        }
    } else if (pane.selectedBookmarkData) {
        pane.selectedBookmarkData.reset();
        changed = true;
    }

    // E. The folder that receives new items in the column view.
    if (!pane.activeDirectoryPath)
        return;
    const QString active = *pane.activeDirectoryPath;
    if (directoryExists(active) && isPathSameOrInside(active, folder))
        return;
    std::optional<QString> replacement;
    const std::optional<QString> nearest = nearestExistingDirectoryPath(active);
    if (nearest && isPathSameOrInside(*nearest, folder)) {
        if (*nearest == active)
            return;
        replacement = nearest;
    }
    pane.activeDirectoryPath = replacement;
    changed = true;
    if (reportChanges && !replacement)
        adjustmentFor(adjustments, target).clearedActiveDirectoryPath = active;
}

WorkspacePathValidator::Result WorkspacePathValidator::validateWorkspaceSnapshot(const WorkspaceSnapshot &original,
                                                                                 bool keepPanesOnMissingVolumes)
{
    Result result{original, {}, {}, false};
    WorkspaceSnapshot &snapshot = result.snapshot;
    snapshot.ensurePaneTabs(WorkspaceActivePane::left);
    snapshot.ensurePaneTabs(WorkspaceActivePane::right);
    if (snapshot.isThreePaneMode) {
        snapshot.ensurePaneTabs(WorkspaceActivePane::bottom);
    } else {
        snapshot.bottomPaneTabs.reset();
        snapshot.activeBottomPaneTabID.reset();
    }
    QList<InitialPaneTarget> targets{InitialPaneTarget::left, InitialPaneTarget::right};
    if (snapshot.isThreePaneMode)
        targets.append(InitialPaneTarget::bottom);
    for (InitialPaneTarget target : targets) {
        const WorkspaceActivePane where = workspacePane(target);
        snapshot.ensurePaneTabs(where);
        const auto skip = [&](const WorkspacePaneSnapshot &pane) {
            return keepPanesOnMissingVolumes && !directoryExists(pane.directoryPath)
                   && isOnMissingVolume(pane.directoryPath);
        };
        WorkspacePaneSnapshot shown = snapshot.activePaneSnapshot(where);
        if (!skip(shown)) {
            validateWorkspacePane(shown, target, true, result.changed, result.replacements, result.adjustments);
            if (where == WorkspaceActivePane::left)
                snapshot.leftPane = shown;
            else if (where == WorkspaceActivePane::right)
                snapshot.rightPane = shown;
            else
                snapshot.bottomPane = shown;
            snapshot.setActiveTabPane(shown, where);
        }
        std::optional<WorkspaceSnapshot::PaneTabs> &tabs = where == WorkspaceActivePane::left ? snapshot.leftPaneTabs
                                                           : where == WorkspaceActivePane::right
                                                               ? snapshot.rightPaneTabs
                                                               : snapshot.bottomPaneTabs;
        if (tabs) {
            for (WorkspacePaneTabSnapshot &tab : *tabs) {
                if (skip(tab.pane))
                    continue;
                WorkspacePaneSnapshot copy = tab.pane;
                bool tabChanged = false;
                QList<WorkspacePathReplacement> ignoredReplacements;
                QList<WorkspaceSelectionAdjustment> ignoredAdjustments;
                validateWorkspacePane(copy, target, false, tabChanged, ignoredReplacements, ignoredAdjustments);
                if (copy != tab.pane) {
                    tab.pane = copy;
                    tab.updatedAt = QDateTime::currentDateTimeUtc();
                    result.changed = true;
                }
            }
        }
        const WorkspacePaneSnapshot active = snapshot.activePaneSnapshot(where);
        if (where == WorkspaceActivePane::left)
            snapshot.leftPane = active;
        else if (where == WorkspaceActivePane::right)
            snapshot.rightPane = active;
        else
            snapshot.bottomPane = active;
    }
    if (result.changed)
        snapshot.updatedAt = QDateTime::currentDateTimeUtc();
    return result;
}

WorkspacePathValidator::SetResult WorkspacePathValidator::validateWorkspaceSet(const WorkspaceSetSnapshot &original,
                                                                               bool keepPanesOnMissingVolumes)
{
    SetResult result{original, {}, false};
    for (WorkspaceSnapshot &workspace : result.set.tabs) {
        const Result checked = validateWorkspaceSnapshot(workspace, keepPanesOnMissingVolumes);
        workspace = checked.snapshot;
        if (!checked.changed)
            continue;
        result.changed = true;
        const QString text = WorkspacePathReport::makePathReplacementReport(checked.replacements, checked.adjustments);
        if (!text.isEmpty())
            result.sections.append(QStringLiteral("【") + workspace.name + QStringLiteral("】\n") + text);
    }
    if (result.changed)
        result.set.updatedAt = QDateTime::currentDateTimeUtc();
    return result;
}
