#include "panetabs/PaneSnapshotCapture.h"

#include "panetabs/PaneSnapshotPath.h"
#include "panetabs/PaneTabViewState.h"
#include "platform/BookmarkData.h"
#include "platform/FilePath.h"

#include <QDir>

namespace {

qint64 raw(ViewMode mode)
{
    return qint64(mode);
}

void fillDropZone(const PaneTabViewState &pane, WorkspacePaneSnapshot &snapshot)
{
    snapshot.isDropZoneMode = pane.isDropZoneMode();
    snapshot.dropZoneViewMode = pane.dropZoneViewMode();
}

WorkspacePaneSnapshot captureWithoutModel(const PaneTabViewState &pane)
{
    WorkspacePaneSnapshot snapshot;
    const QUrl folder = pane.savedNormalURL().value_or(pane.initialURL().value_or(QUrl::fromLocalFile(QDir::homePath())));
    snapshot.directoryPath = PaneSnapshotPath::ofUrl(folder);
    snapshot.viewMode = raw(pane.savedNormalViewMode().value_or(ViewMode::list));
    fillDropZone(pane, snapshot);
    return snapshot;
}

WorkspacePaneSnapshot captureWithModel(const PaneTabViewState &pane, bool forStorage,
                                       const std::optional<QUrl> &firstSelected)
{
    std::optional<PaneColumnPlace> place;
    QList<QUrl> chain;
    if (pane.isColumnViewShown()) {
        place = forStorage ? std::optional(pane.columnCurrentFolder()) : pane.columnDeepestSelection();
        chain = forStorage ? pane.columnEffectiveSelectionChain() : pane.columnSelectedURLChain();
    }

    std::optional<QUrl> selected = place ? place->selectedURL : std::nullopt;
    if (!selected && firstSelected)
        selected = FilePath::standardizedUrl(*firstSelected);

    const ViewMode modelMode = pane.viewMode();
    WorkspacePaneSnapshot snapshot;
    snapshot.viewMode = raw(pane.isDropZoneMode() ? pane.savedNormalViewMode().value_or(modelMode) : modelMode);

    if (modelMode == ViewMode::column) {
        if (place && place->activeDirectoryURL)
            snapshot.activeDirectoryPath = PaneSnapshotPath::ofUrl(*place->activeDirectoryURL);
        else if (!pane.activeDirectoryURL().isEmpty())
            snapshot.activeDirectoryPath = PaneSnapshotPath::ofUrl(pane.activeDirectoryURL());
    }

    const QUrl effective = pane.effectiveDirectoryURL();
    snapshot.directoryPath = PaneSnapshotPath::ofUrl(effective);

    std::optional<QUrl> target = selected;
    if (!target && forStorage && modelMode == ViewMode::column && snapshot.activeDirectoryPath
        && *snapshot.activeDirectoryPath != snapshot.directoryPath)
        target = PaneSnapshotPath::url(*snapshot.activeDirectoryPath);

    if (target)
        snapshot.selectedPaths = {PaneSnapshotPath::ofUrl(*target)};
    if (!chain.isEmpty()) {
        QStringList paths;
        for (const QUrl &url : chain)
            paths.append(PaneSnapshotPath::ofUrl(url));
        snapshot.columnSelectionPaths = paths;
    }
    fillDropZone(pane, snapshot);
    if (target && forStorage)
        snapshot.selectedBookmarkData = BookmarkData::create(FilePath::fromUrl(*target));
    return snapshot;
}

} // namespace

WorkspacePaneSnapshot PaneSnapshotCapture::capture(const PaneTabViewState &pane, bool forStorage)
{
    if (!pane.hasModel())
        return captureWithoutModel(pane);
    return captureWithModel(pane, forStorage, pane.firstSelectedURL());
}

WorkspacePaneSnapshot PaneSnapshotCapture::captureReported(const PaneTabViewState &pane,
                                                           const std::optional<QUrl> &firstReported)
{
    if (!pane.hasModel())
        return captureWithoutModel(pane);
    return captureWithModel(pane, false, firstReported);
}
